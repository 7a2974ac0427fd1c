#pragma once

#include <QRect>
#include <array>

namespace q720 {

// What the layout of the configuration report depends on: the printable area and resolution of
// the device, and the metrics of the font it prints with. Device pixels, y downwards.
struct ReportMetrics {
    int printableWidth = 0;
    int printableHeight = 0;
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;
    int charHeight = 0;   // H
    int maxCharWidth = 0; // Wmax: the indent of sub-items
};

enum class ReportBlock { System, Sensor, AnalogOutput, Limits, RelayControl };
inline constexpr int kReportBlockCount = 5;

struct ReportLayout {
    int H = 0;
    int indent = 0; // Wmax
    int A = 0;      // step from a title to its first line, and before a sub-heading
    int B = 0;      // step from one line to the next
    int X1 = 0, X2 = 0, X3 = 0, X4 = 0;
    QRect page;
    QRect header;
    QRect footer;
    QRect body;
    std::array<QRect, kReportBlockCount> blocks{};
    std::array<int, kReportBlockCount> blockPage{};
    int pageCount = 0;

    const QRect& Block(ReportBlock b) const { return blocks[static_cast<size_t>(b)]; }
    int PageOf(ReportBlock b) const { return blockPage[static_cast<size_t>(b)]; }
};

// The page, header, footer and body boxes, each block's rectangle and page, and the page count.
// A block that does not fit below the previous one starts at the body top of the next page.
ReportLayout ComputeReportLayout(const ReportMetrics& metrics, bool activeSensor);

} // namespace q720
