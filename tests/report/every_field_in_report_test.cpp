// Every field the report prints shows there: a line forgotten in a block fails by the field's
// name.
#include "report/report_content.h"
#include "support/distinct_config.h"
#include "support/one_field_change.h"

#include <gtest/gtest.h>
#include <set>

namespace q720::test {
namespace {

// Every text of the report on a page high enough for all blocks, in drawing order.
QStringList ReportTexts(const CConfig& config) {
    ReportData data;
    data.config = config;
    data.fileName = QStringLiteral("NoName");
    data.fileStatus = QStringLiteral("File not saved !");
    data.printed = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    const ReportMetrics metrics{4760, 20000, 600, 600, 50, 60};
    QStringList texts;
    for (const ReportItem& item :
         ReportPageItems(ComputeReportLayout(metrics, config.sensorType == 1), data, 1))
        if (item.kind != ReportItem::Kind::Rule)
            texts << item.text;
    return texts;
}

TEST(EveryFieldInTheReport, AChangeOfOneFieldShows) {
    // What the report leaves out: limits 3 and 4 and relays 3 and 4 (the instrument has two
    // of each), the sensor supply and trigger level, and the parameter protection.
    const std::set<std::string> notPrinted = {
        "limitLow[2]",     "limitLow[3]",     "limitHigh[2]",    "limitHigh[3]", "limitMode[2]",
        "limitMode[3]",    "limitStatus[2]",  "limitStatus[3]",  "relay3A",      "relay3B",
        "relay4A",         "relay4B",         "sensorSupply",    "triggerLevel", "protectionBits1",
        "protectionBits2", "protectionBits3", "protectionBits4", "passNumber"};
    CConfig original = DistinctConfig();
    original.sensorType = 1; // the sensor current window is printed for a current sensor only
    const QStringList before = ReportTexts(original);
    for (const FieldElement& which : EveryFieldElement()) {
        SCOPED_TRACE(which.Name());
        const QStringList after = ReportTexts(WithOneChange(original, which));
        if (notPrinted.contains(which.Name()))
            EXPECT_EQ(after, before);
        else
            EXPECT_NE(after, before);
    }
}

} // namespace
} // namespace q720::test
