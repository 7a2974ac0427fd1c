#pragma once

#include "comm/converter_range.h"
#include "string_ids.h"

#include <QString>
#include <array>
#include <cstdint>

// The arithmetic of the calibration: rounding, the items' windows and formulas, and how the
// six values of the instrument relate to the fields of the selection dialog.
namespace q720 {

using CalibrationValues = std::array<int32_t, 6>;

// Sent with '3' while the quartz frequency is measured.
inline constexpr int32_t kQuartzDriveValue = 2047;
inline constexpr int kSensorReadings = 10;
inline constexpr uint8_t kSensorCurrentChannel = 3;

// R(x): the integer part plus one whenever there is a fractional part, so the ceiling for
// positive x and R(-500.1) = -499. A result held as 477.00000000000006 stays 477: a binary
// real that is a whole number within rounding noise counts as whole. Beyond the range of the
// integer, or not a number, gives the largest integer, which no field takes.
int64_t RoundUp(double x);

enum class CalibrationItem {
    CurrentStart,
    CurrentEnd,
    VoltageStart,
    VoltageEnd,
    Quartz,
    SensorStart,
    SensorEnd,
};
inline constexpr int kCalibrationItems = 7;

// An item of the analog output: where the measured value must lie, and how it maps to steps.
struct OutputItem {
    StringId title; // caption; title + 1 and + 2 are the steps, + 3 the error message
    double windowLow;
    double windowHigh;
    double target;    // nominal output, A or V
    double divisor;   // measured voltage to output units
    double fullScale; // output at the end point, A or V
};

// Only for the four output items.
const OutputItem& OutputItemOf(CalibrationItem item);
bool IsOutputItem(CalibrationItem item);

// The steps that drive the nominal output, from the output's zero and full-scale steps.
int64_t NominalOutputValue(const OutputItem& item, int32_t zero, int32_t full);
// The steps for the measured value x.
int64_t OutputValueFromMeasured(const OutputItem& item, int32_t zero, int32_t full, double x);
bool InWindow(const OutputItem& item, double x);
// "%.4f ... %.4f V" on a voltage-output instrument, else "%.3f ... %.3f V".
QString OutputWindowText(const OutputItem& item, bool voltageOutput);

inline constexpr double kQuartzLow = 1940.0;
inline constexpr double kQuartzHigh = 1965.0;
bool QuartzInWindow(double hz);
int64_t QuartzValue(double hz);
QString QuartzWindowText();
// The instrument keeps the correction in four characters, so only part of the window gives a
// value it can take (about 1942.5 to 1953.5 Hz).
inline constexpr int64_t kQuartzValueMin = -999;
inline constexpr int64_t kQuartzValueMax = 9999;
bool QuartzValueFits(int64_t value);
// The measured frequencies whose correction fits, "%.3f ... %.3f Hz".
QString QuartzFittingText();

struct SensorItem {
    StringId title; // caption; title + 1 and + 2 the steps, + 3 the set value
    int32_t low;
    int32_t high;
};
const SensorItem& SensorItemOf(CalibrationItem item);

// The selection dialog shows the analog output by its start point (4 mA or 2 V) and end point
// (20 mA or 10 V); the instrument keeps the zero point (value 0) and the full-scale point
// (value 1). Start = R(zero + (full - zero) x 0.2), end = full.
struct OutputPoints {
    int32_t start = 0;
    int32_t end = 0;
};
OutputPoints PointsFromValues(int32_t zero, int32_t full);
// Value 0 from the two points: R(end - (end - start) x 1.25).
int64_t ZeroFromPoints(const OutputPoints& points);

// The selection dialog's values, as the calibration service hands them over and takes them back.
struct CalibrationSelection {
    bool voltageOutput = false;
    uint8_t module = 0;
    OutputPoints output;
    int32_t quartz = 0;
    int32_t sensorStart = 0;
    int32_t sensorEnd = 0;
    // Set when an output item ended with OK: only then are values 0 and 1 rebuilt.
    bool outputRecalibrated = false;
    bool changed = false;
};

CalibrationSelection SelectionFromValues(const CalibrationValues& values, bool voltageOutput,
                                         uint8_t module);
// The six values to write; value 0 may lie outside what its field takes, and is then refused
// when sent.
std::array<int64_t, 6> ValuesToWrite(const CalibrationValues& read,
                                     const CalibrationSelection& selection);

// The sensor current result of ten readings: their sum divided by ten, whole steps.
int32_t SensorCurrentValue(const std::array<int32_t, kSensorReadings>& readings);

} // namespace q720
