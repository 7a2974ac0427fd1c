/*
 * Turns each instrument command into one transaction through the inherited Execute. The request
 * fields go into sendPayload_, Execute sends them with the command character and waits for an
 * answer of the expected length, and the answer's fields are popped from receivePayload_.
 * Parameter groups go through ReadBlock and WriteBlock, which take their layout from a WireBlock
 * and from the firmware version kept by ReadFirmwareVersion. That version must therefore be read
 * before any block whose length depends on it. Long commands widen the receive window for their
 * own transaction only.
 */
#include "comm/device_commands.h"

#include "comm/converter_range.h"
#include "comm/wire_blocks.h"
#include "entry/formats.h"

#include <algorithm>

namespace q720 {

namespace {

// Characters of a real number in an answer. ReadMeasureValues adds it to the 6 characters of the
// percent text and the 2 of the relay hex byte, 18 in all.
constexpr int kReal = 10;

// Limits are numbered 1 to 4; any other number is refused before anything is sent.
bool ValidLimit(int limit) {
    return limit >= 1 && limit <= 4;
}

} // namespace

bool CDeviceCommands::Simple(uint8_t module, char command, int expectedLength) {
    // Cleared so that no field of the previous command goes out with this one.
    sendPayload_.Clear();
    return Execute(module, command, expectedLength);
}

bool CDeviceCommands::Long(uint8_t module, char command, uint32_t extraTime) {
    sendPayload_.Clear();
    // The extra time is reset after the transaction whatever its result, so the next command waits
    // only its normal window.
    SetExtraReadTime(extraTime);
    const bool ok = Execute(module, command, 0);
    SetExtraReadTime(0);
    return ok;
}

bool CDeviceCommands::ReadBlock(uint8_t module, const WireBlock& block, int element,
                                CConfig& config) {
    // Taken before the transaction, because the firmware decides the expected answer length and
    // how the fields are popped.
    const double firmware = FirmwareVersion();
    sendPayload_.Clear();
    // Numbered blocks carry the one-based element as a hex byte; for example, limit 2 is element 1
    // and goes out as 2.
    if (block.numbered)
        sendPayload_.AppendHexByte(static_cast<uint8_t>(element + 1));
    if (!Execute(module, block.readCommand, BlockLength(block, firmware)))
        return false;
    // Reached only on success, so a failed read leaves config untouched.
    PopBlock(receivePayload_, block, element, config, firmware);
    return true;
}

bool CDeviceCommands::WriteBlock(uint8_t module, const WireBlock& block, int element,
                                 const CConfig& config) {
    sendPayload_.Clear();
    if (block.numbered)
        sendPayload_.AppendHexByte(static_cast<uint8_t>(element + 1));
    AppendBlock(sendPayload_, block, element, config, FirmwareVersion());
    return Execute(module, block.writeCommand, 0);
}

bool CDeviceCommands::ReadSystem(uint8_t module, CConfig& config) {
    return ReadBlock(module, kSystemBlock, 0, config);
}

bool CDeviceCommands::WriteSystem(uint8_t module, const CConfig& config) {
    return WriteBlock(module, kSystemBlock, 0, config);
}

bool CDeviceCommands::ReadSensor(uint8_t module, CConfig& config) {
    return ReadBlock(module, kSensorBlock, 0, config);
}

bool CDeviceCommands::WriteSensor(uint8_t module, const CConfig& config) {
    return WriteBlock(module, kSensorBlock, 0, config);
}

bool CDeviceCommands::ReadAnalogOutput(uint8_t module, CConfig& config) {
    return ReadBlock(module, kAnalogOutputBlock, 0, config);
}

bool CDeviceCommands::WriteAnalogOutput(uint8_t module, const CConfig& config) {
    return WriteBlock(module, kAnalogOutputBlock, 0, config);
}

bool CDeviceCommands::ReadLimit(uint8_t module, int limit, CConfig& config) {
    return ValidLimit(limit) && ReadBlock(module, kLimitBlock, limit - 1, config);
}

bool CDeviceCommands::WriteLimit(uint8_t module, int limit, const CConfig& config) {
    return ValidLimit(limit) && WriteBlock(module, kLimitBlock, limit - 1, config);
}

bool CDeviceCommands::ReadRelayControl(uint8_t module, CConfig& config) {
    return ReadBlock(module, kRelayControlBlock, 0, config);
}

bool CDeviceCommands::WriteRelayControl(uint8_t module, const CConfig& config) {
    return WriteBlock(module, kRelayControlBlock, 0, config);
}

bool CDeviceCommands::ReadConfigurationName(uint8_t module, CConfig& config) {
    return ReadBlock(module, kConfigurationNameBlock, 0, config);
}

bool CDeviceCommands::WriteConfigurationName(uint8_t module, const CConfig& config) {
    return WriteBlock(module, kConfigurationNameBlock, 0, config);
}

bool CDeviceCommands::SaveToEeprom(uint8_t module) {
    // The EEPROM store answers only after kEepromTime of extra read time.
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
    // Popped as year, month and day but joined day first, so fields 06, 03 and 15 give 15.03.2006.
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
    // The access code fills the six-character request field; the answer carries no fields.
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
    // The reverse fill gives element 0 the value popped last, which the header names the first on
    // the wire.
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        *it = receivePayload_.PopInteger(4);
    return true;
}

bool CDeviceCommands::WriteCalibrationValues(uint8_t module, const std::array<int32_t, 6>& values) {
    // Widened so that both overloads share the 64-bit encoder and its four-character check.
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
    // Day, month and two-digit year: 15 March 2006 gives 150306, with year() % 100 keeping 2006 as
    // 06.
    const QByteArray date = FormatC("%02d%02d%02d", today.day(), today.month(), today.year() % 100);
    sendPayload_.Clear();
    sendPayload_.AppendText(date, 6);
    if (!Execute(module, '9', 0))
        return false;
    // Set only after the device accepted the date, so a failure hands nothing back.
    sent = date;
    return true;
}

bool CDeviceCommands::ReadCalibrationMeasurement(uint8_t module, uint8_t channel, int32_t& value) {
    sendPayload_.Clear();
    // The channel goes out as one hex byte; the answer is a four-character integer.
    sendPayload_.AppendHexByte(channel);
    if (!Execute(module, '0', 4))
        return false;
    value = receivePayload_.PopInteger(4);
    return true;
}

bool CDeviceCommands::WriteCalibrationValue(uint8_t module, int64_t value) {
    sendPayload_.Clear();
    // The bounds are the converter's steps, so 4095 is the highest drive and 4096 is refused.
    sendPayload_.AppendInteger(value, 4, kConverterMin, kConverterMax);
    return Execute(module, '3', 0);
}

} // namespace q720
