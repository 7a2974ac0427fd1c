#pragma once

#include "model/device_info.h"

#include <QString>
#include <array>
#include <cstdint>

// The texts of the measure data view, computed from the device record's measure data. The view,
// q720ctl measure and its JSON and CSV output all read them from here.
namespace q720 {

enum class MeasureField : uint8_t {
    ActualValue,
    AnalogOutputValue,
    Relay1,
    Relay2,
    Relay3,
    Relay4,
    GlobalAlarm,
    SystemAlarm,
    SensorCurrent,
    SensorVoltage,
    Limit1,
    Limit2,
    Limit3,
    Limit4,
    Window,
    BinaryInputB1,
    BinaryInputB2,
    SwitchAB,
};
inline constexpr int kMeasureFieldCount = 18;

// The context the desktop program translates the labels in; q720ctl prints them as they stand.
inline constexpr char kMeasureFieldContext[] = "MeasureFields";

struct MeasureFieldInfo {
    MeasureField field;
    const char* key;   // JSON key and CSV column
    const char* label; // the view's label, English; translated in kMeasureFieldContext
    int controlId;     // the view's read-only edit
    bool shown;        // the view creates the others hidden and never shows them
};

// In the order of MeasureField.
const std::array<MeasureFieldInfo, kMeasureFieldCount>& MeasureFieldTable();
const MeasureFieldInfo& MeasureFieldOf(MeasureField field);

using MeasureTexts = std::array<QString, kMeasureFieldCount>;

// Hint 1: every text from the record. Status bits are active low; while Global Alarm is present
// or the actual value is below the instrument's minimal displayed value, both values read "0".
MeasureTexts ComputeMeasureTexts(const CDeviceInfo& device);

inline const QString& TextOf(const MeasureTexts& texts, MeasureField field) {
    return texts[static_cast<size_t>(field)];
}

} // namespace q720
