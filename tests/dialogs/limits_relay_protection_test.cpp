/*
 * Tests the Limits (560), Relay Control (608) and Parameter Protection (640) configuration
 * dialogs, which OpenById opens by ID with an optional CConfig. The tests cover which controls are
 * shown and their texts, the refusal of single keystrokes, the range rules run on OK and the order
 * they report in, and numbers being rewritten when focus leaves an edit. They also cover how list
 * positions map to stored codes, how protection boxes map to inverted bits, and the frame commands
 * that open Limits and Relay Control on the document's configuration. Each test owns its
 * MessageRecorder, and any expected box is announced with Expect before the action that raises it.
 */
#include "app_fixture.h"
#include "dialog_controls.h"

#include "app/single_document.h"
#include "dialogs/limits_dialog.h"
#include "dialogs/protection_dialog.h"
#include "dialogs/relay_control_dialog.h"
#include "model/config_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace q720;
using namespace q720::test;

namespace {

using ConfigCommand = AppTest;

// Texts of controls that have an ID, and whether each is shown in the open dialog.
struct ControlCase {
    // The ID is the number in the control's object name, "control<id>".
    int id;
    // nullptr skips the text check for controls that show no text of their own, such as lists and
    // edits.
    const char* text;
    // Compared with isVisibleTo(dialog), so it does not depend on the dialog itself being on
    // screen.
    bool shown;
};

// Fails on the first ID without a control, because the checks after it would dereference null.
void ExpectControls(QWidget& dialog, const std::vector<ControlCase>& controls) {
    for (const ControlCase& c : controls) {
        QWidget* w = dialog.findChild<QWidget*>(QStringLiteral("control%1").arg(c.id));
        ASSERT_NE(w, nullptr) << c.id;
        if (c.text) {
            EXPECT_EQ(ControlText(w), c.text) << c.id;
        }
        EXPECT_EQ(w->isVisibleTo(&dialog), c.shown) << c.id;
    }
}

} // namespace

TEST(LimitsDialog, ShowsLimitsOneAndTwoAndOnlyTheFramesOfThreeAndFour) {
    MessageRecorder messages;
    auto dialog = OpenById(messages, 560);
    EXPECT_EQ(dialog->windowTitle(), "Configuration  < Limits >");
    // The frames of limits 3 and 4 (595, 596) are shown with empty titles, while their inner
    // controls stay hidden.
    ExpectControls(*dialog, {
                                {593, "Limit 1", true},
                                {594, "Limit 2", true},
                                {595, "", true},
                                {596, "", true},
                                {597, "Limit", true},
                                {598, "Limit", true},
                                {599, nullptr, false},
                                {600, nullptr, false},
                                {585, "Status", true},
                                {589, "Mode", true},
                                {577, "High", true},
                                {581, "Low", true},
                                {586, "Status", true},
                                {590, "Mode", true},
                                {578, "High", true},
                                {582, "Low", true},
                                {1, "OK", true},
                                {2, "Cancel", true},
                            });
    // High edits are 561–564 and low edits 565–568 for limits 1–4; status lists are 569–572 and
    // mode lists 573–576. Limits 1 and 2 show theirs, while limits 3 and 4 hide theirs together
    // with labels 579–592.
    for (int id : {569, 573, 561, 565, 570, 574, 562, 566})
        EXPECT_TRUE(dialog->Control(id)->isVisible()) << id;
    for (int id : {571, 575, 563, 567, 587, 591, 579, 583, 572, 576, 564, 568, 588, 592, 580, 584})
        EXPECT_FALSE(dialog->Control(id)->isVisible()) << id;
    // The hidden lists of limits 3 and 4 carry the same items, so hidden values can still be shown
    // and kept. Index = stored value; status 1 is Off.
    for (int id : {569, 570, 571, 572})
        EXPECT_EQ(Items(ListOf(*dialog, id)), (QStringList{"On", "Off"})) << id;
    for (int id : {573, 574, 575, 576})
        EXPECT_EQ(Items(ListOf(*dialog, id)), (QStringList{"Normal", "Inverse"})) << id;
    // Being the default button, OK is what Enter presses.
    EXPECT_TRUE(Find<QPushButton>(*dialog, 1)->isDefault());
}

