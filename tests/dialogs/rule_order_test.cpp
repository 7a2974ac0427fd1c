/*
 * Checks that the Sensor, Analog Output, Limits, Relay Control and Protection dialogs and q720ctl
 * check apply their rules in the same order. Each case breaks one or more rules of one dialog. The
 * test stores the set to a file and runs check on it, then opens the dialog with the same set and
 * presses OK. The one box line must equal check's error output.
 */
#include "cli/ctl_process.h"
#include "dialog_controls.h"

#include "model/config_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace q720;
using namespace q720::test;

namespace {
// A parameter set that breaks more than one rule of one dialog, so the order decides which is
// reported.
struct RuleOrderCase {
    const char* name;
    int dialog;
    void (*breakRules)(CConfig&);
};
const RuleOrderCase kRuleOrderCases[] = {
    {"SystemFactorBeforeMinimum", 512,
     [](CConfig& c) {
         c.machineFactor = 0;
         c.minDisplayedActual = 0;
     }},
    {"SensorRangesBeforeTheirPair", 528,
     [](CConfig& c) {
         c.sensorCurrentMin = 24;
         c.sensorCurrentMax = 0.4;
     }},
    {"OutputFullBeforeTimeConstant", 544,
     [](CConfig& c) {
         c.outputFull = 0;
         c.outputTimeConstant = -1;
     }},
    {"LimitOneWholeBeforeLimitTwo", 560,
     [](CConfig& c) {
         c.limitLow[0] = c.limitHigh[0];
         c.limitHigh[1] = 0;
     }},
    {"LimitHighRangeBeforeItsPair", 560,
     [](CConfig& c) {
         c.limitLow[0] = 400;
         c.limitHigh[0] = 0.05;
     }},
    {"DelayAboveItsRange", 608, [](CConfig& c) { c.delayTime = 2001; }},
    {"PassNumberZero", 640, [](CConfig& c) { c.passNumber = 0; }},
};
class DialogAndCheck : public ::testing::TestWithParam<RuleOrderCase> {};
} // namespace

// OK in the dialog and q720ctl check on the same values report the same first broken rule.
TEST_P(DialogAndCheck, ReportTheSameFirstBrokenRule) {
    CConfig config;
    GetParam().breakRules(config);
    TempDir dir;
    dir.Write("broken.qxc", StoreConfig(config));
    const CtlResult check = Ctl({"check", dir.Path("broken.qxc")});

    MessageRecorder messages;
    auto dialog = OpenById(messages, GetParam().dialog, config);
    ASSERT_NE(dialog, nullptr);
    // Registered before the click, because the box is raised during it.
    messages.Expect(BoxAnswer::Ok);
    Click(*dialog, 1);
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(check.exitCode, 1);
    // Check prints the same line as the box, ended by a newline.
    EXPECT_EQ(check.err, messages.Lines()[0] + "\n");
}

INSTANTIATE_TEST_SUITE_P(, DialogAndCheck, ::testing::ValuesIn(kRuleOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });
