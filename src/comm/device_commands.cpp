#include "comm/device_commands.h"

#include "comm/device_rules.h"
#include "entry/formats.h"
#include "service/calibration_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace q720 {

namespace {

constexpr int kReal = 10;

// Whole tenths toward zero. Anything that is no number or far beyond the field becomes the
// largest integer, which the four-digit field refuses: it must never pass as a small value.
int64_t TruncatedTenths(double seconds) {
    const double tenths = std::trunc(seconds * 10.0);
    if (!std::isfinite(tenths) || std::fabs(tenths) > 1e12)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(tenths);
}

bool ValidLimit(int limit) {
    return limit >= 1 && limit <= 4;
}

} // namespace

bool CDeviceCommands::Simple(uint8_t module, char command, int expectedLength) {
    sendPayload_.Clear();
    return Execute(module, command, expectedLength);
}

bool CDeviceCommands::Long(uint8_t module, char command, uint32_t extraTime) {
    sendPayload_.Clear();
    SetExtraReadTime(extraTime);
    const bool ok = Execute(module, command, 0);
    SetExtraReadTime(0);
    return ok;
}

bool CDeviceCommands::ReadSystem(uint8_t module, CConfig& config) {
    if (!Simple(module, 'A', 2 * kReal + 4))
        return false;
    CAsciiBuffer& in = receivePayload_;
    config.SetIfChanged(config.minDisplayedActual, in.PopReal());
    config.SetIfChanged(config.displayMode, in.PopHexByte());
    config.SetIfChanged(config.fixTime, in.PopHexByte());
    config.SetIfChanged(config.machineFactor, in.PopReal());
    return true;
}

bool CDeviceCommands::WriteSystem(uint8_t module, const CConfig& config) {
    CAsciiBuffer& out = sendPayload_;
    out.Clear();
    out.AppendReal(config.machineFactor);
    out.AppendHexByte(config.fixTime);
    out.AppendHexByte(config.displayMode);
    out.AppendReal(config.minDisplayedActual);
    return Execute(module, 'B', 0);
}

bool CDeviceCommands::ReadSensor(uint8_t module, CConfig& config) {
    const bool withInput = SensorBlockCarriesInput(FirmwareVersion());
    if (!Simple(module, 'C', withInput ? 22 : 20))
        return false;
    CAsciiBuffer& in = receivePayload_;
    config.SetIfChanged(config.sensorInput, withInput ? in.PopHexByte() : uint8_t{0});
    config.SetIfChanged(config.sensorType, in.PopHexByte());
    config.SetIfChanged(config.alarmDefinition, in.PopHexByte());
    config.SetIfChanged(config.sensorCurrentMax, in.PopScaled(10));
    config.SetIfChanged(config.sensorCurrentMin, in.PopScaled(10));
    config.SetIfChanged(config.triggerLevel, in.PopScaled(100));
    config.SetIfChanged(config.sensorSupply, in.PopScaled(100));
    return true;
}

bool CDeviceCommands::WriteSensor(uint8_t module, const CConfig& config) {
    CAsciiBuffer& out = sendPayload_;
    out.Clear();
    out.AppendScaled(config.sensorSupply, 100);
    out.AppendScaled(config.triggerLevel, 100);
    out.AppendScaled(config.sensorCurrentMin, 10);
    out.AppendScaled(config.sensorCurrentMax, 10);
    out.AppendHexByte(config.alarmDefinition);
    out.AppendHexByte(config.sensorType);
    if (SensorBlockCarriesInput(FirmwareVersion()))
        out.AppendHexByte(config.sensorInput);
    return Execute(module, 'D', 0);
}

bool CDeviceCommands::ReadAnalogOutput(uint8_t module, CConfig& config) {
    if (!Simple(module, 'E', 2 * kReal + 2 + 4))
        return false;
    CAsciiBuffer& in = receivePayload_;
    config.SetIfChanged(config.outputTimeConstant, in.PopScaled(10));
    config.SetIfChanged(config.outputRange, in.PopHexByte());
    config.SetIfChanged(config.outputFull, in.PopReal());
    config.SetIfChanged(config.outputZero, in.PopReal());
    return true;
}