TEST(RelayControlDialog, ShowsItsControlsAndItsOwnListTexts) {
    MessageRecorder messages;
    auto dialog = OpenById(messages, 608);
    EXPECT_EQ(dialog->windowTitle(), "Configuration  < Relay Control >");
    // The Relay 3 and Relay 4 rows are hidden for both controls.
    ExpectControls(*dialog, {
                                {609, "Switching of Control A/B", true},
                                {610, "Selection of Actuator", true},
                                {612, "Delay Time when Switching  A <- B", true},
                                {614, "s", true},
                                {615, "Relay Assignment while Control A", true},
                                {616, "Relay", true},
                                {618, "Acknowledge", true},
                                {620, "Relay 3", false},
                                {622, "Relay 4", false},
                                {624, "Relay Assignment while Control B", true},
                                {625, "Relay", true},
                                {627, "Acknowledge", true},
                                {629, "Relay 3", false},
                                {631, "Relay 4", false},
                                {611, nullptr, true},
                                {613, nullptr, true},
                                {617, nullptr, true},
                                {619, nullptr, true},
                                {626, nullptr, true},
                                {628, nullptr, true},
                                {621, nullptr, false},
                                {623, nullptr, false},
                                {630, nullptr, false},
                                {632, nullptr, false},
                            });
    // The visible source lists leave out Limit 3 and Limit 4, while the hidden lists 621–632 carry
    // all nine, in code order 0–8.
    const QStringList shown{"Alarm", "Sensormonitor", "Limit 1", "Limit 2", "Window", "On", "Off"};
    const QStringList all{"Alarm",   "Sensormonitor", "Limit 1", "Limit 2", "Limit 3",
                          "Limit 4", "Window",        "On",      "Off"};
    const QStringList acknowledge{"without acknowledge (no hold function)",
                                  "Relay is hold, if control is active",
                                  "Relay is hold, if control is inactive"};
    for (int id : {617, 626})
        EXPECT_EQ(Items(ListOf(*dialog, id)), shown) << id;
    for (int id : {621, 623, 630, 632})
        EXPECT_EQ(Items(ListOf(*dialog, id)), all) << id;
    for (int id : {619, 628})
        EXPECT_EQ(Items(ListOf(*dialog, id)), acknowledge) << id;
    EXPECT_EQ(Items(ListOf(*dialog, 611)),
              (QStringList{"none (always Control A)", "Binary Input B1"}));
}

TEST(ProtectionDialog, ShowsEighteenBoxesEachBesideItsDisplayName) {
    MessageRecorder messages;
    auto dialog = OpenById(messages, 640);
    EXPECT_EQ(dialog->windowTitle(), "Configuration  < Parameter Protection >");
    const std::pair<int, const char*> boxes[] = {
        {641, "Fix Time"},
        {642, "Machine Factor"},
        {643, "Q720 Display"},
        {644, "Minimal displayed Actual Value"},
        {645, "Alarm Definition"},
        {646, "Analog Output (all parameters)"},
        {647, "Limit 1 (all parameters)"},
        {648, "Limit 2 (all parameters)"},
        {649, "Limit 3 (all parameters)"},
        {650, "Limit 4 (all parameters)"},
        {651, "Trigger Level"},
        {652, "Sensor Supply"},
        {653, "Sensor Current Minimum"},
        {654, "Sensor Current Maximum"},
        {655, "Relay Control A (all parameters)"},
        {656, "Relay Control B (all parameters)"},
        {657, "Delay Time"},
        {658, "Selection of Actuator"},
    };
    // Exactly 18 check boxes exist, so no box outside the table.
    EXPECT_EQ(dialog->findChildren<QCheckBox*>().size(), std::size(boxes));
    for (const auto& [id, text] : boxes) {
        auto* box = Find<QCheckBox>(*dialog, id);
        EXPECT_EQ(box->text(), text) << id;
        EXPECT_TRUE(box->isVisible() && box->isEnabled()) << id;
    }
    // Each display name sits on its box's row, to its left, right-aligned.
    const std::pair<int, const char*> names[] = {{641, "FIX TIME"},   {653, "I min"},
                                                 {650, "LIMIT4 all"}, {655, "RELx CtrlA"},
                                                 {645, "ALARM DEF"},  {658, "SELECTION"}};
    for (const auto& [id, name] : names) {
        QWidget* box = dialog->Control(id);
        QLabel* found = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == name)
                found = label;
        ASSERT_NE(found, nullptr) << name;
        EXPECT_TRUE(found->alignment() & Qt::AlignRight) << name;
        // Each name must end left of its box, and the vertical centres must lie less than 4 pixels
        // apart.
        EXPECT_LT(found->geometry().right(), box->geometry().left()) << name;
        EXPECT_LT(std::abs(found->geometry().center().y() - box->geometry().center().y()), 4)
            << name;
    }
    // 660 is the Pass Number edit.
    ExpectControls(*dialog, {{659, "Pass Number", true}, {660, nullptr, true}});
}

