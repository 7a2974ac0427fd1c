#pragma once

#include "model/config.h"
#include "sim/request_parser.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace q720::sim {

enum class FaultKind {
    NoAnswer,          // the request is swallowed, nothing is sent back
    Nak,               // a single NAK byte (0x15) instead of a response
    WrongChecksum,     // response with a wrong checksum
    LowercaseChecksum, // response whose checksum hex digits are lower case (no effect on a
                       // checksum made of two decimal digits)
    WrongEcho,         // response echoing another command character (`value`, else the next one)
    Unintelligible,    // response whose first byte is neither STX nor NAK
    CutShort,          // only the first `value` bytes of the response (default: half)
    DeviceError,       // valid response frame whose status field is `value` (1..255)
    Delay,             // the response starts `value` ms later than usual
    Garbage,           // `value` random bytes before the (valid) response (default 4)
};

// Applies to the next `count` requests with a correct checksum that carry `command`. The request
// is carried out, except under NoAnswer, Nak and DeviceError. Several faults on one request
// combine: status and echo first, then the bytes of the frame, then the delay.
struct Fault {
    FaultKind kind;
    char command = 0; // the command character it applies to; 0 = every command
    int count = 1;    // number of requests it applies to (-1 = for ever)
    int value = 0;    // see FaultKind
    int skip = 0;     // matching requests answered normally before it applies
};

struct Reply {
    QByteArray bytes;     // what the instrument puts on the line (may be empty)
    uint32_t delayMs = 0; // time between the end of the request and the first reply byte
};

// Status codes of refused requests. The PC shows any of them as a device error.
enum DeviceStatus : uint8_t {
    kStatusOk = 0x00,
    kStatusUnknownCommand = 0x01,
    kStatusBadField = 0x02,     // a field with characters its encoding never has
    kStatusOutOfRange = 0x03,   // limit number, channel or converter value the instrument lacks
    kStatusNotInService = 0x04, // service command outside service mode
    kStatusWrongCode = 0x05,    // wrong service access code
};

struct DeviceSettings {
    QByteArray modelCode = "720I"; // "720I", "720U" or anything else
    QByteArray firmware = "1.24";  // 4 characters as command '=' answers them
    int32_t serialNumber = 12345678;
    QByteArray calibrationDate = "150306"; // day, month, two-digit year
    int address = 0;                       // module address the instrument answers to
    // Status bytes 1 to 4, active low. Unset: no condition present, and bit 7 of status byte 2
    // tells the output type (set: current output, clear: voltage output for "720U").
    std::optional<std::array<uint8_t, 4>> statusBytes;
    // The values the instrument left the factory with; they also describe its hardware: the
    // output gives 0 at converter value 0 and full scale at value 1, the quartz runs at
    // 1952.5 Hz - value 2 / 1000, and the sensor input reads value 4 at 0.5 mA and value 5 at
    // 27 mA. A calibration walked through on it so gives back these values.
    std::array<int32_t, 6> calibrationValues{410, 4000, -120, 0, 45, 890};
    CConfig parameters;            // parameter memory and EEPROM at power-up
    double sensorCurrentMa = 27.0; // what a calibrator feeds into the sensor current input
    // The measured speed swings as base + swing x sin(2 pi t / period), times machineFactor.
    double speedBase = 400.0;
    double speedSwing = 200.0;
    uint32_t speedPeriodMs = 20000;
    // Pinned measure values. Unset ones follow the speed: the output and the relays follow the
    // actual value, pinned or not.
    std::optional<double> fixedActual;
    std::optional<double> fixedOutputPercent;
    std::optional<uint8_t> fixedRelayBits;
    // Processing times before the first reply byte.
    uint32_t responseDelayMs = 5;
    uint32_t eepromDelayMs = 400;       // '@'
    uint32_t leaveServiceDelayMs = 300; // ')'
    uint32_t randomSeed = 1;            // garbage bytes
};

// What the service commands change: working values, kept by '*' and dropped by ')' otherwise.
struct ServiceData {
    int32_t serialNumber = 0;
    std::array<int32_t, 6> calibrationValues{};
    QByteArray calibrationDate;
};