bool CDeviceCommands::WriteAnalogOutput(uint8_t module, const CConfig& config) {
    CAsciiBuffer& out = sendPayload_;
    out.Clear();
    out.AppendReal(config.outputZero);
    out.AppendReal(config.outputFull);
    out.AppendHexByte(config.outputRange);
    out.AppendInteger(TruncatedTenths(config.outputTimeConstant), 4);
    return Execute(module, 'F', 0);
}

bool CDeviceCommands::ReadLimit(uint8_t module, int limit, CConfig& config) {
    if (!ValidLimit(limit))
        return false;
    CAsciiBuffer& out = sendPayload_;
    out.Clear();
    out.AppendHexByte(static_cast<uint8_t>(limit));
    if (!Execute(module, 'G', 2 * kReal + 4))
        return false;
    CAsciiBuffer& in = receivePayload_;
    const int i = limit - 1;
    config.SetIfChanged(config.limitStatus[i], in.PopHexByte());
    config.SetIfChanged(config.limitMode[i], in.PopHexByte());
    config.SetIfChanged(config.limitHigh[i], in.PopReal());
    config.SetIfChanged(config.limitLow[i], in.PopReal());
    return true;
}

bool CDeviceCommands::WriteLimit(uint8_t module, int limit, const CConfig& config) {
    if (!ValidLimit(limit))
        return false;
    const int i = limit - 1;
    CAsciiBuffer& out = sendPayload_;
    out.Clear();
    out.AppendHexByte(static_cast<uint8_t>(limit));
    out.AppendReal(config.limitLow[i]);
    out.AppendReal(config.limitHigh[i]);
    out.AppendHexByte(config.limitMode[i]);
    out.AppendHexByte(config.limitStatus[i]);
    return Execute(module, 'H', 0);
}

bool CDeviceCommands::ReadRelayControl(uint8_t module, CConfig& config) {
    if (!Simple(module, 'I', 9 * 2 + 4))
        return false;
    CAsciiBuffer& in = receivePayload_;
    config.SetIfChanged(config.delayTime, in.PopInteger(4));
    for (uint8_t* field : {&config.actuatorSelection, &config.relay4B, &config.relay4A,
                           &config.relay3B, &config.relay3A, &config.acknowledgeB,
                           &config.acknowledgeA, &config.relayB, &config.relayA})
        config.SetIfChanged(*field, in.PopHexByte());
    return true;
}

bool CDeviceCommands::WriteRelayControl(uint8_t module, const CConfig& config) {
    CAsciiBuffer& out = sendPayload_;
    out.Clear();
    for (uint8_t field :
         {config.relayA, config.relayB, config.acknowledgeA, config.acknowledgeB, config.relay3A,
          config.relay3B, config.relay4A, config.relay4B, config.actuatorSelection})
        out.AppendHexByte(field);
    out.AppendInteger(config.delayTime, 4);
    return Execute(module, 'J', 0);
}

bool CDeviceCommands::ReadConfigurationName(uint8_t module, CConfig& config) {
    if (!Simple(module, 'K', 8))
        return false;
    config.SetIfChanged(config.configName, receivePayload_.PopText(8));
    return true;
}

bool CDeviceCommands::WriteConfigurationName(uint8_t module, const CConfig& config) {
    sendPayload_.Clear();
    sendPayload_.AppendText(config.configName, 8);
    return Execute(module, 'L', 0);
}

bool CDeviceCommands::SaveToEeprom(uint8_t module) {
    return Long(module, '@', kEepromTime);
}

bool CDeviceCommands::ReadModelCode(uint8_t module, QByteArray& modelCode) {
    if (!Simple(module, '<', 4))
        return false;
    modelCode = receivePayload_.PopText(4);
    return true;
}