namespace {
// Each row gives a case name, dialog ID, control ID, typed keys, caption, message and remaining
// text. Limit edits allow six mantissa digits with the point not counted, so "123.456" passes and
// the seventh digit is refused. Delay (613) and Pass Number (660) take four digits and no sign.
// Per keystroke only the digit count is checked, so 2001 and 0 pass here and are refused by the
// range check on OK.
constexpr KeystrokeCase kKeystrokeCases[] = {
    {"LimitOneLowSeventhDigit", 560, 565, "1.234567", "Invalid Input  < Limit 1 : Limit Low >",
     "Maximum 6 mantissa digits are allowed !", "1.23456"},
    {"LimitTwoHighSeventhDigit", 560, 562, "1234567", "Invalid Input  < Limit 2 : Limit High >",
     "Maximum 6 mantissa digits are allowed !", "123456"},
    {"LimitSixDigitsPass", 560, 561, "123.456", nullptr, nullptr, "123.456"},
    {"DelayFifthDigit", 608, 613, "12345", "Invalid Input  < Delay Time >",
     "Maximum 4 digits are allowed !", "1234"},
    {"DelaySign", 608, 613, "-1", "Invalid Input  < Delay Time >",
     "An unacceptable character has been entered !", "1"},
    {"DelayAboveRangePassesHere", 608, 613, "2001", nullptr, nullptr, "2001"},
    {"PassNumberFifthDigit", 640, 660, "10000", "Invalid Input  < Pass Number >",
     "Maximum 4 digits are allowed !", "1000"},
    {"PassNumberZeroPassesHere", 640, 660, "0", nullptr, nullptr, "0"},
};
class LimitsRelayProtectionKeystroke : public ::testing::TestWithParam<KeystrokeCase> {};
} // namespace

TEST_P(LimitsRelayProtectionKeystroke, BoxThenTheCharacterIsRemoved) {
    RunKeystrokeCase(GetParam());
}

