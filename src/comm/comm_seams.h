#pragma once

#include "comm/clock.h"
#include "comm/notifications.h"
#include "comm/serial_line.h"
#include "model/settings_catalogue.h"
#include "model/user_messages.h"

#include <QString>
#include <cstdint>

namespace q720 {

// What every device operation talks through: the line, the time, the user (error boxes, owned
// by the main window) and the main window's activity indicators (WM_COMM_ACTIVITY).
struct CommSeams {
    ISerialLine& line;
    IClock& clock;
    IUserMessages& messages;
    INotifications& mainWindow;
    // Extra answer time of a line with latency (a network serial server, a USB adapter's
    // latency timer), added to every receive window; 0 for a direct line.
    uint32_t answerDelayMs = 0;
    // What this line's trace file names carry, so that engines on several ports at once each
    // write their own (Q720_WriteLog-ttyUSB1.txt); empty for the plain names.
    QString traceTag = {};
};

} // namespace q720
