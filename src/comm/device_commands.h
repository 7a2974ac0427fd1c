#pragma once

#include "comm/serial_protocol.h"
#include "model/config.h"

#include <QByteArray>
#include <QDate>
#include <array>

namespace q720 {

struct WireBlock;

struct MeasureValues {
    double actualValue = 0.0;
    double analogOutputPercent = 0.0;
    uint8_t relayBits = 0;
};

// One method per command of the instrument. Each returns true when the transaction succeeded
// and the answer was decoded; on false nothing has been stored. The parameter reads store into
// the given parameter set through SetIfChanged, so its change flags tell whether the instrument
// held anything else.
class CDeviceCommands : public CSerialProtocol {
public:
    static constexpr char kServiceAccessCode[] = "803514";
    static constexpr uint32_t kEepromTime = 4000;
    static constexpr uint32_t kLeaveServiceTime = 2000;

    using CSerialProtocol::CSerialProtocol;

    // Parameter groups. A limit is numbered 1 to 4 (element n - 1 of the arrays); the
    // parameter procedures transfer limits 1 and 2 only.
    bool ReadSystem(uint8_t module, CConfig& config);
    bool WriteSystem(uint8_t module, const CConfig& config);
    bool ReadSensor(uint8_t module, CConfig& config);
    bool WriteSensor(uint8_t module, const CConfig& config);
    bool ReadAnalogOutput(uint8_t module, CConfig& config);
    bool WriteAnalogOutput(uint8_t module, const CConfig& config);
    bool ReadLimit(uint8_t module, int limit, CConfig& config);
    bool WriteLimit(uint8_t module, int limit, const CConfig& config);
    bool ReadRelayControl(uint8_t module, CConfig& config);
    bool WriteRelayControl(uint8_t module, const CConfig& config);
    bool ReadConfigurationName(uint8_t module, CConfig& config);
    bool WriteConfigurationName(uint8_t module, const CConfig& config);
    bool SaveToEeprom(uint8_t module);

    // Identity and measure data.
    bool ReadModelCode(uint8_t module, QByteArray& modelCode);
    // Also keeps the version as this object's firmware version.
    bool ReadFirmwareVersion(uint8_t module, double& version);
    bool ReadSerialNumber(uint8_t module, int32_t& serialNumber);
    // "day.month.20year", e.g. 15.03.2006.
    bool ReadCalibrationDate(uint8_t module, QByteArray& date);
    // Element 0 is status byte 1.
    bool ReadStatusBytes(uint8_t module, std::array<uint8_t, 4>& statusBytes);
    bool ReadMeasureValues(uint8_t module, MeasureValues& values);

    // Service.
    bool EnterServiceMode(uint8_t module);
    bool WriteSerialNumber(uint8_t module, int32_t serialNumber);
    bool StoreServiceData(uint8_t module);
    bool LeaveServiceMode(uint8_t module);
    // Element 0 is the first value on the wire.
    bool ReadCalibrationValues(uint8_t module, std::array<int32_t, 6>& values);
    bool WriteCalibrationValues(uint8_t module, const std::array<int32_t, 6>& values);
    // Values that do not fit their four characters are refused, and nothing is sent.
    bool WriteCalibrationValues(uint8_t module, const std::array<int64_t, 6>& values);
    // Sends `today` as "ddmmyy" and hands that text back in `sent`.
    bool WriteCalibrationDate(uint8_t module, const QDate& today, QByteArray& sent);
    bool ReadCalibrationMeasurement(uint8_t module, uint8_t channel, int32_t& value);
    // Drives the analog output with converter steps; refused outside 0 to 4095.
    bool WriteCalibrationValue(uint8_t module, int64_t value);

private:
    // A parameter block, at `element` of the four-element members.
    bool ReadBlock(uint8_t module, const WireBlock& block, int element, CConfig& config);
    bool WriteBlock(uint8_t module, const WireBlock& block, int element, const CConfig& config);
    // A command without request fields.
    bool Simple(uint8_t module, char command, int expectedLength);
    // A command whose answer needs extra time in the device.
    bool Long(uint8_t module, char command, uint32_t extraTime);
};

} // namespace q720
