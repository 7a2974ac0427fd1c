/*
 * Pins the geometry ComputeReportLayout derives from printer metrics: four column positions, line
 * heights A and B, the header, footer and body rectangles, and five blocks stacked down the body
 * with their page numbers. All metrics come from At600, so every expected number is in pixels at
 * 600 per inch with a 50-pixel font.
 */
#include "report/report_layout.h"

#include <gtest/gtest.h>

namespace q720 {
namespace {

// 600 pixels per inch and a 50-pixel font; A4's printable area in portrait.
ReportMetrics At600(int width = 4760, int height = 6814) {
    return ReportMetrics{width, height, 600, 600, 50, 60};
}

TEST(ReportPageGeometry, PortraitAt600PixelsPerInch) {
    const ReportLayout l = ComputeReportLayout(At600(), true);
    EXPECT_EQ(l.X1, 1440);
    EXPECT_EQ(l.X2, 2220);
    EXPECT_EQ(l.X3, 3000);
    EXPECT_EQ(l.X4, 3780);
    EXPECT_EQ(l.A, 75);
    EXPECT_EQ(l.B, 55);
    EXPECT_EQ(l.indent, 60);
    EXPECT_EQ(l.page.left(), 200);
    EXPECT_EQ(l.page.top(), 0);
    // The page ends 25 pixels short of the printable height; header and footer take 255 and 145 of
    // it, with 50-pixel gaps to the body.
    EXPECT_EQ(l.page.top() + l.page.height(), 6814 - 25);
    EXPECT_EQ(l.header.top(), 0);
    EXPECT_EQ(l.header.height(), 255);
    EXPECT_EQ(l.footer.height(), 145);
    EXPECT_EQ(l.footer.top() + l.footer.height(), 6814 - 25);
    EXPECT_EQ(l.body.top(), 255 + 50);
    EXPECT_EQ(l.body.top() + l.body.height(), l.footer.top() - 50);
    EXPECT_EQ(l.header.left(), 200);
    EXPECT_EQ(l.header.width(), 4760 - 200);
    // Block heights, one H apart, all on page 1.
    const int heights[] = {75 + 4 * 55 + 50, 75 + 3 * 55 + 50, 75 + 4 * 55 + 50, 75 + 4 * 55 + 50,
                           2 * 75 + 4 * 55 + 50};
    // Tops run 305, 700, 1040, 1435 and 1830, so the last block ends at 2250, far above the body
    // bottom of 6594.
    int top = l.body.top();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.blocks[i].top(), top) << i;
        EXPECT_EQ(l.blocks[i].height(), heights[i]) << i;
        EXPECT_EQ(l.blockPage[i], 1) << i;
        top += heights[i] + 50;
    }
    EXPECT_EQ(l.pageCount, 1);
}

TEST(ReportPageGeometry, LandscapeMovesTheTopInsteadOfTheLeft) {
    // Width above height puts the 200-pixel margin at the top, and the header then spans the full
    // width from 0.
    const ReportLayout l = ComputeReportLayout(At600(6814, 4760), true);
    EXPECT_EQ(l.page.top(), 200);
    EXPECT_EQ(l.page.left(), 0);
    EXPECT_EQ(l.header.top(), 200);
    EXPECT_EQ(l.header.width(), 6814);
}

TEST(ReportPageGeometry, APassiveSensorShortensTheSensorBlock) {
    const ReportLayout active = ComputeReportLayout(At600(), true);
    const ReportLayout passive = ComputeReportLayout(At600(), false);
    // Only the sensor block loses two B lines, and AnalogOutput moves up by the same 110 pixels.
    EXPECT_EQ(active.Block(ReportBlock::Sensor).height() -
                  passive.Block(ReportBlock::Sensor).height(),
              2 * 55);
    EXPECT_EQ(passive.Block(ReportBlock::AnalogOutput).top(),
              active.Block(ReportBlock::AnalogOutput).top() - 2 * 55);
}

TEST(ReportPageGeometry, ABlockThatDoesNotFitStartsTheNextPage) {
    // Portrait: body top 305, bottom = height - 220; Relay Control (420 high) would start at
    // 1830.
    struct Case {
        const char* name;
        int height;
        std::array<int, 5> pages;
    };
    // Body bottom is height - 220, so 2471 leaves 2251 and 2470 exactly 2250; a block must end
    // strictly above the bottom. At 500 the body is shorter than any block, so each block, the
    // first included, gets a page of its own.
    const Case cases[] = {
        {"RoomToSpare", 2471, {1, 1, 1, 1, 1}},
        {"ExactlyTheBlockLeftIsNotEnough", 2470, {1, 1, 1, 1, 2}},
        {"LimitsMoveToo", 2000, {1, 1, 1, 2, 2}},
        {"BodyTooSmallForAnyBlock", 500, {2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportLayout l = ComputeReportLayout(At600(2000, c.height), true); // portrait
        EXPECT_EQ(l.blockPage, c.pages);
        EXPECT_EQ(l.pageCount, c.pages[4]);
        // A block that starts a page starts at the body top.
        for (size_t i = 1; i < 5; ++i) {
            if (c.pages[i] != c.pages[i - 1]) {
                EXPECT_EQ(l.blocks[i].top(), l.body.top()) << i;
            }
        }
    }
}

} // namespace
} // namespace q720
