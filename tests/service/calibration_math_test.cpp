/*
 * Checks the arithmetic behind calibration with worked numbers and no instrument: RoundUp,
 * conversions between output points, measured levels and stored values, quartz and sensor-current
 * values, their windows and texts, and which fields ValuesToWrite takes from the selection rather
 * than from what was read.
 */
#include "service/calibration_math.h"

#include <gtest/gtest.h>
#include <limits>

namespace q720 {
namespace {

using Item = CalibrationItem;
// What RoundUp gives for a result that is no number or lies outside int64_t.
constexpr int64_t kNoField = std::numeric_limits<int64_t>::max();

TEST(CalibrationArithmetic, RoundUpIsOneAboveTheTruncationUnlessWhole) {
    struct Case {
        double x;
        int64_t r;
    };
    // Truncate, then add one unless the value is whole: -500.1 truncates to -500 and gives -499,
    // and values within a rounding error of a whole number count as whole.
    const Case cases[] = {
        {680.0, 680},
        {679.2, 680},
        {2500.0, 2500},
        {-500.1, -499},
        {-500.0, -500},
        {-0.3, 1}, // one more than the truncation, whatever the sign
        {0.0, 0},
        // Whole numbers held a little off by binary reals.
        {477.00000000000006, 477},
        {3302.0000000000005, 3302},
        {3300.9999999999995, 3301},
        {std::numeric_limits<double>::quiet_NaN(), kNoField},
        {std::numeric_limits<double>::infinity(), kNoField},
        {-1e300, kNoField},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundUp(c.x), c.r) << c.x;
}

TEST(CalibrationArithmetic, OutputItemFormulas) {
    const OutputItem& start = OutputItemOf(Item::CurrentStart);
    // The start point lies a fifth of the span above zero: 100 + 0.2 x 2900 = 680.
    EXPECT_EQ(NominalOutputValue(start, 100, 3000), 680);
    EXPECT_EQ(OutputValueFromMeasured(start, 100, 3000, 0.2), 680);
    EXPECT_EQ(NominalOutputValue(OutputItemOf(Item::CurrentEnd), 100, 3000), 3000);
    // 100 + 3202 x (1.0 / 50) / 0.02 comes out as 3302.0000000000005.
    EXPECT_EQ(OutputValueFromMeasured(OutputItemOf(Item::CurrentEnd), 100, 3302, 1.0), 3302);
    EXPECT_EQ(NominalOutputValue(OutputItemOf(Item::VoltageStart), 0, 4000), 800);
    EXPECT_EQ(NominalOutputValue(OutputItemOf(Item::VoltageEnd), 0, 4000), 4000);
    // 2.001 V is 0.05% over the nominal 2 V, so 800 becomes 800.4, which rounds up to 801.
    EXPECT_EQ(OutputValueFromMeasured(OutputItemOf(Item::VoltageStart), 0, 4000, 2.001), 801);

    EXPECT_FALSE(InWindow(start, 0.174));
    EXPECT_TRUE(InWindow(start, 0.175));
    EXPECT_TRUE(InWindow(start, 0.225));
    EXPECT_FALSE(InWindow(OutputItemOf(Item::VoltageStart), 1.99));
    EXPECT_EQ(OutputWindowText(start, false), "0.175 ... 0.225 V");
    EXPECT_EQ(OutputWindowText(OutputItemOf(Item::VoltageStart), true), "1.9975 ... 2.0025 V");
    EXPECT_EQ(OutputItemOf(Item::VoltageEnd).title, IDS_CAL_VOLTAGE_END);
}

TEST(CalibrationArithmetic, QuartzAndSensorCurrent) {
    // One step per millihertz below 1952.5 Hz: 1950 gives 2500, and 1953.0001 gives -500.1,
    // rounded up to -499.
    EXPECT_EQ(QuartzValue(1950.0), 2500);
    EXPECT_EQ(QuartzValue(1953.0001), -499);
    EXPECT_EQ(QuartzValue(1952.5), 0);
    EXPECT_TRUE(QuartzInWindow(1940.0));
    EXPECT_FALSE(QuartzInWindow(1939.999));
    EXPECT_FALSE(QuartzInWindow(1965.001));
    EXPECT_EQ(QuartzWindowText(), "1940.000 ... 1965.000 Hz");

    std::array<int32_t, kSensorReadings> readings{};
    readings.fill(999);
    readings[0] = 1008; // sum 9999
    // The mean 999.9 is truncated, not rounded up.
    EXPECT_EQ(SensorCurrentValue(readings), 999);
    EXPECT_EQ(SensorItemOf(Item::SensorEnd).low, 800);
    EXPECT_EQ(SensorItemOf(Item::SensorStart).high, 100);
}

TEST(CalibrationArithmetic, OutputPointsAndValuesToWrite) {
    EXPECT_EQ(PointsFromValues(100, 3000).start, 680);
    EXPECT_EQ(PointsFromValues(100, 3000).end, 3000);
    // ZeroFromPoints steps back a quarter of the span past the start: 3000 - 2320 x 1.25 = 100.
    EXPECT_EQ(ZeroFromPoints({680, 3000}), 100);

    // 0.2 x 4001 is no whole step: shown as 801, which would give back 1, not 0.
    const CalibrationValues read{0, 4001, -120, 77, 45, 890};
    CalibrationSelection s = SelectionFromValues(read, false, 0);
    EXPECT_EQ(s.output.start, 801);
    EXPECT_EQ(ZeroFromPoints(s.output), 1);
    s.quartz = 2500;
    // Without outputRecalibrated the first two fields go back as read, and the fourth is written
    // as 0 whatever was read.
    EXPECT_EQ(ValuesToWrite(read, s), (std::array<int64_t, 6>{0, 4001, 2500, 0, 45, 890}));

    s.outputRecalibrated = true;
    s.output = {680, 3000};
    EXPECT_EQ(ValuesToWrite(read, s), (std::array<int64_t, 6>{100, 3000, 2500, 0, 45, 890}));
}

} // namespace
} // namespace q720
