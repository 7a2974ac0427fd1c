/*
 * Prints the configuration report onto any paged device. It begins a painter, switches off glyph
 * shaping, measures the device and font, computes the layout once, and draws each requested page's
 * items, with newPage between pages. The PDF path runs the same printing into a memory buffer and
 * hands the finished bytes to the file store, so printing and PDF export share one drawing route.
 */
#include "report/report_printer.h"

#include "model/file_store.h"
#include "model/string_table.h"
#include "model/user_messages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace q720 {

// Width and height are the device's pixels and serve as the printable area.
ReportMetrics MetricsOf(QPainter& painter) {
    const QPaintDevice& device = *painter.device();
    const QFontMetrics font = painter.fontMetrics();
    return ReportMetrics{device.width(),       device.height(), device.logicalDpiX(),
                         device.logicalDpiY(), font.height(),   font.maxWidth()};
}

void DrawReportItems(QPainter& painter, const std::vector<ReportItem>& items) {
    const QFontMetrics font = painter.fontMetrics();
    for (const ReportItem& item : items) {
        switch (item.kind) {
        case ReportItem::Kind::Rule:
            // x2 is exclusive, so the line ends one pixel before it.
            painter.drawLine(item.x, item.y, item.x2 - 1, item.y);
            break;
        case ReportItem::Kind::Text:
            // Items hold the top of the text, but drawText wants the baseline, so the ascent is
            // added.
            painter.drawText(QPoint(item.x, item.y + font.ascent()), item.text);
            break;
        case ReportItem::Kind::RightText:
            // x is the right edge, so the text starts its own advance to the left of it.
            painter.drawText(
                QPoint(item.x - font.horizontalAdvance(item.text), item.y + font.ascent()),
                item.text);
            break;
        }
    }
}

bool PrintReport(QPagedPaintDevice& device, const ReportData& data, QString* error, int fromPage,
                 int toPage) {
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("The printer could not start the job.");
        return false;
    }
    // The device's font as it is, but glyph for character: a ligature would keep a PDF reader
    // from finding "Configuration".
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    painter.setFont(font);
    const ReportLayout layout =
        ComputeReportLayout(MetricsOf(painter), data.config.sensorType == 1);
    const int first = fromPage > 0 ? fromPage : 1;
    // A toPage past the end is cut to the page count. A fromPage beyond the last page draws no
    // page but still ends the job.
    const int last = toPage > 0 ? std::min(toPage, layout.pageCount) : layout.pageCount;
    for (int page = first; page <= last; ++page) {
        // newPage comes only between pages, so the first page is the one the painter began on.
        if (page > first && !device.newPage()) {
            if (error)
                *error = QStringLiteral("The printer refused page %1.").arg(page);
            return false;
        }
        DrawReportItems(painter, ReportPageItems(layout, data, page));
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("The printer could not finish the job.");
        return false;
    }
    return true;
}

QPageLayout DefaultReportPage() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

bool WriteReportPdf(const QString& path, const ReportData& data, const QPageLayout& page,
                    QString* error, int fromPage, int toPage) {
    // Drawn whole first, then saved as every file is: a failure leaves the previous PDF as it
    // was, and a device, FIFO or planted link is refused.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer lives in this scope, so it is gone before the buffer's bytes are taken.
        QPdfWriter writer(&pdf);
        writer.setPageLayout(page);
        writer.setCreator(LoadText(IDS_APP_TITLE));
        writer.setTitle(data.fileName);
        if (!PrintReport(writer, data, error, fromPage, toPage))
            return false;
    }
    return FileStore().Write(path, pdf.data(), error);
}

void TellReportFailure(IUserMessages& messages, const QString& text) {
    messages.Beep(BeepKind::Error);
    messages.ShowMessageBox(BoxOwner::MainWindow, text, LoadText(IDS_APP_TITLE), BoxButtons::Ok,
                            BoxIcon::Error);
}

} // namespace q720
