/*
 * Tests the pure rules in device_rules with no line or device. PassesDeviceGate accepts a model
 * code only on an exact match. OutputGate refuses the ranges a model's output cannot drive. Two
 * firmware predicates split versions around 1.23 to 1.24. OutputVariant combines an output range,
 * a version and two bits of the status bytes into a variant number. Each test runs a table of
 * inputs and names the failing row in its message.
 */
#include "comm/device_rules.h"

#include <gtest/gtest.h>

namespace q720 {
namespace {

// The match is exact and case-sensitive. "720i" fails, and so do an empty code and "Q720", which
// merely contains "720".
TEST(ModelAndFirmwareRules, OnlyTheTwoKnownModelCodesPassTheDeviceGate) {
    for (const char* code : {"720I", "720U"}) {
        CDeviceInfo device;
        device.SetModel(code);
        EXPECT_TRUE(PassesDeviceGate(device)) << code;
    }
    for (const char* code : {"720X", "720i", "", "Q720"}) {
        CDeviceInfo device;
        device.SetModel(code);
        EXPECT_FALSE(PassesDeviceGate(device)) << code;
    }
}

// Q7x2 refuses ranges 0 and 1 as voltage where current is needed, and Q7x1 refuses 2 and 3 the
// other way round. Ranges 4 and 5 pass for the models tried.
TEST(ModelAndFirmwareRules, OutputGateRefusesRangesTheOutputCannotDrive) {
    struct {
        uint8_t range;
        const char* model;
        int refusal;
    } const cases[] = {
        {0, "Q7x2", kVoltageInsteadOfCurrent}, {1, "Q7x2", kVoltageInsteadOfCurrent},
        {2, "Q7x2", kOutputGatePasses},        {3, "Q7x2", kOutputGatePasses},
        {2, "Q7x1", kCurrentInsteadOfVoltage}, {3, "Q7x1", kCurrentInsteadOfVoltage},
        {0, "Q7x1", kOutputGatePasses},        {1, "Q7x1", kOutputGatePasses},
        {4, "Q7x1", kOutputGatePasses},        {5, "Q7x2", kOutputGatePasses},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputGate(c.range, c.model), c.refusal) << int(c.range) << " " << c.model;
}

TEST(ModelAndFirmwareRules, FirmwareGates) {
    struct {
        double version;
        bool carriesInput;
        bool old;
    } const cases[] = {
        {1.2, false, true},  {1.23, false, true}, {1.235, true, true},
        {1.24, true, false}, {2.0, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SensorBlockCarriesInput(c.version), c.carriesInput) << c.version;
        EXPECT_EQ(IsOldFirmware(c.version), c.old) << c.version;
    }
}

TEST(ModelAndFirmwareRules, OutputVariantFromRangeVersionAndStatusBytes) {
    const uint8_t bit4 = 1 << 4;
    const uint8_t bit5 = 1 << 5;
    struct {
        uint8_t range;
        double version;
        uint8_t status2;
        uint8_t status3;
        uint8_t variant;
    } const cases[] = {
        {1, 1.24, bit4, bit5, 1},                        // both bits set: nothing added
        {1, 1.24, bit4, 0, 5},                           // status byte 3 bit 5 clear
        {1, 0.07, bit4, 0, 1},                           // not above 0.07
        {1, 0.08, bit4, 0, 5},    {0, 1.24, 0, bit5, 2}, // status byte 2 bit 4 clear
        {0, 1.24, 0, 0, 6},
    };
    for (const auto& c : cases) {
        // The tested bytes sit at indexes 1 and 2. The bytes at 0 and 3 have every bit set, so
        // none of their bits move the result in these cases.
        const std::array<uint8_t, 4> status{0xFF, c.status2, c.status3, 0xFF};
        EXPECT_EQ(OutputVariant(c.range, c.version, status), c.variant)
            << int(c.range) << " " << c.version << " " << int(c.status2) << " " << int(c.status3);
    }
}

} // namespace
} // namespace q720
