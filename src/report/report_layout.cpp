/*
 * Turns the device and font metrics into fixed boxes for the report: the page, a header at its
 * top, a footer at its bottom and a body between them. It then stacks the five blocks down the
 * body and starts a new page whenever one would not fit. PrintReport computes this once per print.
 */
#include "report/report_layout.h"

namespace q720 {

namespace {

// Truncates: 2.4 inches at 600 dpi gives 1440.
int Column(double inches, int pixelsPerInch) {
    return static_cast<int>(inches * pixelsPerInch);
}

} // namespace

ReportLayout ComputeReportLayout(const ReportMetrics& m, bool activeSensor) {
    ReportLayout l;
    const int H = m.charHeight;
    l.H = H;
    l.indent = m.maxCharWidth;
    l.A = H + H / 2;
    l.B = H + H / 10;
    l.X1 = Column(2.4, m.pixelsPerInchX);
    l.X2 = Column(3.7, m.pixelsPerInchX);
    l.X3 = Column(5.0, m.pixelsPerInchX);
    l.X4 = Column(6.3, m.pixelsPerInchX);

    QRect page(0, 0, m.printableWidth, m.printableHeight);
    // An area wider than it is tall loses a third of an inch at the top; a taller one loses it at
    // the left.
    if (m.printableHeight < m.printableWidth)
        page.setTop(page.top() + m.pixelsPerInchY / 3);
    else
        page.setLeft(page.left() + m.pixelsPerInchX / 3);
    // QRect's bottom is the last row inside; the edges here are exclusive, as in a GDI RECT.
    int bottom = m.printableHeight - H / 2;
    page.setBottom(bottom - 1);
    l.page = page;

    const int left = page.left();
    const int right = page.left() + page.width();
    const auto box = [left, right](int top, int bottomEdge) {
        return QRect(QPoint(left, top), QPoint(right - 1, bottomEdge - 1));
    };
    l.header = box(page.top(), page.top() + 5 * H + H / 10);
    l.footer = box(bottom - 3 * H + H / 10, bottom);
    const int bodyTop = l.header.top() + l.header.height() + H;
    const int bodyBottom = l.footer.top() - H;
    l.body = box(bodyTop, bodyBottom);

    const int A = l.A;
    const int B = l.B;
    const std::array<int, kReportBlockCount> heights{
        A + 4 * B + H,     activeSensor ? A + 3 * B + H : A + B + H, A + 4 * B + H, A + 4 * B + H,
        2 * A + 4 * B + H,
    };
    int pageNumber = 1;
    int cursor = bodyTop;
    for (size_t i = 0; i < heights.size(); ++i) {
        // Equal space also moves the block: with 700 rows left, a block of 700 starts the next
        // page.
        if (bodyBottom - cursor <= heights[i]) {
            ++pageNumber;
            cursor = bodyTop;
        }
        l.blocks[i] = box(cursor, cursor + heights[i]);
        l.blockPage[i] = pageNumber;
        cursor += heights[i] + H;
    }
    l.pageCount = pageNumber;
    return l;
}

} // namespace q720