// The empty prefix and the case names make each row show up in the test output by its own name.
INSTANTIATE_TEST_SUITE_P(, LimitsRelayProtectionKeystroke, ::testing::ValuesIn(kKeystrokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct Typed {
    int control;
    const char* text;
};
struct OkCase {
    const char* name;
    int dialog;
    std::vector<Typed> typed;
    // Only a refused OK shows a box; its caption and message are joined into one line.
    const char* line; // nullptr: the dialog closes with OK
    // The control that must hold focus after a refused OK; it is unused when the dialog closes.
    int focus;
};
// Limit highs must lie in 0.1 … 5e5 and lows in 0 … 5e5, with low strictly smaller than high even
// when the limit is Off. Bounds are shown with five significant digits. Delay must lie in 0 … 2000
// and Pass Number in 1 … 9999. Focus goes to the high edit on a high-range error and to the low
// edit on a low-range or pair error.
const OkCase kOkCases[] = {
    {"LimitOneHighBelowItsRange",
     560,
     {{565, "0"}, {561, "0.05"}},
     "Invalid Input  < Limit 1 : Limit High >: The input value must be within the range\n"
     "0.10000 ... 5.0000E+05 !",
     561},
    {"LimitOneLowAboveItsRange",
     560,
     {{565, "6E5"}},
     "Invalid Input  < Limit 1 : Limit Low >: The input value must be within the range\n"
     "0.0000 ... 5.0000E+05 !",
     565},
    {"LimitTwoLowEqualToHigh",
     560,
     {{566, "300"}, {562, "300"}},
     "Invalid Input  < Limit 2 : Limit >: < Limit Low >  must be smaller than\n< Limit High >  !",
     566},
    // Limit 1's pair is reported before limit 2's range is looked at.
    {"LimitOneStopsBeforeLimitTwo",
     560,
     {{565, "500"}, {561, "400"}, {566, "6E5"}},
     "Invalid Input  < Limit 1 : Limit >: < Limit Low >  must be smaller than\n< Limit High >  !",
     565},
    {"LimitOneLowZeroPasses", 560, {{565, "0"}, {561, "0.1"}}, nullptr, 0},
    {"LimitOffIsTestedToo",
     560,
     {{566, "5"}, {562, "4"}},
     "Invalid Input  < Limit 2 : Limit >: < Limit Low >  must be smaller than\n< Limit High >  !",
     566},
    {"DelayAboveItsRange",
     608,
     {{613, "2001"}},
     "Invalid Input  < Delay Time >: The input value must be within the range\n0 ... 2000 !",
     613},
    {"DelayAtItsBounds", 608, {{613, "2000"}}, nullptr, 0},
    {"PassNumberZero",
     640,
     {{660, "0"}},
     "Invalid Input  < Pass Number >: The input value must be within the range\n1 ... 9999 !",
     660},
    {"PassNumberAtItsBounds", 640, {{660, "9999"}}, nullptr, 0},
};
class LimitsRelayProtectionOk : public ::testing::TestWithParam<OkCase> {};
} // namespace

TEST_P(LimitsRelayProtectionOk, RangeRulesInTheDialogsOrder) {
    const OkCase& c = GetParam();
    MessageRecorder messages;
    CConfig config;
    // Status 1 is Off, as the hidden-limits test shows, so the rules run even with every limit
    // switched off.
    config.limitStatus = {1, 1, 1, 1};
    auto dialog = OpenById(messages, c.dialog, config);
    // Keys are typed in table order, so a later entry can depend on an earlier one, such as low 0
    // set before high 0.05.
    for (const Typed& t : c.typed)
        Type(*dialog, t.control, t.text);
    // Expect comes before the click because the box appears during the click.
    if (c.line)
        messages.Expect(BoxAnswer::Ok);
    Click(*dialog, 1);
    if (!c.line) {
        EXPECT_TRUE(messages.Boxes().empty());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        return;
    }
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0], c.line);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // A refused OK moves focus to the control its rule names.
    EXPECT_EQ(dialog->focusWidget(), dialog->Control(c.focus));
}

INSTANTIATE_TEST_SUITE_P(, LimitsRelayProtectionOk, ::testing::ValuesIn(kOkCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct RewriteCase {
    int dialog;
    int control;
    // Giving this control focus is what leaves the edit and triggers the rewrite.
    int leaveTo;
    const char* typed;
    const char* shown;
};
// Limits are rewritten to five significant digits ("2" becomes "2.0000", "1e3" becomes "1000.0").
// Delay and Pass Number become plain integers without leading zeros, and an empty delay becomes
// "0".
constexpr RewriteCase kRewriteCases[] = {
    {560, 565, 561, "2", "2.0000"}, {560, 562, 566, "1e3", "1000.0"}, {608, 613, 611, "007", "7"},
    {608, 613, 611, "", "0"},       {640, 660, 641, "0042", "42"},
};
} // namespace

TEST(LimitsRelayProtection, LeavingANumberRewritesItInItsDisplayFormat) {
    for (const RewriteCase& c : kRewriteCases) {
        SCOPED_TRACE(c.typed);
        MessageRecorder messages;
        auto dialog = OpenById(messages, c.dialog);
        Type(*dialog, c.control, c.typed);
        dialog->Control(c.leaveTo)->setFocus();
        EXPECT_EQ(EditOf(*dialog, c.control)->text(), c.shown);
        EXPECT_EQ(dialog->Text(c.control), c.shown);
        EXPECT_TRUE(messages.Boxes().empty());
    }
}

TEST(LimitsDialog, HiddenLimitsAreLoadedAndWrittenBackUnchecked) {
    MessageRecorder messages;
    CConfig config;
    // Limits 3 and 4 hold values the visible rules would refuse (low 7e5 above 5e5, and limit 3
    // with low ≥ high), so OK must not check them.
    config.limitLow = {1, 2, 1.234567, 7e5};
    config.limitHigh = {10, 20, 0, 1e9};
    config.limitMode = {1, 0, 1, 0};
    config.limitStatus = {0, 1, 1, 0};
    auto dialog = OpenById(messages, 560, config);
    // 567 is limit 3's low shown with five significant digits, and 564 is limit 4's high in
    // exponent form.
    EXPECT_EQ(EditOf(*dialog, 567)->text(), "1.2346");
    EXPECT_EQ(EditOf(*dialog, 564)->text(), "1.0000E+09");
    EXPECT_EQ(ListOf(*dialog, 573)->currentText(), "Inverse");
    EXPECT_EQ(ListOf(*dialog, 570)->currentText(), "Off");
    // Limit 2's mode becomes Inverse and limit 1's status becomes Off.
    ListOf(*dialog, 574)->setCurrentIndex(1);
    ListOf(*dialog, 569)->setCurrentIndex(1);
    Type(*dialog, 561, "12.5");
    Click(*dialog, 1);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Boxes().empty());

    static_cast<LimitsDialog&>(*dialog).WriteBack(config);
    // Limit 3's low comes back as the shown 1.2346 rather than the loaded 1.234567, while limit
    // 4's values return unchanged.
    EXPECT_EQ(config.limitLow, (std::array<double, 4>{1, 2, 1.2346, 7e5}));
    EXPECT_EQ(config.limitHigh, (std::array<double, 4>{12.5, 20, 0, 1e9}));
    EXPECT_EQ(config.limitMode, (std::array<uint8_t, 4>{1, 1, 1, 0}));
    EXPECT_EQ(config.limitStatus, (std::array<uint8_t, 4>{1, 1, 1, 0}));
    // The changed fields mark the configuration as having unsaved changes.
    EXPECT_NE(config.unsavedChanges, 0u);
}

