#include "comm/parameter_procedures.h"

#include "comm/device_commands.h"
#include "comm/device_rules.h"
#include "comm/stop_request.h"

namespace q720 {

const char kReadLogName[] = "Q720_ReadLog.txt";
const char kWriteLogName[] = "Q720_WriteLog.txt";

namespace {

enum class Identity { Known, Failed, NotQ720, Stopped };

// Before each request of a read: false once a stop was requested.
bool Go() {
    return !StopRequested();
}

// Model code, serial number, firmware version and calibration date, into the device record.
Identity ReadIdentity(CDeviceCommands& device, const ParameterJob& job) {
    QByteArray modelCode;
    if (!Go())
        return Identity::Stopped;
    if (!device.ReadModelCode(job.module, modelCode))
        return Identity::Failed;
    job.device.SetModel(modelCode);
    if (!PassesDeviceGate(job.device))
        return Identity::NotQ720;
    if (Go() && device.ReadSerialNumber(job.module, job.device.serialNumber) && Go() &&
        device.ReadFirmwareVersion(job.module, job.device.softwareVersion) && Go() &&
        device.ReadCalibrationDate(job.module, job.device.calibrationDate))
        return Identity::Known;
    return StopRequested() ? Identity::Stopped : Identity::Failed;
}

bool ReadGroups(CDeviceCommands& device, const ParameterJob& job) {
    const uint8_t m = job.module;
    CConfig& c = job.config;
    if (!Go() || !device.ReadSystem(m, c) || !Go() || !device.ReadSensor(m, c) || !Go() ||
        !device.ReadStatusBytes(m, job.device.statusBytes) || !Go() ||
        !device.ReadAnalogOutput(m, c))
        return false;
    job.device.outputVariant = c.outputRange;
    return Go() && device.ReadLimit(m, 1, c) && Go() && device.ReadLimit(m, 2, c) && Go() &&
           device.ReadRelayControl(m, c) && Go() && device.ReadConfigurationName(m, c);
}

bool Fail(const ParameterJob& job, uint32_t message, uintptr_t reason) {
    if (reason != 0)
        job.target.Notify(message, reason, 0);
    job.target.Notify(message, 0, 0);
    return false;
}

} // namespace

bool ReadParameters(const CommSeams& seams, const ParameterJob& job) {
    CDeviceCommands device(seams);
    device.OpenTrace(QString::fromLatin1(kReadLogName));
    switch (ReadIdentity(device, job)) {
    case Identity::Failed:
        return Fail(job, WM_READ_FAILED, kReadCommFailed);
    case Identity::NotQ720:
        return Fail(job, WM_READ_FAILED, kReadNotQ720);
    case Identity::Stopped:
        return Fail(job, WM_READ_FAILED, 0);
    case Identity::Known:
        break;
    }
    // A stop is no failure to report: the caller says what it ended.
    if (!ReadGroups(device, job))
        return Fail(job, WM_READ_FAILED, StopRequested() ? 0 : kReadCommFailed);
    job.target.Notify(WM_READ_DONE, 0, 0);
    return true;
}

bool WriteParameters(const CommSeams& seams, const ParameterJob& job) {
    CDeviceCommands device(seams);
    device.OpenTrace(QString::fromLatin1(kWriteLogName));
    switch (ReadIdentity(device, job)) {
    case Identity::Failed:
        return Fail(job, WM_WRITE_FAILED, kWriteCommFailed);
    case Identity::NotQ720:
        return Fail(job, WM_WRITE_FAILED, kWriteNotQ720);
    case Identity::Stopped:
        return Fail(job, WM_WRITE_FAILED, 0);
    case Identity::Known:
        break;
    }
    // The last point a stop is heeded: once System is sent, the write runs to its EEPROM
    // store, so the instrument never keeps a mix of old and new parameters unstored.
    if (StopRequested())
        return Fail(job, WM_WRITE_FAILED, 0);
    const uint8_t m = job.module;
    CConfig& c = job.config;
    const double version = device.FirmwareVersion();
    if (!device.WriteSystem(m, c))
        return Fail(job, WM_WRITE_FAILED, kWriteCommFailed);
    if (IsOldFirmware(version))
        c.SetIfChanged(c.sensorInput, uint8_t{0});
    if (!device.WriteSensor(m, c))
        return Fail(job, WM_WRITE_FAILED, kWriteCommFailed);
    // The output gate stands before the analog output: a refusal leaves System and Sensor sent
    // but not stored in the EEPROM, and the user is told the write is incomplete.
    if (const int refusal = OutputGate(c.outputRange, job.device.model))
        return Fail(job, WM_WRITE_FAILED, static_cast<uintptr_t>(refusal));
    if (!device.WriteAnalogOutput(m, c) || !device.WriteLimit(m, 1, c) ||
        !device.WriteLimit(m, 2, c) || !device.WriteRelayControl(m, c) ||
        !device.WriteConfigurationName(m, c) || !device.SaveToEeprom(m))
        return Fail(job, WM_WRITE_FAILED, kWriteCommFailed);
    job.device.minDisplayedValue = c.minDisplayedActual;
    WriteOutcome outcome{IsOldFirmware(version) ? 1U : 0U, version};
    job.target.Notify(WM_WRITE_DONE, 0, reinterpret_cast<intptr_t>(&outcome));
    return true;
}

} // namespace q720
