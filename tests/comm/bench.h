#pragma once

#include "comm/comm_seams.h"
#include "sim/q720_device.h"
#include "sim/simulated_line.h"
#include "support/message_recorder.h"
#include "support/notification_recorder.h"

namespace q720::test {

// The simulated instrument on an in-memory line in virtual time, with recorders for the boxes
// and the main window's notifications.
struct Bench {
    explicit Bench(sim::DeviceSettings settings = {}, bool pace = true)
        : device(std::move(settings)), line(device, clock, pace) {}

    uint32_t Elapsed() { return clock.TickCount() - start; }
    // Send steps so far: each one starts with "transmit on".
    int Sends() const {
        int sends = 0;
        for (const auto& m : mainWindow.messages)
            sends += m.message == WM_COMM_ACTIVITY && m.wParam == 1 && m.lParam == 1;
        return sends;
    }

    VirtualClock clock{1000};
    uint32_t start = clock.TickCount();
    sim::Q720Device device;
    sim::SimulatedLine line;
    MessageRecorder messages;
    NotificationRecorder mainWindow;
    CommSeams seams{line, clock, messages, mainWindow};
};

} // namespace q720::test
