/*
 * Checks the texts shown for a device's measurements, its identity, and the measure field table.
 * Each DisplayCase fills a CDeviceInfo with status bytes, relay bits and values, then runs
 * ComputeMeasureTexts. Only the fields in its map are compared through TextOf, so a case speaks
 * about just the fields it names. A status bit counts as active when cleared, and a relay bit when
 * set. Separate tests check that MeasureFieldTable is indexed by MeasureField and how
 * ComputeIdentityTexts formats an identity record.
 */
#include "entry/identity_texts.h"
#include "entry/measure_texts.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace q720 {
namespace {

using F = MeasureField;

// One parameter set: a test name, the four status bytes, the relay mask, the two values, the
// display threshold and the texts expected.
struct DisplayCase {
    const char* name;
    std::array<uint8_t, 4> status;
    uint8_t relays;
    // In the cases the actual value text keeps five significant digits: 1500.0 gives "1500.0", 100
    // gives "100.00" and 0 gives "0.0000", while 1234567 switches to "1.2346E+06".
    double actual;
    // In every case the output text has two decimals: 12.5 gives "12.50".
    double output;
    // The threshold is judged on the actual value only: with 100 here, an actual 100 is shown with
    // an output of 50 beside it, but an actual 99.999 turns both texts into "0".
    double minDisplayed;
    std::map<F, QString> expected; // the fields this case is about
};

// Lets GoogleTest print a failing parameter by its name rather than as raw bytes.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class MeasureDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(MeasureDisplay, TextsFollowStatusBitsAndValues) {
    const DisplayCase& c = GetParam();
    CDeviceInfo device;
    device.statusBytes = c.status;
    device.relayBits = c.relays;
    device.actualValue = c.actual;
    device.analogOutputPercent = c.output;
    device.minDisplayedValue = c.minDisplayed;
    const MeasureTexts texts = ComputeMeasureTexts(device);
    // Fields missing from the map go unchecked; the label in the failure message tells which field
    // differed.
    for (const auto& [field, text] : c.expected)
        EXPECT_EQ(TextOf(texts, field), text) << MeasureFieldOf(field).label;
}

// In the cases, every on/off field expects one of these two texts.
const QString A = QStringLiteral("Active");
const QString I = QStringLiteral("Inactive");
// All status bits are set, and since a bit is active when cleared, no status condition is present.
constexpr std::array<uint8_t, 4> kNone{0xFF, 0xFF, 0xFF, 0xFF};

