#pragma once

#include "comm/clock.h"
#include "comm/notifications.h"
#include "comm/serial_line.h"
#include "model/user_messages.h"

namespace q720 {

// What every device operation talks through: the line, the time, the user (error boxes, owned
// by the main window) and the main window's activity indicators (WM_COMM_ACTIVITY).
struct CommSeams {
    ISerialLine& line;
    IClock& clock;
    IUserMessages& messages;
    INotifications& mainWindow;
};

} // namespace q720