namespace {
struct RelayCase {
    const char* name;
    int control; // 617 (control A) or 626 (control B)
    uint8_t stored;
    int shown;  // list position, -1: no selection
    int picked; // -1: nothing picked
    uint8_t written;
};
// Codes 0–8 follow the full list. The visible list skips codes 4 and 5, so its positions 0–3 equal
// the code and positions 4–6 hold codes 6–8. For example, Window (code 6) sits at position 4, and
// picking On at position 5 stores 7. Codes 4 and 5 show no selection and are kept unless the user
// picks something.
constexpr RelayCase kRelayCases[] = {
    {"WindowOpensAsWindow", 617, 6, 4, -1, 6},
    {"OnPickedStoresSeven", 617, 6, 4, 5, 7},
    {"OffOnControlB", 626, 8, 6, -1, 8},
    {"LimitTwoUnshifted", 626, 3, 3, -1, 3},
    {"AlarmPickedOverOff", 617, 8, 6, 0, 0},
    {"LimitThreeHasNoItemAndIsKept", 617, 4, -1, -1, 4},
    {"LimitFourHasNoItemAndIsKept", 626, 5, -1, -1, 5},
    {"LimitThreeReplacedByAPick", 617, 4, -1, 4, 6},
};
class RelaySource : public ::testing::TestWithParam<RelayCase> {};
} // namespace

TEST_P(RelaySource, VisibleListsSkipLimitsThreeAndFour) {
    const RelayCase& c = GetParam();
    MessageRecorder messages;
    CConfig config;
    (c.control == 617 ? config.relayA : config.relayB) = c.stored;
    auto dialog = OpenById(messages, 608, config);
    QComboBox* list = ListOf(*dialog, c.control);
    EXPECT_EQ(list->currentIndex(), c.shown);
    if (c.picked >= 0)
        list->setCurrentIndex(c.picked);
    Click(*dialog, 1);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    CConfig out = config;
    static_cast<RelayControlDialog&>(*dialog).WriteBack(out);
    EXPECT_EQ(c.control == 617 ? out.relayA : out.relayB, c.written);
    // The other control's source is left alone.
    EXPECT_EQ(c.control == 617 ? out.relayB : out.relayA,
              c.control == 617 ? config.relayB : config.relayA);
}

