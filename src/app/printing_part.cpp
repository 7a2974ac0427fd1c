// The configuration report on paper: Print Setup, Print and Print Preview.
#include "app/printing_part.h"

#include "model/constants.h"
#include "model/document.h"
#include "model/string_table.h"
#include "model/user_messages.h"
#include "report/report_printer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace q720 {

namespace {

// Qt's preview names its buttons by their actions but leaves its page number, its zoom and the
// pages themselves without a name for screen readers.
void NamePreviewControls(QPrintPreviewDialog& dialog) {
    // This loop must run before the page-number loop: naming the zoom box's line edit here keeps
    // that loop from calling it "Page number".
    for (auto* zoom : dialog.findChildren<QComboBox*>()) {
        zoom->setAccessibleName(QCoreApplication::translate("q720::Printing", "Zoom"));
        if (zoom->lineEdit())
            zoom->lineEdit()->setAccessibleName(
                QCoreApplication::translate("q720::Printing", "Zoom"));
    }
    // Any line edit still without a name after the zoom box's is taken as the page number.
    for (auto* edit : dialog.findChildren<QLineEdit*>())
        if (edit->accessibleName().isEmpty())
            edit->setAccessibleName(QCoreApplication::translate("q720::Printing", "Page number"));
    for (auto* view : dialog.findChildren<QGraphicsView*>()) {
        view->setAccessibleName(QCoreApplication::translate("q720::Printing", "Report preview"));
        view->viewport()->setAccessibleName(
            QCoreApplication::translate("q720::Printing", "Pages of the report"));
    }
}

class Printing final : public IPrinting {
public:
    // Created on first use and kept for the object's lifetime, so the choices made in Setup carry
    // over to Print and Preview. When no printer is installed, output goes to PDF so the dialogs
    // still have somewhere to print.
    QPrinter& Printer() override {
        if (!printer_) {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (QPrinterInfo::availablePrinterNames().isEmpty())
                printer_->setOutputFormat(QPrinter::PdfFormat);
        }
        return *printer_;
    }

    // Creates the printer if it does not exist yet, so a layout is always available.
    QPageLayout PageLayout() override { return Printer().pageLayout(); }

    void Setup(QWidget* parent) override {
        // The print dialog, as it can choose the printer too; what it is left with stays for
        // the next Print.
        QPrintDialog dialog(&Printer(), parent);
        dialog.setWindowTitle(QCoreApplication::translate("q720::Printing", "Print Setup"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        // The OK button is renamed only where the dialog's button box and button are found;
        // otherwise the default text stays.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QCoreApplication::translate("q720::Printing", "OK"));
        dialog.exec();
    }

    void Print(QWidget* parent, const CQX1720_Document& document,
               IUserMessages& messages) override {
        QPrinter& printer = Printer();
        printer.setDocName(document.Title());
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const ReportData data = ReportDataOf(document, QDateTime::currentDateTime());
        // Without a chosen range, both bounds passed to the report writers are 0.
        const bool range = printer.printRange() == QPrinter::PageRange;
        const int from = range ? printer.fromPage() : 0;
        const int to = range ? printer.toPage() : 0;
        QString error;
        // Printing to a PDF file is a save like any other: the printer would write the file as
        // it draws, and leave a broken one behind on a full disk.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            const QString path = printer.outputFileName();
            if (!WriteReportPdf(path, data, printer.pageLayout(), &error, from, to))
                TellReportFailure(
                    messages,
                    LoadText(IDS_EXPORT_PDF_FAILED).arg(QDir::toNativeSeparators(path), error));
            return;
        }
        // Anything else, including a real printer, is drawn by PrintReport and a failure is
        // reported with IDS_PRINT_FAILED.
        if (!PrintReport(printer, data, &error, from, to))
            TellReportFailure(messages, LoadText(IDS_PRINT_FAILED).arg(error));
    }

    void Preview(QWidget* parent, const CQX1720_Document& document) override {
        QPrinter& printer = Printer();
        printer.setDocName(document.Title());
        // Built once before the dialog. The paint lambda captures it by reference, which holds
        // because exec() returns within this scope. Repeated paint requests reuse it, and drawing
        // errors are not collected.
        const ReportData data = ReportDataOf(document, QDateTime::currentDateTime());
        QPrintPreviewDialog dialog(&printer, parent);
        NamePreviewControls(dialog);
        // A page is read on screen, not guessed at: most of the screen's height.
        if (const QScreen* screen = parent ? parent->screen() : nullptr) {
            const QRect area = screen->availableGeometry();
            // For example, an available area of 1920×1080 gives a width of min(1920, 810) = 810
            // and a height of 972.
            dialog.resize(std::min(area.width(), area.height() * 3 / 4), area.height() * 9 / 10);
        }
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&data](QPrinter* device) { PrintReport(*device, data, nullptr); });
        if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) {
            // Page Down and Page Up on the dialog move the preview by one page from the current
            // one.
            auto turn = [pages](int by) { pages->setCurrentPage(pages->currentPage() + by); };
            QObject::connect(new QShortcut(QKeySequence(Qt::Key_PageDown), &dialog),
                             &QShortcut::activated, pages, [turn] { turn(1); });
            QObject::connect(new QShortcut(QKeySequence(Qt::Key_PageUp), &dialog),
                             &QShortcut::activated, pages, [turn] { turn(-1); });
        }
        dialog.exec();
    }

private:
    std::unique_ptr<QPrinter> printer_;
};

std::unique_ptr<IPrinting> MakePrinting() {
    return std::make_unique<Printing>();
}

} // namespace

// Built on the first call and returned as the same static pointer on every call: the version and
// the struct's size, then the factory.
const DesktopPrintingModule* LinkedDesktopPrinting() {
    static const DesktopPrintingModule table{{kApplicationVersion, sizeof(DesktopPrintingModule)},
                                             &MakePrinting};
    return &table;
}

} // namespace q720
