/*
 * Holds the calibration's numeric rules as plain functions: the rounding R, the fixed tables of
 * output and sensor items, the quartz correction, and the conversion between the instrument's six
 * stored values and the selection dialog's points. The service reads the values and turns them
 * into a selection with SelectionFromValues. The dialogs then change it with the per-item
 * formulas, and ValuesToWrite turns it back into values.
 */
#include "service/calibration_math.h"

#include "entry/formats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace q720 {

namespace {

// Far beyond any field, yet exact in a double; the snap below is relative to the magnitude.
constexpr double kIntegerRange = 1e15;
// The tolerance is relative: at 477, a difference of up to about 4.8e-7 still counts as whole.
constexpr double kWholeTolerance = 1e-9;

constexpr OutputItem kOutputItems[] = {
    {IDS_CAL_CURRENT_START, 0.175, 0.225, 0.004, 50.0, 0.02},
    {IDS_CAL_CURRENT_END, 0.975, 1.025, 0.02, 50.0, 0.02},
    {IDS_CAL_VOLTAGE_START, 1.9975, 2.0025, 2.0, 1.0, 10.0},
    {IDS_CAL_VOLTAGE_END, 9.9975, 10.0025, 10.0, 1.0, 10.0},
};

constexpr SensorItem kSensorStart{IDS_CAL_SENSOR_START, 0, 100};
constexpr SensorItem kSensorEnd{IDS_CAL_SENSOR_END, 800, 1000};

// Pins a 64-bit result into the int32 range instead of letting it wrap.
int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

int64_t RoundUp(double x) {
    if (!std::isfinite(x) || std::fabs(x) > kIntegerRange)
        return std::numeric_limits<int64_t>::max();
    const double nearest = std::round(x);
    // Example: 477.00000000000006 lies within 1e-9 x 477 of 477 and returns 477. 2.3 does not, so
    // it returns trunc 2 plus one, which is 3.
    if (std::fabs(x - nearest) <= kWholeTolerance * std::max(1.0, std::fabs(x)))
        return static_cast<int64_t>(nearest);
    const double whole = std::trunc(x);
    return static_cast<int64_t>(whole) + 1;
}

bool IsOutputItem(CalibrationItem item) {
    return item <= CalibrationItem::VoltageEnd;
}

const OutputItem& OutputItemOf(CalibrationItem item) {
    // A non-output item falls back to the first entry, the current start.
    return kOutputItems[IsOutputItem(item) ? static_cast<int>(item) : 0];
}

int64_t NominalOutputValue(const OutputItem& item, int32_t zero, int32_t full) {
    // CurrentStart with zero 0 and full 4000: 4000 x 0.004 / 0.02 = 800.
    return RoundUp(zero + double(full - zero) * item.target / item.fullScale);
}

int64_t OutputValueFromMeasured(const OutputItem& item, int32_t zero, int32_t full, double x) {
    // The measured voltage is first divided into output units: 0.2 V / 50 = 0.004. Dividing by
    // 0.02 then gives 0.2 of the span, which is 800 steps for zero 0 and full 4000.
    return RoundUp(zero + double(full - zero) * (x / item.divisor) / item.fullScale);
}

bool InWindow(const OutputItem& item, double x) {
    return x >= item.windowLow && x <= item.windowHigh;
}

QString OutputWindowText(const OutputItem& item, bool voltageOutput) {
    return QString::fromLatin1(voltageOutput
                                   ? FormatC("%.4f ... %.4f V", item.windowLow, item.windowHigh)
                                   : FormatC("%.3f ... %.3f V", item.windowLow, item.windowHigh));
}

bool QuartzInWindow(double hz) {
    return hz >= kQuartzLow && hz <= kQuartzHigh;
}

int64_t QuartzValue(double hz) {
    // The window's centre, 1952.5 Hz, gives zero, and each thousandth of a hertz below it adds
    // one, so 1950 Hz gives 2500.
    return RoundUp((kQuartzLow + (kQuartzHigh - kQuartzLow) * 0.5 - hz) * 1000.0);
}

QString QuartzWindowText() {
    return QString::fromLatin1(FormatC("%.3f ... %.3f Hz", kQuartzLow, kQuartzHigh));
}

bool QuartzValueFits(int64_t value) {
    return value >= kQuartzValueMin && value <= kQuartzValueMax;
}

QString QuartzFittingText() {
    // R rounds up, so the lowest frequency gives exactly the largest value and the highest one
    // stays a thousandth below the frequency that would give one less than the smallest.
    const double centre = kQuartzLow + (kQuartzHigh - kQuartzLow) * 0.5;
    const double low = centre - double(kQuartzValueMax) / 1000.0;
    const double high = centre - double(kQuartzValueMin - 1) / 1000.0 - 0.001;
    return QString::fromLatin1(FormatC("%.3f ... %.3f Hz", low, high));
}

const SensorItem& SensorItemOf(CalibrationItem item) {
    return item == CalibrationItem::SensorEnd ? kSensorEnd : kSensorStart;
}

OutputPoints PointsFromValues(int32_t zero, int32_t full) {
    // Zero 100, full 4100: start is R(100 + 800) = 900, and end is 4100.
    return {Clamped(RoundUp(zero + double(full - zero) * 0.2)), full};
}

int64_t ZeroFromPoints(const OutputPoints& points) {
    // This inverts the start formula: R(4100 - 3200 x 1.25) = 100 gives back the zero from the
    // example above.
    return RoundUp(points.end - double(points.end - points.start) * 1.25);
}

CalibrationSelection SelectionFromValues(const CalibrationValues& values, bool voltageOutput,
                                         uint8_t module) {
    CalibrationSelection s;
    s.voltageOutput = voltageOutput;
    s.module = module;
    s.output = PointsFromValues(values[0], values[1]);
    s.quartz = values[2];
    s.sensorStart = values[4];
    s.sensorEnd = values[5];
    return s;
}

std::array<int64_t, 6> ValuesToWrite(const CalibrationValues& read,
                                     const CalibrationSelection& selection) {
    // Points shown with R can't always give back the values they came from: an output nobody
    // recalibrated keeps its values exactly.
    const bool rebuild = selection.outputRecalibrated;
    return {rebuild ? ZeroFromPoints(selection.output) : read[0],
            rebuild ? selection.output.end : read[1],
            selection.quartz,
            0,
            selection.sensorStart,
            selection.sensorEnd};
}

int32_t SensorCurrentValue(const std::array<int32_t, kSensorReadings>& readings) {
    int64_t sum = 0;
    for (int32_t reading : readings)
        sum += reading;
    // Integer division truncates toward zero, so readings summing to 1005 give 100.
    return Clamped(sum / kSensorReadings);
}

} // namespace q720
