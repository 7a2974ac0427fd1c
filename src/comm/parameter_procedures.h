#pragma once

#include "comm/comm_seams.h"
#include "model/config.h"
#include "model/device_info.h"

#include <cstdint>

namespace q720 {

// The records one parameter transfer works on, and whom it tells how it ended.
struct ParameterJob {
    uint8_t module;
    INotifications& target;
    CDeviceInfo& device;
    CConfig& config;
};

// What lParam of WM_WRITE_DONE points to, during that call only.
struct WriteOutcome {
    uint32_t oldFirmware; // 1: the instrument can't take a digital sensor input
    double version;
};

// wParam of WM_READ_FAILED.
inline constexpr uintptr_t kReadCommFailed = 0;
inline constexpr uintptr_t kReadNotQ720 = 1;
// wParam of WM_WRITE_FAILED; 2 and 3 are the output gate's refusals (device_rules.h).
inline constexpr uintptr_t kWriteCommFailed = 0;
inline constexpr uintptr_t kWriteNotQ720 = 1;

extern const char kReadLogName[];
extern const char kWriteLogName[];

// Reads every parameter group of the instrument into job.config through SetIfChanged and its
// identity into job.device; ends with WM_READ_DONE or WM_READ_FAILED. What was stored before a
// failure stays.
bool ReadParameters(const CommSeams& seams, const ParameterJob& job);

// Writes job.config into the instrument and has it stored in its EEPROM; ends with
// WM_WRITE_DONE or WM_WRITE_FAILED.
bool WriteParameters(const CommSeams& seams, const ParameterJob& job);

} // namespace q720
