/*
 * Turns the instrument's status bytes and measured values into the measure view's texts, one per
 * MeasureField, and holds the fixed table describing each field. ComputeMeasureTexts fills every
 * entry of the result. MeasureFieldOf finds a field's row by its enum value.
 */
#include "entry/measure_texts.h"

#include "entry/formats.h"
#include "model/string_table.h"

namespace q720 {

namespace {

using F = MeasureField;

// MeasureFieldOf indexes this table by the enum's value, so the rows must stay in exactly
// MeasureField's order. A row out of place would hand another field's key, label and control.
const std::array<MeasureFieldInfo, kMeasureFieldCount> kFields{{
    {F::ActualValue, "actualValue", QT_TRANSLATE_NOOP("MeasureFields", "Actual Value"), 689, true},
    {F::AnalogOutputValue, "analogOutputValue",
     QT_TRANSLATE_NOOP("MeasureFields", "Analog Output Value"), 690, true},
    {F::Relay1, "relay1", QT_TRANSLATE_NOOP("MeasureFields", "Relay 1"), 691, true},
    {F::Relay2, "relay2", QT_TRANSLATE_NOOP("MeasureFields", "Relay 2"), 692, false},
    {F::Relay3, "relay3", QT_TRANSLATE_NOOP("MeasureFields", "Relay 3"), 693, false},
    {F::Relay4, "relay4", QT_TRANSLATE_NOOP("MeasureFields", "Relay 4"), 694, false},
    {F::GlobalAlarm, "globalAlarm", QT_TRANSLATE_NOOP("MeasureFields", "Global Alarm"), 695, true},
    {F::SystemAlarm, "systemAlarm", QT_TRANSLATE_NOOP("MeasureFields", "System Alarm"), 696, true},
    {F::SensorCurrent, "sensorCurrent", QT_TRANSLATE_NOOP("MeasureFields", "Sensor Current"), 698,
     true},
    {F::SensorVoltage, "sensorVoltage", QT_TRANSLATE_NOOP("MeasureFields", "Sensor Voltage"), 697,
     false},
    {F::Limit1, "limit1", QT_TRANSLATE_NOOP("MeasureFields", "Limit 1"), 699, true},
    {F::Limit2, "limit2", QT_TRANSLATE_NOOP("MeasureFields", "Limit 2"), 700, true},
    {F::Limit3, "limit3", QT_TRANSLATE_NOOP("MeasureFields", "Limit 3"), 701, false},
    {F::Limit4, "limit4", QT_TRANSLATE_NOOP("MeasureFields", "Limit 4"), 702, false},
    {F::Window, "window", QT_TRANSLATE_NOOP("MeasureFields", "Window"), 703, true},
    {F::BinaryInputB1, "binaryInputB1", QT_TRANSLATE_NOOP("MeasureFields", "Binary Input B1"), 685,
     true},
    {F::BinaryInputB2, "binaryInputB2", QT_TRANSLATE_NOOP("MeasureFields", "Binary Input B2"), 686,
     false},
    {F::SwitchAB, "switchAB", QT_TRANSLATE_NOOP("MeasureFields", "Switch A/B"), 687, true},
}};

QString StateText(bool active) {
    return LoadText(active ? IDS_ACTIVE : IDS_INACTIVE);
}

} // namespace

const std::array<MeasureFieldInfo, kMeasureFieldCount>& MeasureFieldTable() {
    return kFields;
}

const MeasureFieldInfo& MeasureFieldOf(MeasureField field) {
    return kFields[static_cast<size_t>(field)];
}

MeasureTexts ComputeMeasureTexts(const CDeviceInfo& device) {
    // Each status byte is inverted once here, so a set bit means active from then on. relayBits is
    // tested as it stands.
    const auto s1 = static_cast<uint8_t>(~device.statusBytes[0]);
    const auto s2 = static_cast<uint8_t>(~device.statusBytes[1]);
    const auto s3 = static_cast<uint8_t>(~device.statusBytes[2]);
    MeasureTexts texts;
    auto set = [&texts](F field, bool active) {
        texts[static_cast<size_t>(field)] = StateText(active);
    };
    // This relies on Relay1 to Relay4 being consecutive in the enum: for k from 0 to 3, bit k goes
    // to Relay1 + k.
    for (int k = 0; k < 4; ++k)
        set(static_cast<F>(static_cast<int>(F::Relay1) + k), TestBit(device.relayBits, k));
    // Global Alarm is kept for the value texts below. After inversion, System Alarm is active when
    // any of bits 3 to 7 of the first byte or bits 0 to 3 of the second is set.
    const bool globalAlarm = TestBit(s1, 0);
    set(F::GlobalAlarm, globalAlarm);
    set(F::SensorCurrent, TestBit(s1, 1));
    set(F::SensorVoltage, TestBit(s1, 2));
    set(F::SystemAlarm, (s1 & 0xF8) != 0 || (s2 & 0x0F) != 0);
    set(F::Limit1, TestBit(s2, 5));
    set(F::Limit2, TestBit(s2, 6));
    set(F::Limit3, TestBit(s2, 7));
    set(F::Limit4, TestBit(s3, 0));
    set(F::Window, TestBit(s3, 1));
    set(F::BinaryInputB1, TestBit(s3, 2));
    set(F::BinaryInputB2, TestBit(s3, 3));
    set(F::SwitchAB, TestBit(s3, 4));

    QString& actual = texts[static_cast<size_t>(F::ActualValue)];
    QString& output = texts[static_cast<size_t>(F::AnalogOutputValue)];
    // Both value texts read "0" together. With minDisplayedValue 2.0 and actualValue 1.5, the view
    // shows 0 and 0 whatever the output percent.
    if (globalAlarm || device.minDisplayedValue > device.actualValue) {
        actual = output = QStringLiteral("0");
    } else {
        actual = FormatReal(device.actualValue);
        // The output percent is shown with two decimals, so 42.5 reads "42.50".
        output = QString::fromLatin1(FormatC("%-.2f", device.analogOutputPercent));
    }
    return texts;
}

} // namespace q720
