/*
 * Tests the Sensor (528) and Analog Output (544) dialogs. They cover the fixed texts and layout,
 * and the enabling driven by the radios. They also cover the characters refused while typing, the
 * range rules run on OK with the focus left on the failing field, and the display format written
 * back when a field is left. The AppTest cases run the whole menu commands, with a dialog loaded
 * from the document and written back only on OK. In those cases WhenModal registers the dialog
 * actions before RunCommand, because RunCommand blocks while the modal dialog is open.
 */
#include "app_fixture.h"
#include "dialog_controls.h"

#include "app/single_document.h"
#include "dialogs/analog_output_dialog.h"
#include "dialogs/sensor_dialog.h"
#include "model/config_fields.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace q720;
using namespace q720::test;

namespace {

using SensorOutputCommand = AppTest;

constexpr int kSensor = 528;
constexpr int kOutput = 544;

// Which of the sensor dialog's controls are enabled, in the order 279, 280, 537 ... 542.
std::vector<bool> SensorEnabling(QWidget& dialog) {
    std::vector<bool> enabled;
    for (int id : {279, 280, 537, 538, 539, 540, 541, 542})
        enabled.push_back(Find<QWidget>(dialog, id)->isEnabled());
    return enabled;
}

// Index 0 and 1 are the type radios, 2 to 7 the current controls. Passive greys the currents,
// Digital IQ greys the type, and a stored passive Digital IQ greys both.
const std::vector<bool> kAllEnabled(8, true);
const std::vector<bool> kCurrentsGreyed{true, true, false, false, false, false, false, false};
const std::vector<bool> kTypeGreyed{false, false, true, true, true, true, true, true};
const std::vector<bool> kAllGreyed(8, false);

} // namespace

