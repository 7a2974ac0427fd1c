#pragma once

#include "comm/comm_seams.h"
#include "model/device_info.h"

#include <cstdint>

namespace q720 {

// What the device information read tells its dialog, synchronously.
enum : uint32_t {
    WM_INFO_DONE = 0x0500,
    WM_INFO_FAILED = 0x0501,
};

extern const char kInfoLogName[];

// The About Q720 read: model code, firmware, status bytes, analog output (for the output
// variant), calibration date, serial number and the stored configuration name, into `device`
// (a record of the caller's own). Stops at the first failed command and sends WM_INFO_FAILED,
// else WM_INFO_DONE. No device type check: another instrument is shown as it answers.
bool ReadDeviceInformation(const CommSeams& seams, uint8_t module, INotifications& dialog,
                           CDeviceInfo& device);

} // namespace q720
