#pragma once

#include <cstdint>

namespace q720 {

// The window messages by which device operations report to the main window (and the device
// information dialog), delivered synchronously: each is handled before the sender goes on.
enum : uint32_t {
    WM_COMM_ACTIVITY = 0x0500,
    WM_READ_DONE = 0x0510,
    WM_READ_FAILED = 0x0511,
    WM_WRITE_DONE = 0x0512,
    WM_WRITE_FAILED = 0x0513,
    WM_MEASURE_DONE = 0x0520,
    WM_MEASURE_FAILED = 0x0521,
};

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual intptr_t Notify(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

} // namespace q720