INSTANTIATE_TEST_SUITE_P(, RelaySource, ::testing::ValuesIn(kRelayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RelayControlDialog, HiddenSourcesAndAnUnlistedActuatorComeBackUnchanged) {
    MessageRecorder messages;
    CConfig config;
    config.relay3A = 4;
    config.relay3B = 5;
    config.relay4A = 8;
    config.relay4B = 6;
    config.acknowledgeA = 2;
    config.acknowledgeB = 1;
    // Actuator code 2 has no item in the two-item list 611, so it shows no selection and is kept.
    config.actuatorSelection = 2;
    config.delayTime = 1500;
    auto dialog = OpenById(messages, 608, config);
    EXPECT_EQ(ListOf(*dialog, 611)->currentIndex(), -1);
    EXPECT_EQ(ListOf(*dialog, 621)->currentText(), "Limit 3");
    EXPECT_EQ(ListOf(*dialog, 632)->currentText(), "Window");
    EXPECT_EQ(ListOf(*dialog, 619)->currentText(), "Relay is hold, if control is inactive");
    EXPECT_EQ(EditOf(*dialog, 613)->text(), "1500");
    Click(*dialog, 1);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    CConfig out = config;
    static_cast<RelayControlDialog&>(*dialog).WriteBack(out);
    // OK without any change writes back identical parameters and marks nothing as unsaved.
    EXPECT_TRUE(SameParameters(out, config));
    EXPECT_EQ(out.unsavedChanges, 0u);

    // A pick replaces the unlisted actuator code.
    ListOf(*dialog, 611)->setCurrentIndex(0);
    // The acknowledge lists use index = code, just as acknowledgeA 2 showed the third text.
    ListOf(*dialog, 628)->setCurrentIndex(2);
    // WriteBack reads the controls' current state, so it also works after OK has closed the
    // dialog.
    static_cast<RelayControlDialog&>(*dialog).WriteBack(out);
    EXPECT_EQ(out.actuatorSelection, 0);
    EXPECT_EQ(out.acknowledgeB, 2);
}

namespace {
struct ProtectionLoadCase {
    // Loaded into protectionBits1 to protectionBits4 in order.
    std::array<uint8_t, 4> bytes;
    std::vector<int> ticked;
};
} // namespace

TEST(ProtectionDialog, ABoxIsTickedExactlyWhenItsBitIsZero) {
    const std::vector<int> all{641, 642, 643, 644, 645, 646, 647, 648, 649,
                               650, 651, 652, 653, 654, 655, 656, 657, 658};
    // A box is ticked when its bit is 0. Byte 1 covers 641, 642 and 646–651 (641 is bit 0, 651 is
    // bit 7). Byte 2 covers 643 (bit 3) and 652–658 (658 is bit 7). Byte 3 uses only bits 0 and 1,
    // for 644 and 645, and byte 4 has no boxes.
    const ProtectionLoadCase cases[] = {
        {{0, 0, 0, 0}, all},
        {{255, 0, 0, 0}, {643, 644, 645, 652, 653, 654, 655, 656, 657, 658}},
        {{255, 255, 255, 255}, {}},
        // Bits without a box change nothing.
        {{255, 255, 0xFC, 0}, {644, 645}},
        {{0xFE, 0xF7, 0xFD, 0xFF}, {641, 643, 645}},
        {{0x7F, 0x7F, 0xFE, 0x00}, {651, 658, 644}},
    };
    for (const ProtectionLoadCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        MessageRecorder messages;
        CConfig config;
        config.protectionBits1 = c.bytes[0];
        config.protectionBits2 = c.bytes[1];
        config.protectionBits3 = c.bytes[2];
        config.protectionBits4 = c.bytes[3];
        auto dialog = OpenById(messages, 640, config);
        auto& protection = static_cast<ProtectionDialog&>(*dialog);
        for (int id : all) {
            const bool ticked = std::find(c.ticked.begin(), c.ticked.end(), id) != c.ticked.end();
            EXPECT_EQ(Find<QCheckBox>(*dialog, id)->isChecked(), ticked) << id;
            // Checked(id) must agree with the check box itself.
            EXPECT_EQ(protection.Checked(id), ticked) << id;
        }
    }
}

TEST(ProtectionDialog, ClicksSetTheirBitsAndOtherBitsPassThrough) {
    MessageRecorder messages;
    CConfig config;
    config.protectionBits1 = 255;
    config.protectionBits2 = 255;
    config.protectionBits3 = 0xA7; // bits 2 to 7 have no box
    config.protectionBits4 = 0x5A;
    auto dialog = OpenById(messages, 640, config);
    auto& protection = static_cast<ProtectionDialog&>(*dialog);

    // All bits are 1, so every box starts unticked; ticking 641 clears bit 0 of byte 1, and 255
    // becomes 254.
    Click(*dialog, 641);
    EXPECT_TRUE(protection.Checked(641));
    Click(*dialog, 1);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    CConfig out = config;
    protection.WriteBack(out);
    EXPECT_EQ(out.protectionBits1, 254);
    EXPECT_EQ(out.protectionBits2, 255);
    EXPECT_EQ(out.protectionBits3, 0xA7);
    EXPECT_EQ(out.protectionBits4, 0x5A);
    // OK without typing leaves the pass number as loaded.
    EXPECT_EQ(out.passNumber, config.passNumber);

    // Ticking the two boxes of the third byte clears only its two low bits; unticking the
    // first box again sets its bit.
    Click(*dialog, 644);
    Click(*dialog, 645);
    Click(*dialog, 641);
    Type(*dialog, 660, "12");
    protection.WriteBack(out);
    EXPECT_EQ(out.protectionBits1, 255);
    // 0xA7 with bits 0 and 1 cleared gives 0xA4, while the six bits without a box pass through.
    EXPECT_EQ(out.protectionBits3, 0xA4);
    EXPECT_EQ(out.protectionBits4, 0x5A);
    // The typed pass number is written back without a second OK.
    EXPECT_EQ(out.passNumber, 12);
}

// The commands: dialog from the document's parameter set, write-back on OK.
TEST_F(ConfigCommand, LimitsAndRelayControlOkWithoutChangeLeaveTheDocumentUnmodified) {
    ASSERT_TRUE(Start());
    for (int command : {ID_CONFIG_LIMITS, ID_CONFIG_RELAY_CONTROL}) {
        SCOPED_TRACE(command);
        // The handler is registered for the ConfigurationDialog base, so one handler serves both
        // commands; control 1 is OK.
        WhenModal<ConfigurationDialog>([](ConfigurationDialog& dialog) { Click(dialog, 1); });
        ASSERT_TRUE(Frame().RunCommand(command));
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(Doc().Config().unsavedChanges, 0u);
        // OK without changes leaves both change counters at zero.
        EXPECT_EQ(Doc().Config().unwrittenChanges, 0u);
    }
    // UpdateCommandUI recomputes which actions are enabled before they are checked.
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().Action(ID_CONFIG_LIMITS)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_CONFIG_RELAY_CONTROL)->isEnabled());
    // Its enabling rule never lets Parameter Protection run.
    EXPECT_FALSE(Frame().Action(ID_CONFIG_PROTECTION)->isEnabled());
}