// Case names count status bytes from 1. In GlobalAlarmZeroesTheValues, 0xFE clears bit 0 of the
// first byte, which sets the global alarm and shows both values as "0" although 1500 and 12.5 were
// set. In EachStatusBitItsField, ten bits are cleared (two, three and five in the first three
// bytes) and ten fields turn Active. In UndisplayedBitsChangeNothing, cleared bits that no checked
// field reads leave those fields Inactive.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeasureDisplay,
    ::testing::Values(
        DisplayCase{"GlobalAlarmZeroesTheValues",
                    {0xFE, 0xFF, 0xFF, 0xFF},
                    0,
                    1500.0,
                    12.5,
                    0.0,
                    {{F::GlobalAlarm, A},
                     {F::ActualValue, "0"},
                     {F::AnalogOutputValue, "0"},
                     {F::SystemAlarm, I}}},
        DisplayCase{"NothingPresent",
                    kNone,
                    0,
                    1500.0,
                    12.5,
                    0.0,
                    {{F::ActualValue, "1500.0"},
                     {F::AnalogOutputValue, "12.50"},
                     {F::Relay1, I},
                     {F::Relay2, I},
                     {F::Relay3, I},
                     {F::Relay4, I},
                     {F::GlobalAlarm, I},
                     {F::SystemAlarm, I},
                     {F::SensorCurrent, I},
                     {F::SensorVoltage, I},
                     {F::Limit1, I},
                     {F::Limit2, I},
                     {F::Limit3, I},
                     {F::Limit4, I},
                     {F::Window, I},
                     {F::BinaryInputB1, I},
                     {F::BinaryInputB2, I},
                     {F::SwitchAB, I}}},
        DisplayCase{"StatusByte2Bit3IsASystemAlarm",
                    {0xFF, 0xF7, 0xFF, 0xFF},
                    0,
                    1.0,
                    0.0,
                    0.0,
                    {{F::SystemAlarm, A}, {F::Limit1, I}, {F::Limit2, I}, {F::Limit3, I}}},
        DisplayCase{"StatusByte1Bit7IsASystemAlarm",
                    {0x7F, 0xFF, 0xFF, 0xFF},
                    0,
                    1.0,
                    0.0,
                    0.0,
                    {{F::SystemAlarm, A}, {F::GlobalAlarm, I}}},
        DisplayCase{"UndisplayedBitsChangeNothing",
                    {0xFF, 0xEF, 0x1F, 0x00},
                    0,
                    1.0,
                    0.0,
                    0.0,
                    {{F::SystemAlarm, I}, {F::Limit4, I}, {F::SwitchAB, I}, {F::Window, I}}},
        DisplayCase{"EachStatusBitItsField",
                    {0xF9, 0x1F, 0xE0, 0xFF},
                    0,
                    1.0,
                    0.0,
                    0.0,
                    {{F::SensorCurrent, A},
                     {F::SensorVoltage, A},
                     {F::Limit1, A},
                     {F::Limit2, A},
                     {F::Limit3, A},
                     {F::Limit4, A},
                     {F::Window, A},
                     {F::BinaryInputB1, A},
                     {F::BinaryInputB2, A},
                     {F::SwitchAB, A}}},
        DisplayCase{"RelayBitsAreActiveHigh",
                    kNone,
                    0x01,
                    1.0,
                    0.0,
                    0.0,
                    {{F::Relay1, A}, {F::Relay2, I}, {F::Relay3, I}, {F::Relay4, I}}},
        DisplayCase{"Relay4", kNone, 0x08, 1.0, 0.0, 0.0, {{F::Relay1, I}, {F::Relay4, A}}},
        DisplayCase{"EqualToTheThresholdIsShown",
                    kNone,
                    0,
                    100.0,
                    50.0,
                    100.0,
                    {{F::ActualValue, "100.00"}, {F::AnalogOutputValue, "50.00"}}},
        DisplayCase{"JustBelowTheThresholdIsZero",
                    kNone,
                    0,
                    99.999,
                    50.0,
                    100.0,
                    {{F::ActualValue, "0"}, {F::AnalogOutputValue, "0"}}},
        DisplayCase{"LargeValueInExponentForm",
                    kNone,
                    0,
                    1234567.0,
                    100.0,
                    0.0,
                    {{F::ActualValue, "1.2346E+06"}, {F::AnalogOutputValue, "100.00"}}},
        DisplayCase{"ZeroValue",
                    kNone,
                    0,
                    0.0,
                    0.0,
                    0.0,
                    {{F::ActualValue, "0.0000"}, {F::AnalogOutputValue, "0.00"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Walks MeasureFieldTable once. Entry i must carry field i, so a MeasureField can index the table.
// Keys and control ids may not repeat, because set::insert reports false on a duplicate. Exactly
// 11 entries may be marked shown.
TEST(MeasureViewFields, KeysAndControlsAreUniqueAndInFieldOrder) {
    std::set<std::string> keys;
    std::set<int> controls;
    int shown = 0;
    for (size_t i = 0; i < MeasureFieldTable().size(); ++i) {
        const MeasureFieldInfo& info = MeasureFieldTable()[i];
        EXPECT_EQ(static_cast<size_t>(info.field), i);
        EXPECT_TRUE(keys.insert(info.key).second) << info.key;
        EXPECT_TRUE(controls.insert(info.controlId).second) << info.key;
        // A bool adds 0 or 1, so this counts the shown entries.
        shown += info.shown;
    }
    EXPECT_EQ(shown, 11);
}

// Model "720U" shows as type "Q7x2" and version 1.2 as "1.20" with two decimals; the other texts
// appear as stored.
TEST(IdentityDisplay, FormatsTheRecordAsTheDialogShowsIt) {
    CDeviceInfo device;
    device.SetModel("720U");
    device.softwareVersion = 1.2;
    device.serialNumber = 12345;
    device.calibrationDate = "15.03.2006";
    device.deviceConfigName = "ABCD";
    const IdentityTexts t = ComputeIdentityTexts(device);
    EXPECT_EQ(t.type, "Q7x2");
    EXPECT_EQ(t.softwareVersion, "1.20");
    EXPECT_EQ(t.serialNumber, "12345");
    EXPECT_EQ(t.calibrationDate, "15.03.2006");
    EXPECT_EQ(t.name, "ABCD");
}

} // namespace
} // namespace q720
