/*
 * Checks the drawing items that ReportPageItems produces from a layout computed by
 * ComputeReportLayout and a ReportData. Every item carries a kind, x, y and text, and the tests
 * find items by text, then compare positions and neighbouring values. The helpers fix the file
 * name, file status and print time, and build a portrait page of a chosen height. The last test
 * builds the data from a CQX1720_Document through ReportDataOf, so the footer follows saving,
 * modifying and removing its file.
 */
#include "report/report_content.h"

#include "model/config_file.h"
#include "model/document.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace q720 {
namespace {

using Kind = ReportItem::Kind;

// Page replaces the height and may narrow the width per test; the other values stay as given here.
const ReportMetrics kMetrics{4760, 6814, 600, 600, 50, 60};

// A fixed print time keeps the footer text the same from run to run.
ReportData Data(const CConfig& config = {}) {
    ReportData d;
    d.config = config;
    d.fileName = QStringLiteral("NoName");
    d.fileStatus = QStringLiteral("File not saved !");
    d.printed = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    return d;
}

// With the default height 6814 the width stays 4760; with 2470 it becomes min(4760, 2469) = 2469,
// keeping the page narrower than high. sensorType 1 selects the layout that has room for the
// sensor current lines.
std::vector<ReportItem> Page(const ReportData& d, int page = 1, int height = 6814) {
    // Narrower than high: portrait, whatever the height.
    ReportMetrics m = kMetrics;
    m.printableHeight = height;
    m.printableWidth = std::min(m.printableWidth, height - 1);
    return ReportPageItems(ComputeReportLayout(m, d.config.sensorType == 1), d, page);
}

// The text items in drawing order.
QStringList Texts(const std::vector<ReportItem>& items) {
    QStringList texts;
    for (const ReportItem& i : items)
        if (i.kind != Kind::Rule)
            texts << i.text;
    return texts;
}

// First item with that exact text, or nullptr; the pointer is valid only while `items` lives.
const ReportItem* Find(const std::vector<ReportItem>& items, const QString& text) {
    for (const ReportItem& i : items)
        if (i.text == text)
            return &i;
    return nullptr;
}

// The value drawn on the same line as `label`, at x.
QString ValueBeside(const std::vector<ReportItem>& items, const QString& label, int x) {
    const ReportItem* l = Find(items, label);
    if (!l)
        return QStringLiteral("<no label>");
    for (const ReportItem& i : items)
        if (i.y == l->y && i.x == x && i.kind == Kind::Text)
            return i.text;
    return QStringLiteral("<nothing>");
}

// With no instrument and no configuration name, only the fixed labels are drawn.
TEST(ReportPageContents, HeaderWithoutInstrumentOrNameShowsOnlyTheLabels) {
    const auto items = Page(Data());
    const QStringList texts = Texts(items);
    // Left edge 200, header top 0: title at y1 = 25, the page number right-aligned at 4760.
    EXPECT_EQ(items[1], (ReportItem{Kind::Text, 200, 25, "Tachometer Q720"}));
    EXPECT_EQ(items[2], (ReportItem{Kind::RightText, 4760, 25, "Page 1 of 1"}));
    // A rule 75 below the title line, at y 100.
    EXPECT_EQ(items[3].kind, Kind::Rule);
    EXPECT_EQ(items[3].y, 25 + 75);
    // Texts skip rules, so indices 0 and 1 are the title and the page number, and the four labels
    // follow.
    EXPECT_EQ(texts.mid(2, 4), (QStringList{"Instrument Type", "Serial Number", "Software Version",
                                            "Calibration Date"}));
    // Nothing at L + X1 on the title line, nor beside the instrument labels.
    for (const ReportItem& i : items) {
        // 305 is the body's top for these metrics; x 1640 is where values and the configuration
        // name would go.
        if (i.y < 305) { // above the body
            EXPECT_NE(i.x, 200 + 1440) << i.text.toStdString();
        }
    }
}

// The configuration name takes the spot left empty in the previous test, and the instrument values
// fill two columns, at 1640 and 3980.
TEST(ReportPageContents, HeaderWithInstrumentAndName) {
    CConfig config;
    config.configName = "PUMP-7";
    ReportData d = Data(config);
    d.deviceKnown = true;
    d.model = QStringLiteral("Q7x1");
    d.serialNumber = 12345;
    d.softwareVersion = 1.2;
    d.calibrationDate = QStringLiteral("15.03.2006");
    const auto items = Page(d);
    EXPECT_EQ(*Find(items, "Configuration  PUMP-7"),
              (ReportItem{Kind::Text, 200 + 1440, 25, "Configuration  PUMP-7"}));
    EXPECT_EQ(ValueBeside(items, "Instrument Type", 200 + 1440), "Q7x1");
    EXPECT_EQ(ValueBeside(items, "Instrument Type", 200 + 3780), "12345");
    // A software version of 1.2 prints with two decimals.
    EXPECT_EQ(ValueBeside(items, "Software Version", 200 + 1440), "1.20");
    EXPECT_EQ(ValueBeside(items, "Software Version", 200 + 3780), "15.03.2006");
}

// Block titles come in a fixed order, and a passive sensor drops the sensor current lines.
TEST(ReportPageContents, BlocksInOrderWithTheirValues) {
    CConfig c;
    c.machineFactor = 123456.0;
    c.sensorType = 0; // passive: no sensor current lines
    c.delayTime = 30;
    c.relayA = 6;
    c.acknowledgeB = 2;
    c.limitLow = {250.0, 450.0, 1.0, 2.0};
    const auto items = Page(Data(c));
    const QStringList texts = Texts(items);
    QStringList titles;
    for (const QString& t : texts)
        if (t.startsWith("Configuration  <"))
            titles << t;
    EXPECT_EQ(titles, (QStringList{"Configuration  < System >", "Configuration  < Sensor >",
                                   "Configuration  < Analog Output >", "Configuration  < Limits >",
                                   "Configuration  < Relay Control >"}));
    const int x0 = 200;
    // 123456 prints in scientific form with four decimals.
    EXPECT_EQ(ValueBeside(items, "Machine Factor", x0 + 2220), "1.2346E+05");
    // Limit 1 and Limit 2 head the columns at 2220 and 3000; limits 3 and 4 are never drawn.
    EXPECT_EQ(ValueBeside(items, "Limit ", x0 + 2220), "Limit 1");
    EXPECT_EQ(ValueBeside(items, "Limit ", x0 + 3000), "Limit 2");
    EXPECT_EQ(ValueBeside(items, "Limit Low", x0 + 3000), "450.00");
    EXPECT_EQ(Find(items, "Limit Low")->x, x0 + 60); // indented by Wmax
    EXPECT_EQ(ValueBeside(items, "Delay Time", x0 + 2220), "30 s");
    EXPECT_EQ(ValueBeside(items, "Control A", x0 + 1440), "Window");
    EXPECT_EQ(ValueBeside(items, "Control B", x0 + 2220), "with (hold function, relay inactive)");
    EXPECT_EQ(ValueBeside(items, "Relay Assignment", x0 + 1440), "Relay 1");
    EXPECT_FALSE(texts.contains("Sensor Current Minimum"));
    for (const char* absent : {"Sensor Supply", "Trigger Level", "Limit 3", "Limit 4"})
        EXPECT_FALSE(texts.contains(absent)) << absent;
    // Each line one step below the last: A after a title and before a sub-heading, else B.
    EXPECT_EQ(Find(items, "Machine Factor")->y - Find(items, "Configuration  < System >")->y, 75);
    // Line steps are 75 after a title or before a sub-heading, and 55 otherwise, as the three
    // differences check.
    EXPECT_EQ(Find(items, "Fix Time")->y - Find(items, "Machine Factor")->y, 55);
    EXPECT_EQ(Find(items, "Relay Assignment")->y - Find(items, "Delay Time")->y, 75);
}

// Codes with no entry in their table print as plain numbers rather than a neighbouring table's
// text.
TEST(ReportPageContents, ACodeOutsideItsTablePrintsItsNumber) {
    CConfig c;
    c.fixTime = 16; // the next table's first entry would read "Actual Value"
    c.relayB = 200;
    const auto items = Page(Data(c));
    EXPECT_EQ(ValueBeside(items, "Fix Time", 200 + 2220), "16");
    EXPECT_EQ(ValueBeside(items, "Control B", 200 + 1440), "200");
}

// At height 2470 the blocks need two pages, and each block appears on one page only.
TEST(ReportPageContents, ABlockOnTheNextPageIsDrawnThereOnly) {
    // Relay Control does not fit on page 1 of this short page.
    const ReportData d = Data();
    const QStringList one = Texts(Page(d, 1, 2470));
    const QStringList two = Texts(Page(d, 2, 2470));
    EXPECT_TRUE(one.contains("Page 1 of 2"));
    EXPECT_TRUE(two.contains("Page 2 of 2"));
    EXPECT_TRUE(one.contains("Configuration  < Limits >"));
    EXPECT_FALSE(one.contains("Configuration  < Relay Control >"));
    EXPECT_TRUE(two.contains("Configuration  < Relay Control >"));
    EXPECT_FALSE(two.contains("Configuration  < System >"));
    // Header and footer on both pages.
    for (const QStringList& page : {one, two}) {
        EXPECT_TRUE(page.contains("Tachometer Q720"));
        EXPECT_TRUE(page.contains("Date of printing 05.03.2026"));
    }
}

// The footer status depends on whether the document is modified and whether its file still exists.
TEST(ReportPageContents, FooterFollowsTheDocumentsFileState) {
    test::TempDir dir;
    test::MessageRecorder messages;
    CQX1720_Document doc(messages);
    doc.OnNewDocument();
    const QDateTime now(QDate(2026, 3, 5), QTime(9, 30));
    ReportData d = ReportDataOf(doc, now);
    EXPECT_EQ(d.fileName, "NoName");
    EXPECT_EQ(d.fileStatus, "File not saved !");
    EXPECT_FALSE(d.deviceKnown);

    const QString path = dir.Path("a.qxc");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const QDateTime stamp(QDate(2025, 11, 2), QTime(14, 5, 9));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A known modification time makes the expected status text exact.
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    d = ReportDataOf(doc, now);
    EXPECT_EQ(d.fileName, path);
    EXPECT_EQ(d.fileStatus, "Last modification 02.11.2025  14:05:09");

    // A modified document reads as not saved even though its file exists.
    doc.SetModifiedFlag(true);
    EXPECT_EQ(ReportDataOf(doc, now).fileStatus, "File not saved !");

    doc.SetModifiedFlag(false);
    // With the flag cleared but the file gone, the status again reads not saved, while the file
    // name stays the path.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(ReportDataOf(doc, now).fileStatus, "File not saved !");

    const auto items = Page(ReportDataOf(doc, now));
    const ReportItem* file = Find(items, "File " + path);
    ASSERT_NE(file, nullptr);
    const ReportItem* printed = Find(items, "Date of printing 05.03.2026");
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->kind, Kind::RightText);
    EXPECT_EQ(printed->y, file->y + 55);
}

} // namespace
} // namespace q720
