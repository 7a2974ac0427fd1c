/*
 * Polls measure data in synchronous steps. StartPolling reads the System group once, sets the
 * caller's flag and runs a first cycle. Each later RunMeasureCycle reads the status bytes, then
 * the measure values, and reports to the main window, which clears the flag on WM_MEASURE_FAILED.
 */
#include "comm/measure_cycle.h"

#include "comm/device_commands.h"

namespace q720 {

bool StartPolling(const CommSeams& seams, uint8_t module, CDeviceInfo& device, bool& polling) {
    CDeviceCommands commands(seams);
    // The System group's second real is the instrument's own threshold, not the document's.
    CConfig system;
    if (!commands.ReadSystem(module, system))
        return false;
    device.minDisplayedValue = system.minDisplayedActual;
    polling = true;
    RunMeasureCycle(seams, module, device, polling);
    return true;
}

void RunMeasureCycle(const CommSeams& seams, uint8_t module, CDeviceInfo& device,
                     const bool& polling) {
    if (!polling)
        return;
    CDeviceCommands commands(seams);
    // Status bytes go straight into device, so a failed measure read leaves fresh status bytes
    // beside the previous values.
    if (!commands.ReadStatusBytes(module, device.statusBytes)) {
        seams.mainWindow.Notify(WM_MEASURE_FAILED, 0, 0);
        return;
    }
    MeasureValues values;
    if (!commands.ReadMeasureValues(module, values)) {
        seams.mainWindow.Notify(WM_MEASURE_FAILED, 0, 0);
        return;
    }
    device.relayBits = values.relayBits;
    device.analogOutputPercent = values.analogOutputPercent;
    device.actualValue = values.actualValue;
    seams.mainWindow.Notify(WM_MEASURE_DONE, 0, 0);
}

void StopPolling(INotifications& mainWindow, bool& polling) {
    polling = false;
    // WM_MEASURE_FAILED doubles as the notice that polling has ended.
    mainWindow.Notify(WM_MEASURE_FAILED, 0, 0);
}

} // namespace q720
