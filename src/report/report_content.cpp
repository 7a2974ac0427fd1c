/*
 * Builds the positioned items (text, right-aligned text and rules) of one printed page of a
 * configuration report. ReportDataOf gathers the current module's configuration, its device data
 * and the file's status from the document. ReportPageItems then emits the page header, each of the
 * five settings blocks that the layout puts on that page, and the footer. BlockWriter writes the
 * blocks: it moves down by the layout's step A or B for each line and places values at column
 * offsets X1 to X4 from the block's left edge.
 */
#include "report/report_content.h"

#include "entry/field_text.h"
#include "entry/formats.h"
#include "model/codepage.h"
#include "model/document.h"
#include "model/string_table.h"

#include <QFileInfo>

namespace q720 {

namespace {

using Kind = ReportItem::Kind;

// Turns a configuration member into its display text through FieldOf and ValueText; `element`
// picks the entry of a member that holds several, such as the two limits.
QString Value(const CConfig& config, ConfigMember member, int element = 0) {
    return ValueText(config, FieldOf(member), element);
}

// Writes one block line after line: each line one step below the previous one.
class BlockWriter {
public:
    BlockWriter(std::vector<ReportItem>& items, const ReportLayout& layout, const QRect& block)
        : items_(items), l_(layout), x0_(block.left()), y_(block.top()) {}

    // The title goes at the block's top without advancing, so the first Line is placed one step
    // below it.
    void Title(StringId title) { Text(0, LoadText(title)); }
    // A line `step` below the last one: the label (indented or not) and its values by column.
    void Line(int step, const QString& label, bool indented,
              std::initializer_list<std::pair<int, QString>> values = {}) {
        y_ += step;
        Text(indented ? l_.indent : 0, label);
        for (const auto& [column, text] : values)
            Text(column, text);
    }

private:
    // Every item's x is relative to the block's left edge x0_, and its y is the current line.
    void Text(int dx, const QString& text) { items_.push_back({Kind::Text, x0_ + dx, y_, text}); }

