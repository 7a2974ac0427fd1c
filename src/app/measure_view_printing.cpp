// The configuration report from the measure data view as a PDF.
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

namespace q720 {

namespace {

// The PDF's proposed name: the configuration file's, or the title's in the home folder.
QString ProposedPdfName(const CQX1720_Document& document) {
    const QFileInfo info(document.PathName().isEmpty() ? QDir::home().filePath(document.Title())
                                                       : document.PathName());
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

void CQX1720_FormView::OnFileExportPdf(const QPageLayout& page, IUserMessages& messages) {
    const QString path = PromptPdfFileName(window(), ProposedPdfName(document_));
    if (path.isEmpty())
        return;
    const ReportData data = ReportDataOf(document_, QDateTime::currentDateTime());
    QString error;
    if (!WriteReportPdf(path, data, page, &error))
        TellReportFailure(
            messages, LoadText(IDS_EXPORT_PDF_FAILED).arg(QDir::toNativeSeparators(path), error));
}

} // namespace q720
