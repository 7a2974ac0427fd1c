/*
 * Reads the About information of one instrument into a record owned by the caller, with a stop
 * check before each request so that a stop ends the chain at the next command. The reads run in a
 * fixed order because the output variant needs the firmware version and status bytes read before
 * it. The whole run writes its frames to the info trace.
 */
#include "comm/device_information.h"

#include "comm/device_commands.h"
#include "comm/stop_request.h"
#include "entry/formats.h"

namespace q720 {

const char kInfoLogName[] = "Q720_InfoLog.txt";

namespace {

bool ReadAll(CDeviceCommands& commands, uint8_t module, CDeviceInfo& device) {
    // A stop request ends the reads before their next request.
    const auto go = [] { return !StopRequested(); };
    QByteArray modelCode;
    if (!go() || !commands.ReadModelCode(module, modelCode))
        return false;
    device.SetModel(modelCode);
    if (!go() || !commands.ReadFirmwareVersion(module, device.softwareVersion) || !go() ||
        !commands.ReadStatusBytes(module, device.statusBytes))
        return false;
    // A throwaway parameter set, so these reads touch no document; only the output range and the
    // configuration name are kept.
    CConfig scratch;
    if (!go() || !commands.ReadAnalogOutput(module, scratch))
        return false;
    device.outputVariant = scratch.outputRange;
    if (device.softwareVersion > 0.07 && !TestBit(device.statusBytes[2], 5))
        device.outputVariant += 4;
    if (!TestBit(device.statusBytes[1], 4))
        device.outputVariant += 2;
    if (!go() || !commands.ReadCalibrationDate(module, device.calibrationDate) || !go() ||
        !commands.ReadSerialNumber(module, device.serialNumber) || !go() ||
        !commands.ReadConfigurationName(module, scratch))
        return false;
    device.deviceConfigName = scratch.configName;
    return true;
}

} // namespace

bool ReadDeviceInformation(const CommSeams& seams, uint8_t module, INotifications& dialog,
                           CDeviceInfo& device) {
    CDeviceCommands commands(seams);
    commands.OpenTrace(QString::fromLatin1(kInfoLogName));
    const bool ok = ReadAll(commands, module, device);
    dialog.Notify(ok ? WM_INFO_DONE : WM_INFO_FAILED, 0, 0);
    return ok;
}

} // namespace q720
