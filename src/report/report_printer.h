#pragma once

#include "report/report_content.h"
#include "report/report_layout.h"

class QPagedPaintDevice;
class QPageLayout;
class QPainter;

namespace q720 {

class IUserMessages;

// The layout inputs of a painter that has begun on its device: the device's printable area and
// resolution, and the metrics of the painter's font (the device's default; the report sets no
// font of its own).
ReportMetrics MetricsOf(QPainter& painter);

// Draws one page's items.
void DrawReportItems(QPainter& painter, const std::vector<ReportItem>& items);

// The whole report onto a printer or PDF writer: the layout once, then pages `fromPage` to
// `toPage` (0 and 0: all). False with the reason when the device cannot be drawn on.
bool PrintReport(QPagedPaintDevice& device, const ReportData& data, QString* error,
                 int fromPage = 0, int toPage = 0);

// The report as a PDF file with real, searchable text: written whole or not at all (a failed
// write leaves an existing file as it was). False with the reason.
bool WriteReportPdf(const QString& path, const ReportData& data, const QPageLayout& page,
                    QString* error, int fromPage = 0, int toPage = 0);
// A4 portrait with a quarter inch on every side, like a printer's printable area.
QPageLayout DefaultReportPage();

// A report job that failed, told in an error box under the program's title.
void TellReportFailure(IUserMessages& messages, const QString& text);

} // namespace q720