bool CDeviceCommands::ReadFirmwareVersion(uint8_t module, double& version) {
    if (!Simple(module, '=', 4))
        return false;
    version = TextToReal(receivePayload_.PopText(4));
    SetFirmwareVersion(version);
    return true;
}

bool CDeviceCommands::ReadSerialNumber(uint8_t module, int32_t& serialNumber) {
    if (!Simple(module, ':', 8))
        return false;
    serialNumber = receivePayload_.PopInteger(8);
    return true;
}

bool CDeviceCommands::ReadCalibrationDate(uint8_t module, QByteArray& date) {
    if (!Simple(module, '8', 6))
        return false;
    CAsciiBuffer& in = receivePayload_;
    const QByteArray year = in.PopText(2);
    const QByteArray month = in.PopText(2);
    const QByteArray day = in.PopText(2);
    date = day + "." + month + ".20" + year;
    return true;
}

bool CDeviceCommands::ReadStatusBytes(uint8_t module, std::array<uint8_t, 4>& statusBytes) {
    if (!Simple(module, '>', 8))
        return false;
    for (uint8_t& byte : statusBytes) // status byte 1 is the last on the wire
        byte = receivePayload_.PopHexByte();
    return true;
}

bool CDeviceCommands::ReadMeasureValues(uint8_t module, MeasureValues& values) {
    if (!Simple(module, '?', kReal + 6 + 2))
        return false;
    CAsciiBuffer& in = receivePayload_;
    values.relayBits = in.PopHexByte();
    values.analogOutputPercent = TextToReal(in.PopText(6));
    values.actualValue = in.PopReal();
    return true;
}

bool CDeviceCommands::EnterServiceMode(uint8_t module) {
    sendPayload_.Clear();
    sendPayload_.AppendText(kServiceAccessCode, 6);
    return Execute(module, '(', 0);
}

bool CDeviceCommands::WriteSerialNumber(uint8_t module, int32_t serialNumber) {
    sendPayload_.Clear();
    sendPayload_.AppendInteger(serialNumber, 8);
    return Execute(module, ';', 0);
}

bool CDeviceCommands::StoreServiceData(uint8_t module) {
    return Simple(module, '*', 0);
}

bool CDeviceCommands::LeaveServiceMode(uint8_t module) {
    return Long(module, ')', kLeaveServiceTime);
}

bool CDeviceCommands::ReadCalibrationValues(uint8_t module, std::array<int32_t, 6>& values) {
    if (!Simple(module, '6', 6 * 4))
        return false;
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        *it = receivePayload_.PopInteger(4);
    return true;
}

bool CDeviceCommands::WriteCalibrationValues(uint8_t module, const std::array<int32_t, 6>& values) {
    std::array<int64_t, 6> wide{};
    std::copy(values.begin(), values.end(), wide.begin());
    return WriteCalibrationValues(module, wide);
}

bool CDeviceCommands::WriteCalibrationValues(uint8_t module, const std::array<int64_t, 6>& values) {
    sendPayload_.Clear();
    for (int64_t value : values)
        sendPayload_.AppendInteger(value, 4);
    return Execute(module, '7', 0);
}

bool CDeviceCommands::WriteCalibrationDate(uint8_t module, const QDate& today, QByteArray& sent) {
    const QByteArray date = FormatC("%02d%02d%02d", today.day(), today.month(), today.year() % 100);
    sendPayload_.Clear();
    sendPayload_.AppendText(date, 6);
    if (!Execute(module, '9', 0))
        return false;
    sent = date;
    return true;
}

bool CDeviceCommands::ReadCalibrationMeasurement(uint8_t module, uint8_t channel, int32_t& value) {
    sendPayload_.Clear();
    sendPayload_.AppendHexByte(channel);
    if (!Execute(module, '0', 4))
        return false;
    value = receivePayload_.PopInteger(4);
    return true;
}

bool CDeviceCommands::WriteCalibrationValue(uint8_t module, int64_t value) {
    sendPayload_.Clear();
    sendPayload_.AppendInteger(value, 4, kConverterMin, kConverterMax);
    return Execute(module, '3', 0);
}

} // namespace q720