struct MeasureValues {
    double actualValue = 0.0;
    double analogOutputPercent = 0.0;
    uint8_t relayBits = 0;
};

// The Q720 as seen from its RS-232 connector: frames in, frames out. Not thread-safe.
class Q720Device {
public:
    explicit Q720Device(DeviceSettings settings = {});

    // Feeds one byte received from the PC at time nowMs; returns a reply once a complete request
    // frame addressed to it has arrived (garbage before EOT is skipped; a request with a bad
    // checksum is answered with NAK).
    std::optional<Reply> Receive(uint8_t byte, uint32_t nowMs);

    void AddFault(const Fault& fault);
    void ClearFaults() { faults_.clear(); }
    int PendingFaults() const { return static_cast<int>(faults_.size()); }

    CConfig& Parameters() { return parameters_; }     // working parameter memory
    const CConfig& Eeprom() const { return eeprom_; } // what '@' stored last
    const DeviceSettings& Settings() const { return settings_; }
    int RequestCount() const { return requestCount_; } // complete requests seen, any checksum
    int EepromStoreCount() const { return eepromStores_; }
    // The last complete request frame addressed to this instrument, EOT to checksum.
    const QByteArray& LastRequest() const { return lastRequest_; }

    bool InServiceMode() const { return serviceMode_; }
    const ServiceData& Service() const { return service_; }             // working values
    const ServiceData& StoredService() const { return storedService_; } // what '*' kept
    // The converter value that '3' drives the analog output with, while in service mode.
    std::optional<int32_t> OutputOverride() const { return outputOverride_; }
    // What a meter at the output reads while '3' drives it: amperes for a current output, volts
    // for a voltage output.
    std::optional<double> OutputLevel() const;
    bool HasCurrentOutput() const;
    // The PWM frequency at X6-6, in Hz.
    double QuartzFrequency() const;
    // The raw reading of the sensor current input (channel 3) at the calibrator's current.
    int32_t SensorCurrentReading() const;
    // Called whenever '3' drives the output and when ')' ends that (on the serving thread).
    void SetOutputObserver(std::function<void(const Q720Device&)> observer) {
        outputObserver_ = std::move(observer);
    }

    void SetSensorCurrent(double milliamperes) { settings_.sensorCurrentMa = milliamperes; }
    void SetStatusBytes(const std::array<uint8_t, 4>& statusBytes) { statusBytes_ = statusBytes; }
    // Pins the measure values (for tests that need exact numbers); unset: they follow the time.
    void SetFixedMeasure(std::optional<MeasureValues> values) { fixedMeasure_ = values; }
    MeasureValues Measure(uint32_t nowMs) const;
    // Status bytes 1 to 4 at that time: the limit bits follow the measured value.
    std::array<uint8_t, 4> StatusBytes(uint32_t nowMs) const;
    double FirmwareVersion() const;

    // Payload lengths of a request and a response for a command; -1 for unknown commands.
    int RequestLength(char command) const;
    int ResponseLength(char command) const;

private:
    struct Response {
        uint8_t status = kStatusOk;
        QByteArray data;
    };

    Reply Answer(const RequestFrame& frame, uint32_t nowMs);
    Response Execute(char command, const QByteArray& payload, uint32_t nowMs);
    Response ExecuteParameter(char command, FieldReader& fields);
    Response ExecuteService(char command, FieldReader& fields);
    Response Refuse(char command, uint8_t status) const;
    bool SensorBlockHasInput() const { return FirmwareVersion() > 1.23; }
    uint32_t ProcessingTime(char command) const;
    std::vector<Fault> TakeFaults(char command);

    DeviceSettings settings_;
    RequestParser parser_;
    CConfig parameters_;
    CConfig eeprom_;
    std::array<uint8_t, 4> statusBytes_;
    std::optional<MeasureValues> fixedMeasure_;
    ServiceData service_;
    ServiceData storedService_;
    bool serviceMode_ = false;
    std::optional<int32_t> outputOverride_;
    std::function<void(const Q720Device&)> outputObserver_;
    std::vector<Fault> faults_;
    std::mt19937 random_;
    int requestCount_ = 0;
    int eepromStores_ = 0;
    QByteArray lastRequest_;
};

} // namespace q720::sim
