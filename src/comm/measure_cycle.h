#pragma once

#include "comm/comm_seams.h"
#include "model/device_info.h"

#include <cstdint>

namespace q720 {

// Reading measure data ("polling"). Each step runs synchronously and reports to
// seams.mainWindow: WM_MEASURE_DONE after a complete cycle, WM_MEASURE_FAILED when polling ends.
// The caller owns the polling flag; the main window clears it on WM_MEASURE_FAILED.

// Start: reads the System group for the instrument's minimal displayed actual value, sets the
// flag and runs the first cycle. False, with polling left off and nothing stored, when that
// read fails (the engine has told the user).
bool StartPolling(const CommSeams& seams, uint8_t module, CDeviceInfo& device, bool& polling);

// One cycle: status bytes ('>') then measure values ('?'). Does nothing while the flag is clear,
// so a timer tick that was pending at Stop is harmless.
void RunMeasureCycle(const CommSeams& seams, uint8_t module, CDeviceInfo& device,
                     const bool& polling);

// Stop: clears the flag and tells the main window that polling ends.
void StopPolling(INotifications& mainWindow, bool& polling);

} // namespace q720