    std::vector<ReportItem>& items_;
    const ReportLayout& l_;
    int x0_;
    int y_;
};

void SystemBlock(BlockWriter& w, const ReportLayout& l, const CConfig& c) {
    w.Title(IDS_SYSTEM_TITLE);
    // Each block follows the same pattern: step A after the title, step B between the following
    // lines, and values in column X2.
    w.Line(l.A, LoadText(IDS_MACHINE_FACTOR), false, {{l.X2, Value(c, &CConfig::machineFactor)}});
    w.Line(l.B, LoadText(IDS_FIX_TIME), false, {{l.X2, Value(c, &CConfig::fixTime)}});
    w.Line(l.B, LoadText(IDS_DISPLAY), false, {{l.X2, Value(c, &CConfig::displayMode)}});
    w.Line(l.B, LoadText(IDS_MIN_DISPLAYED_ACTUAL), false,
           {{l.X2, Value(c, &CConfig::minDisplayedActual)}});
    w.Line(l.B, LoadText(IDS_ALARM_DEFINITION), false,
           {{l.X2, Value(c, &CConfig::alarmDefinition)}});
}

void SensorBlock(BlockWriter& w, const ReportLayout& l, const CConfig& c) {
    const QString mA = QStringLiteral(" mA");
    w.Title(IDS_SENSOR_TITLE);
    w.Line(l.A, LoadText(IDS_SENSOR_TYPE), false, {{l.X2, Value(c, &CConfig::sensorType)}});
    w.Line(l.B, LoadText(IDS_SENSOR_INPUT), false, {{l.X2, Value(c, &CConfig::sensorInput)}});
    // Only sensor type 1 prints the current range lines, each with " mA" appended.
    if (c.sensorType == 1) {
        w.Line(l.B, LoadText(IDS_SENSOR_CURRENT_MIN), false,
               {{l.X2, Value(c, &CConfig::sensorCurrentMin) + mA}});
        w.Line(l.B, LoadText(IDS_SENSOR_CURRENT_MAX), false,
               {{l.X2, Value(c, &CConfig::sensorCurrentMax) + mA}});
    }
}

void AnalogOutputBlock(BlockWriter& w, const ReportLayout& l, const CConfig& c) {
    w.Title(IDS_ANALOG_OUTPUT_TITLE);
    w.Line(l.A, LoadText(IDS_MEASURING_RANGE), false);
    w.Line(l.B, LoadText(IDS_ZERO_VALUE), true, {{l.X2, Value(c, &CConfig::outputZero)}});
    w.Line(l.B, LoadText(IDS_FULL_VALUE), true, {{l.X2, Value(c, &CConfig::outputFull)}});
    w.Line(l.B, LoadText(IDS_OUTPUT_RANGE), false, {{l.X2, Value(c, &CConfig::outputRange)}});
    w.Line(l.B, LoadText(IDS_TIME_CONSTANT), false,
           {{l.X2, Value(c, &CConfig::outputTimeConstant) + QStringLiteral(" s")}});
}

void LimitsBlock(BlockWriter& w, const ReportLayout& l, const CConfig& c) {
    // The prefix's argument is filled with empty text, and the limit number is appended for each
    // column: "...1" in X2 and "...2" in X3.
    const QString limit = LoadText(IDS_LIMIT_PREFIX).arg(QString());
    w.Title(IDS_LIMITS_TITLE);
    w.Line(l.A, limit, false,
           {{l.X2, limit + QStringLiteral("1")}, {l.X3, limit + QStringLiteral("2")}});
    // Element 0 of each limit member goes under limit 1 (X2), and element 1 under limit 2 (X3).
    w.Line(
        l.B, LoadText(IDS_LIMIT_STATUS), true,
        {{l.X2, Value(c, &CConfig::limitStatus, 0)}, {l.X3, Value(c, &CConfig::limitStatus, 1)}});
    w.Line(l.B, LoadText(IDS_LIMIT_MODE), true,
           {{l.X2, Value(c, &CConfig::limitMode, 0)}, {l.X3, Value(c, &CConfig::limitMode, 1)}});
    w.Line(l.B, LoadText(IDS_LIMIT_LOW), true,
           {{l.X2, Value(c, &CConfig::limitLow, 0)}, {l.X3, Value(c, &CConfig::limitLow, 1)}});
    w.Line(l.B, LoadText(IDS_LIMIT_HIGH), true,
           {{l.X2, Value(c, &CConfig::limitHigh, 0)}, {l.X3, Value(c, &CConfig::limitHigh, 1)}});
}

void RelayControlBlock(BlockWriter& w, const ReportLayout& l, const CConfig& c) {
    const QString control = LoadText(IDS_CONTROL);
    w.Title(IDS_RELAY_CONTROL_TITLE);
    w.Line(l.A, LoadText(IDS_SWITCHING_OF_CONTROL), false);
    w.Line(l.B, LoadText(IDS_ACTUATOR_SELECTION), true,
           {{l.X2, Value(c, &CConfig::actuatorSelection)}});
    w.Line(l.B, LoadText(IDS_DELAY_TIME), true,
           {{l.X2, Value(c, &CConfig::delayTime) + QLatin1Char(' ') + LoadText(IDS_SECONDS)}});
    // The relay assignment starts a subsection with step A and names the relay column (X1) and the
    // acknowledge column (X2).
    w.Line(l.A, LoadText(IDS_RELAY_ASSIGNMENT), false,
           {{l.X1, LoadText(IDS_RELAY) + QStringLiteral(" 1")}, {l.X2, LoadText(IDS_ACKNOWLEDGE)}});
    w.Line(l.B, control + QStringLiteral(" A"), true,
           {{l.X1, Value(c, &CConfig::relayA)}, {l.X2, Value(c, &CConfig::acknowledgeA)}});
    w.Line(l.B, control + QStringLiteral(" B"), true,
           {{l.X1, Value(c, &CConfig::relayB)}, {l.X2, Value(c, &CConfig::acknowledgeB)}});
}

void Header(std::vector<ReportItem>& items, const ReportLayout& l, const ReportData& d, int page) {
    const QRect& h = l.header;
    const int L = h.left();
    const int R = h.left() + h.width();
    const auto rule = [&items, L, R](int y) { items.push_back({Kind::Rule, L, y, {}, R}); };
    const auto text = [&items](int x, int y, const QString& t) {
        items.push_back({Kind::Text, x, y, t});
    };
    // With top 100, H 40, A 30 and B 20, the lines fall at y0 100, y1 120, y2 150, y3 170, y4 190
    // and y5 220; rules are drawn at 100, 150 and 220.
    const int y0 = h.top();
    const int y1 = y0 + l.H / 2;
    const int y2 = y1 + l.A;
    const int y3 = y2 + l.H / 2;
    const int y4 = y3 + l.B;
    const int y5 = y4 + l.A;
    rule(y0);
    text(L, y1, LoadText(IDS_APP_TITLE));
    // The configuration name is stored in CP1252; its label is printed only when the name is not
    // empty.
    const QString name = FromCp1252(d.config.configName);
    if (!name.isEmpty())
        text(L + l.X1, y1, LoadText(IDS_REPORT_CONFIGURATION) + QStringLiteral("  ") + name);
    // The page counter is right-aligned at the header's right edge: page 2 with pageCount 3 gives
    // the page text, 2, the "of" text and 3.
    items.push_back({Kind::RightText, R, y1,
                     QStringLiteral("%1 %2 %3 %4")
                         .arg(LoadText(IDS_REPORT_PAGE))
                         .arg(page)
                         .arg(LoadText(IDS_REPORT_OF))
                         .arg(l.pageCount)});
    rule(y2);
    text(L, y3, LoadText(IDS_REPORT_INSTRUMENT_TYPE));
    text(L + l.X2, y3, LoadText(IDS_REPORT_SERIAL_NUMBER));
    // The labels always print, but device values only print when the module's device is known.
    if (d.deviceKnown) {
        text(L + l.X1, y3, d.model);
        text(L + l.X4, y3, FormatLong(d.serialNumber));
    }
    text(L, y4, LoadText(IDS_REPORT_SOFTWARE_VERSION));
    text(L + l.X2, y4, LoadText(IDS_REPORT_CALIBRATION_DATE));
    if (d.deviceKnown) {
        // The software version prints with two decimals, so 1.5 prints as 1.50.
        text(L + l.X1, y4, QString::fromLatin1(FormatC("%-.2f", d.softwareVersion)));
        text(L + l.X4, y4, d.calibrationDate);
    }
    rule(y5);
}

void Footer(std::vector<ReportItem>& items, const ReportLayout& l, const ReportData& d) {
    const QRect& f = l.footer;
    const int F = f.left();
    const int R = f.left() + f.width();
    const int top = f.top();
    items.push_back({Kind::Rule, F, top, {}, R});
    const int nameLine = top + l.H / 2;
    items.push_back(
        {Kind::Text, F, nameLine, LoadText(IDS_REPORT_FILE) + QLatin1Char(' ') + d.fileName});
    const int statusLine = nameLine + l.B;
    items.push_back({Kind::Text, F, statusLine, d.fileStatus});
    items.push_back({Kind::RightText, R, statusLine,
                     LoadText(IDS_REPORT_DATE_OF_PRINTING) + QLatin1Char(' ') +
                         d.printed.toString(QStringLiteral("dd.MM.yyyy"))});
    // This last rule spans the full page width, not just the footer's width.
    items.push_back(
        {Kind::Rule, l.page.left(), statusLine + l.A, {}, l.page.left() + l.page.width()});
}

} // namespace

ReportData ReportDataOf(const CQX1720_Document& document, const QDateTime& printed) {
    ReportData d;
    const uint8_t module = document.currentModule;
    d.config = document.config[module];
    const CDeviceInfo& device = document.deviceInfo[module];
    // deviceKnownBits holds one bit per module. Bits 0b0101 mark modules 0 and 2 as known, so
    // module 1 prints no device values.
    d.deviceKnown = (document.deviceKnownBits >> module) & 1U;
    d.model = QString::fromLatin1(device.model);
    d.serialNumber = device.serialNumber;
    d.softwareVersion = device.softwareVersion;
    d.calibrationDate = QString::fromLatin1(device.calibrationDate);
    d.printed = printed;
    const QString notSaved = LoadText(IDS_REPORT_FILE_NOT_SAVED);
    // A document that was never saved has no path, so its title is shown as the file name and its
    // status as not saved.
    if (document.PathName().isEmpty()) {
        d.fileName = document.Title();
        d.fileStatus = notSaved;
        return d;
    }
    d.fileName = document.PathName();
    const QFileInfo file(document.PathName());
    // A file removed since it was opened holds nothing of this document any more.
    if (document.IsModified() || !file.exists()) {
        d.fileStatus = notSaved;
    } else {
        // A saved, unmodified file that still exists shows its modification time, down to the
        // second.
        d.fileStatus = LoadText(IDS_REPORT_LAST_MODIFICATION) + QLatin1Char(' ') +
                       file.lastModified().toString(QStringLiteral("dd.MM.yyyy  HH:mm:ss"));
    }
    return d;
}

std::vector<ReportItem> ReportPageItems(const ReportLayout& layout, const ReportData& data,
                                        int page) {
    std::vector<ReportItem> items;
    Header(items, layout, data, page);
    using Writer = void (*)(BlockWriter&, const ReportLayout&, const CConfig&);
    // The order of kWriters must match the indexes of layout.blocks and layout.blockPage. A block
    // whose page differs from `page` is skipped, so each block is written only on its own page.
    constexpr Writer kWriters[kReportBlockCount] = {SystemBlock, SensorBlock, AnalogOutputBlock,
                                                    LimitsBlock, RelayControlBlock};
    for (size_t i = 0; i < kReportBlockCount; ++i) {
        if (layout.blockPage[i] != page)
            continue;
        BlockWriter writer(items, layout, layout.blocks[i]);
        kWriters[i](writer, layout, data.config);
    }
    // The footer follows the blocks and is added on every page.
    Footer(items, layout, data);
    return items;
}

} // namespace q720