TEST_F(ConfigCommand, LimitsAndRelayControlOkStoreEditsAndPicks) {
    ASSERT_TRUE(Start());
    WhenModal<LimitsDialog>([](LimitsDialog& dialog) {
        // 566 is limit 2's low, and list 574 is limit 2's mode, set to Inverse (1).
        Type(dialog, 566, "150");
        ListOf(dialog, 574)->setCurrentIndex(1);
        Click(dialog, 1);
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_LIMITS));
    EXPECT_DOUBLE_EQ(Doc().Config().limitLow[1], 150);
    EXPECT_EQ(Doc().Config().limitMode[1], 1);
    EXPECT_TRUE(Doc().IsModified());

    WhenModal<RelayControlDialog>([](RelayControlDialog& dialog) {
        // Position 5 of the visible list is On, which is stored as code 7.
        ListOf(dialog, 626)->setCurrentIndex(5);
        Type(dialog, 613, "30");
        Click(dialog, 1);
    });
    ASSERT_TRUE(Frame().RunCommand(ID_CONFIG_RELAY_CONTROL));
    EXPECT_EQ(Doc().Config().relayB, 7);
    EXPECT_EQ(Doc().Config().delayTime, 30);
}

TEST_F(ConfigCommand, CancelInLimitsAndRelayControlChangesNothing) {
    ASSERT_TRUE(Start());
    const CConfig before = Doc().Config();
    for (int command : {ID_CONFIG_LIMITS, ID_CONFIG_RELAY_CONTROL}) {
        SCOPED_TRACE(command);
        WhenModal<ConfigurationDialog>([command](ConfigurationDialog& dialog) {
            // Each dialog gets an edit and a list change before Cancel (control 2), so Cancel must
            // discard real changes.
            Type(dialog, command == ID_CONFIG_LIMITS ? 565 : 613, "7");
            ListOf(dialog, command == ID_CONFIG_LIMITS ? 569 : 617)->setCurrentIndex(1);
            Click(dialog, 2);
        });
        ASSERT_TRUE(Frame().RunCommand(command));
        EXPECT_TRUE(SameParameters(Doc().Config(), before));
        EXPECT_FALSE(Doc().IsModified());
    }
}