TEST(SensorDialog, ShowsItsControlsWithPassiveBelowActive) {
    MessageRecorder messages;
    SensorDialog dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), "Configuration  < Sensor >");
    const std::pair<int, const char*> texts[] = {
        {279, "Sensor passive"},
        {280, "Sensor active"},
        {281, "Analog (Sign.)"},
        {282, "Digital (IQ)"},
        {536, "Sensor Current Monitoring"},
        {537, "Current Minimum"},
        {539, "mA"},
        {540, "Current Maximum"},
        {542, "mA"},
        {1, "OK"},
        {2, "Cancel"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(ControlText(dialog.Control(id)), text) << id;
    // Sorted, so the comparison does not depend on the order findChildren returns.
    QStringList groups;
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        groups << group->title();
    groups.sort();
    EXPECT_EQ(groups, (QStringList{"Sensor Current Monitoring", "Sensor Input", "Sensor Type"}));
    EXPECT_TRUE(Find<QPushButton>(dialog, 1)->isDefault());
    dialog.Load(CConfig());
    // Shown before measuring, so the layout has placed the controls. A larger y means lower:
    // passive 279 sits below active 280, while analog 281 sits above digital 282.
    dialog.show();
    const auto top = [&](int id) { return dialog.Control(id)->mapTo(&dialog, QPoint()).y(); };
    EXPECT_GT(top(279), top(280));
    EXPECT_LT(top(281), top(282));
}

TEST(SensorDialog, RadioClicksSetTheTypeForDigitalIqAndTheEnabling) {
    MessageRecorder messages;
    CConfig config;
    config.sensorType = 0;
    auto dialog = Open<SensorDialog>(messages, config);
    EXPECT_TRUE(RadioOf(*dialog, 279)->isChecked());
    EXPECT_TRUE(RadioOf(*dialog, 281)->isChecked());
    EXPECT_EQ(SensorEnabling(*dialog), kCurrentsGreyed);

    // Position(279) is the type index (0 passive, 1 active) and Position(281) the input index (0
    // analog, 1 Digital IQ).
    struct Step {
        int clicked;
        int type;
        int input;
        const std::vector<bool>& enabling;
    };
    const Step steps[] = {
        {280, 1, 0, kAllEnabled},
        {279, 0, 0, kCurrentsGreyed},
        // Digital IQ needs an active sensor: the type follows and can no longer be changed.
        {282, 1, 1, kTypeGreyed},
        // Back to analog the type stays active but may be changed again.
        {281, 1, 0, kAllEnabled},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clicked);
        QTest::mouseClick(RadioOf(*dialog, s.clicked), Qt::LeftButton);
        EXPECT_EQ(dialog->Position(279), s.type);
        EXPECT_EQ(dialog->Position(281), s.input);
        EXPECT_EQ(RadioOf(*dialog, 280)->isChecked(), s.type == 1);
        EXPECT_EQ(RadioOf(*dialog, 279)->isChecked(), s.type == 0);
        EXPECT_EQ(RadioOf(*dialog, 282)->isChecked(), s.input == 1);
        EXPECT_EQ(SensorEnabling(*dialog), s.enabling);
    }
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST(AnalogOutputDialog, ShowsItsControlsAndOnlyTheFourOfferedRanges) {
    MessageRecorder messages;
    AnalogOutputDialog dialog(messages);
    EXPECT_EQ(dialog.windowTitle(), "Configuration  < Analog Output >");
    const std::pair<int, const char*> texts[] = {
        {545, "Measuring Range"}, {546, "Zero Value"}, {548, "Full Value"},
        {550, "Output"},          {1, "OK"},           {2, "Cancel"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(ControlText(dialog.Control(id)), text) << id;
    QStringList labels;
    // Only labels with an empty object name are collected, in findChildren order, which this test
    // expects to be Range, Time Constant, s.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->objectName().isEmpty())
            labels << label->text();
    EXPECT_EQ(labels, (QStringList{"Range", "Time Constant", "s"}));
    // Exactly four items, so a stored range without an item opens with index -1 (see the
    // five-milliamp test below).
    auto* range = Find<QComboBox>(dialog, 551);
    QStringList items;
    for (int i = 0; i < range->count(); ++i)
        items << range->itemText(i);
    EXPECT_EQ(items, (QStringList{"0 ... 20 mA", "4 ... 20 mA", "0 ... 10 V", "2 ... 10 V"}));
    EXPECT_TRUE(Find<QPushButton>(dialog, 1)->isDefault());
}

namespace {
// Typing "125" into the current minimum raises the two-digit box and leaves "12". "25.5" passes
// while typing because the 0.5 ... 25.0 range is only checked on OK, where CurrentAboveRange
// refuses it.
constexpr KeystrokeCase kKeystrokeCases[] = {
    {"CurrentThirdDigit", kSensor, 538, "125", "Invalid Input  < Sensor Current Minimum >",
     "Before the decimal point there are maximum 2 digits allowed !", "12"},
    {"CurrentSecondDecimal", kSensor, 541, "2.55", "Invalid Input  < Sensor Current Maximum >",
     "After the decimal point there is maximum 1 digit allowed !", "2.5"},
    {"CurrentAboveRangePassesWhileTyping", kSensor, 538, "25.5", nullptr, nullptr, "25.5"},
    {"SixZeroDigitsPass", kOutput, 547, "123456", nullptr, nullptr, "123456"},
    {"SeventhFullDigit", kOutput, 549, "1234567", "Invalid Input  < Full Value >",
     "Maximum 6 mantissa digits are allowed !", "123456"},
    {"TimeConstantSecondDigit", kOutput, 511, "10", "Invalid Input  < Time Constant >",
     "Before the decimal point there are maximum 1 digits allowed !", "1"},
    {"TimeConstantSecondDecimal", kOutput, 511, "0.25", "Invalid Input  < Time Constant >",
     "After the decimal point there is maximum 1 digit allowed !", "0.2"},
    {"TimeConstantPasses", kOutput, 511, "2.5", nullptr, nullptr, "2.5"},
};
class SensorOutputKeystroke : public ::testing::TestWithParam<KeystrokeCase> {};
} // namespace

TEST_P(SensorOutputKeystroke, BoxThenTheCharacterIsRemoved) {
    RunKeystrokeCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(, SensorOutputKeystroke, ::testing::ValuesIn(kKeystrokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// Typed holds control/text pairs entered in order. Focus is the control expected to hold the focus
// after the box and is ignored when accepted.
struct OkCase {
    const char* name;
    int dialog;
    std::vector<std::pair<int, const char*>> typed;
    const char* message; // nullptr: accepted
    int focus;
};
// Full Value has a lower bound of 1.0000, so an empty Full Value is refused while an empty Zero
// Value is accepted. A Zero Value above the Full Value is not a rule of this dialog.
const OkCase kOkCases[] = {
    {"CurrentAboveRange",
     kSensor,
     {{538, "25.5"}},
     "Invalid Input  < Sensor Current Minimum >: The input value must be within the range\n"
     "0.5 ... 25.0 !",
     538},
    {"MaximumBelowRange",
     kSensor,
     {{541, "0.4"}},
     "Invalid Input  < Sensor Current Maximum >: The input value must be within the range\n"
     "0.5 ... 25.0 !",
     541},
    // The pair is checked after both ranges, with the focus on the minimum.
    {"MinimumNotBelowMaximum",
     kSensor,
     {{538, "10.0"}, {541, "10.0"}},
     "Invalid Input  < Sensor Current Monitoring >: < Sensor Current Minimum >  must be smaller "
     "than\n< Sensor Current Maximum >  !",
     538},
    {"WidestWindow", kSensor, {{538, "0.5"}, {541, "25.0"}}, nullptr, 0},
    {"EmptyFullValue",
     kOutput,
     {{549, ""}},
     "Invalid Input  < Full Value >: The input value must be within the range\n"
     "1.0000 ... 5.0000E+05 !",
     549},
    // Not 500001: leaving the field rounds that to 5.0000E+05, which passes.
    {"ZeroAboveRange",
     kOutput,
     {{547, "600000"}},
     "Invalid Input  < Zero Value >: The input value must be within the range\n"
     "0.0000 ... 5.0000E+05 !",
     547},
    {"EmptyZeroValue", kOutput, {{547, ""}}, nullptr, 0},
    {"ZeroAboveFull", kOutput, {{547, "1000"}, {549, "100"}}, nullptr, 0},
};
class SensorOutputOk : public ::testing::TestWithParam<OkCase> {};
} // namespace

TEST_P(SensorOutputOk, RangeRules) {
    const OkCase& c = GetParam();
    MessageRecorder messages;
    auto dialog = OpenById(messages, c.dialog);
    for (const auto& [id, text] : c.typed)
        Type(*dialog, id, text);
    // Focus on the OK button, as a mouse click would leave it.
    Find<QPushButton>(*dialog, 1)->setFocus();
    // Expected only when a box is due, so an accepted case records no lines.
    if (c.message)
        messages.Expect(BoxAnswer::Ok);
    Find<QPushButton>(*dialog, 1)->click();
    if (c.message) {
        ASSERT_EQ(messages.Lines().size(), 1u);
        EXPECT_EQ(messages.Lines()[0], c.message);
        // A refused OK keeps the dialog open and moves the focus to the field whose rule failed.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->focusWidget(), dialog->Control(c.focus));
    } else {
        EXPECT_TRUE(messages.Lines().empty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(, SensorOutputOk, ::testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A passive sensor greys the currents, yet 30.0 is still checked against 0.5 ... 25.0 on OK.
TEST(SensorDialog, RangeRulesRunAlsoWhileTheCurrentsAreGreyed) {
    MessageRecorder messages;
    CConfig config;
    config.sensorType = 0;
    config.sensorCurrentMin = 30.0;
    auto dialog = Open<SensorDialog>(messages, config);
    ASSERT_FALSE(EditOf(*dialog, 538)->isEnabled());
    messages.Expect(BoxAnswer::Ok);
    Find<QPushButton>(*dialog, 1)->click();
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].caption, "Invalid Input  < Sensor Current Minimum >");
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST(SensorOutputDialogs, LeavingAFieldShowsItsDisplayFormat) {
    struct Case {
        int dialog;
        int control;
        const char* typed;
        int leaveTo;
        const char* shown;
    };
    // Sensor currents show one decimal ("7" becomes "7.0"). Zero Value 123456 becomes
    // "1.2346E+05", Full Value 20 becomes "20.000", and the time constant 3 becomes "3.0".
    const Case cases[] = {
        {kSensor, 538, "7", 541, "7.0"},
        {kSensor, 541, "12.5", 538, "12.5"},
        {kOutput, 547, "123456", 549, "1.2346E+05"},
        {kOutput, 549, "20", 511, "20.000"},
        {kOutput, 511, "2.5", 547, "2.5"},
        {kOutput, 511, "3", 547, "3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MessageRecorder messages;
        auto dialog = OpenById(messages, c.dialog);
        Type(*dialog, c.control, c.typed);
        // Moving the focus is what triggers the reformat; no OK is pressed.
        EditOf(*dialog, c.leaveTo)->setFocus();
        EXPECT_EQ(EditOf(*dialog, c.control)->text(), c.shown);
        // The dialog's Text for the control must match the reformatted edit.
        EXPECT_EQ(dialog->Text(c.control), c.shown);
        EXPECT_TRUE(messages.Lines().empty());
    }
}

// The whole commands: dialog from the document's parameter set, write-back on OK.
TEST_F(SensorOutputCommand, OkWithoutChangeAfterNewLeavesTheDocumentUnmodified) {
    ASSERT_TRUE(Start());
    for (int command : {ID_CONFIG_SENSOR, ID_CONFIG_ANALOG_OUTPUT}) {
        SCOPED_TRACE(command);
        // The enabling is refreshed before it is read.
        Frame().UpdateCommandUI();
        EXPECT_TRUE(Frame().Action(command)->isEnabled());
        WhenModal<ConfigurationDialog>(
            [](ConfigurationDialog& dialog) { Find<QPushButton>(dialog, 1)->click(); });
        ASSERT_TRUE(Frame().RunCommand(command));
        // An OK without a change after New marks nothing, so both change counters stay zero.
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(Doc().Config().unsavedChanges, 0u);
        EXPECT_EQ(Doc().Config().unwrittenChanges, 0u);
    }
}

TEST_F(SensorOutputCommand, CancelAfterEditsChangesNothing) {
    ASSERT_TRUE(Start());
    // Copied before both commands, so the second command is also compared with the untouched set.
    const CConfig before = Doc().Config();
    for (int command : {ID_CONFIG_SENSOR, ID_CONFIG_ANALOG_OUTPUT}) {
        SCOPED_TRACE(command);
        WhenModal<ConfigurationDialog>([command](ConfigurationDialog& dialog) {
            if (command == ID_CONFIG_SENSOR) {
                Type(dialog, 538, "3");
                QTest::mouseClick(RadioOf(dialog, 282), Qt::LeftButton);
            } else {
                Type(dialog, 547, "3");
                Find<QComboBox>(dialog, 551)->setCurrentIndex(3);
            }
            Find<QPushButton>(dialog, 2)->click();
        });
        ASSERT_TRUE(Frame().RunCommand(command));
        EXPECT_TRUE(SameParameters(Doc().Config(), before));
        EXPECT_EQ(Doc().Config().unsavedChanges, 0u);
        EXPECT_FALSE(Doc().IsModified());
    }
}

TEST_F(SensorOutputCommand, SensorOkStoresTheRadiosAndCurrents) {
    ASSERT_TRUE(Start());
    // Starting passive, the Digital IQ click forces the type to active, so sensorType 1 is stored
    // with sensorInput 1.
    Doc().Config().sensorType = 0;
    WhenModal<SensorDialog>([](SensorDialog& dialog) {
        QTest::mouseClick(RadioOf(dialog, 282), Qt::LeftButton);
        Type(dialog, 538, "4");
        Type(dialog, 541, "20.5");
        Find<QPushButton>(dialog, 1)->click();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_SENSOR));
    const CConfig& c = Doc().Config();
    EXPECT_EQ(c.sensorType, 1);
    EXPECT_EQ(c.sensorInput, 1);
    EXPECT_DOUBLE_EQ(c.sensorCurrentMin, 4.0);
    EXPECT_DOUBLE_EQ(c.sensorCurrentMax, 20.5);
    EXPECT_TRUE(Doc().IsModified());
}

// The stored passive Digital IQ combination is not corrected on load. All eight controls are
// greyed, and OK stores it unchanged with no unsaved change counted.
TEST_F(SensorOutputCommand, AStoredPassiveSensorWithDigitalIqOpensAsItIsAndIsKept) {
    ASSERT_TRUE(Start());
    Doc().Config().sensorType = 0;
    Doc().Config().sensorInput = 1;
    WhenModal<SensorDialog>([](SensorDialog& dialog) {
        EXPECT_TRUE(RadioOf(dialog, 279)->isChecked());
        EXPECT_TRUE(RadioOf(dialog, 282)->isChecked());
        EXPECT_EQ(SensorEnabling(dialog), kAllGreyed);
        Find<QPushButton>(dialog, 1)->click();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_SENSOR));
    EXPECT_EQ(Doc().Config().sensorType, 0);
    EXPECT_EQ(Doc().Config().sensorInput, 1);
    EXPECT_EQ(Doc().Config().unsavedChanges, 0u);
}

TEST_F(SensorOutputCommand, AStoredFiveMilliampRangeShowsNoSelectionAndIsKeptUnlessPicked) {
    ASSERT_TRUE(Start());
    struct Case {
        int pick; // -1: none
        uint8_t stored;
    };
    // Without a pick the stored 5 survives OK; picking index 2 stores 2.
    for (const Case& c : {Case{-1, 5}, Case{2, 2}}) {
        SCOPED_TRACE(c.pick);
        Doc().Config().outputRange = 5;
        WhenModal<AnalogOutputDialog>([&c](AnalogOutputDialog& dialog) {
            auto* range = Find<QComboBox>(dialog, 551);
            EXPECT_EQ(range->currentIndex(), -1);
            // An edit elsewhere pulls every control without disturbing the range.
            Type(dialog, 549, "300");
            if (c.pick >= 0)
                range->setCurrentIndex(c.pick);
            Find<QPushButton>(dialog, 1)->click();
        });
        ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_ANALOG_OUTPUT));
        EXPECT_EQ(Doc().Config().outputRange, c.stored);
        EXPECT_DOUBLE_EQ(Doc().Config().outputFull, 300.0);
    }
}

// The zero 1000 above the full 100 is accepted and stored as typed, and range index 1 is stored as
// outputRange 1.
TEST_F(SensorOutputCommand, AnalogOutputOkWritesAZeroAboveTheFullValue) {
    ASSERT_TRUE(Start());
    WhenModal<AnalogOutputDialog>([](AnalogOutputDialog& dialog) {
        Type(dialog, 547, "1000");
        Type(dialog, 549, "100");
        Type(dialog, 511, "2.5");
        Find<QComboBox>(dialog, 551)->setCurrentIndex(1);
        Find<QPushButton>(dialog, 1)->click();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_ANALOG_OUTPUT));
    const CConfig& c = Doc().Config();
    EXPECT_DOUBLE_EQ(c.outputZero, 1000.0);
    EXPECT_DOUBLE_EQ(c.outputFull, 100.0);
    EXPECT_DOUBLE_EQ(c.outputTimeConstant, 2.5);
    EXPECT_EQ(c.outputRange, 1);
    EXPECT_TRUE(Doc().IsModified());
}
