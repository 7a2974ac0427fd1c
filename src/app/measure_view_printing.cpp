// The configuration report from the measure data view: print, preview and PDF.
#include "app/file_prompt.h"
#include "app/measure_view.h"
#include "model/document.h"
#include "model/string_table.h"
#include "model/user_messages.h"
#include "report/report_printer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace q720 {

namespace {

void TellFailure(IUserMessages& messages, const QString& text) {
    messages.Beep(BeepKind::Error);
    messages.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(IDS_APP_TITLE), BoxButtons::Ok,
                            BoxIcon::Error);
}

// The PDF's proposed name: the configuration file's, or the title's in the home folder.
QString ProposedPdfName(const CQX1720_Document& document) {
    const QFileInfo info(document.PathName().isEmpty() ? QDir::home().filePath(document.Title())
                                                       : document.PathName());
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

void CQX1720_FormView::OnFilePrint(QPrinter& printer, IUserMessages& messages) {
    printer.setDocName(document_.Title());
    QPrintDialog dialog(&printer, window());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ReportData data = ReportDataOf(document_, QDateTime::currentDateTime());
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int from = range ? printer.fromPage() : 0;
    const int to = range ? printer.toPage() : 0;
    QString error;
    // Printing to a PDF file is a save like any other: the printer would write the file as it
    // draws, and leave a broken one behind on a full disk.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        if (!WriteReportPdf(path, data, printer.pageLayout(), &error, from, to))
            TellFailure(messages,
                        LoadText(IDS_EXPORT_PDF_FAILED).arg(QDir::toNativeSeparators(path), error));
        return;
    }
    if (!PrintReport(printer, data, &error, from, to))
        TellFailure(messages, LoadText(IDS_PRINT_FAILED).arg(error));
}

void CQX1720_FormView::OnFilePrintPreview(QPrinter& printer) {
    printer.setDocName(document_.Title());
    const ReportData data = ReportDataOf(document_, QDateTime::currentDateTime());
    QPrintPreviewDialog dialog(&printer, window());
    // A page is read on screen, not guessed at: most of the screen's height.
    if (const QScreen* screen = window()->screen()) {
        const QRect area = screen->availableGeometry();
        dialog.resize(std::min(area.width(), area.height() * 3 / 4), area.height() * 9 / 10);
    }
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&data](QPrinter* device) { PrintReport(*device, data, nullptr); });
    if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) {
        auto turn = [pages](int by) { pages->setCurrentPage(pages->currentPage() + by); };
        connect(new QShortcut(QKeySequence(Qt::Key_PageDown), &dialog), &QShortcut::activated,
                pages, [turn] { turn(1); });
        connect(new QShortcut(QKeySequence(Qt::Key_PageUp), &dialog), &QShortcut::activated, pages,
                [turn] { turn(-1); });
    }
    dialog.exec();
}

void CQX1720_FormView::OnFileExportPdf(const QPageLayout& page, IUserMessages& messages) {
    const QString path = PromptPdfFileName(window(), ProposedPdfName(document_));
    if (path.isEmpty())
        return;
    const ReportData data = ReportDataOf(document_, QDateTime::currentDateTime());
    QString error;
    if (!WriteReportPdf(path, data, page, &error))
        TellFailure(messages,
                    LoadText(IDS_EXPORT_PDF_FAILED).arg(QDir::toNativeSeparators(path), error));
}

} // namespace q720
