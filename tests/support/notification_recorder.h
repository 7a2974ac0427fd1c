#pragma once

#include "comm/notifications.h"

#include <functional>
#include <vector>

namespace q720::test {

// Records the notifications a device operation sends, in order.
class NotificationRecorder final : public INotifications {
public:
    struct Message {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        bool operator==(const Message&) const = default;
    };

    // Called for each message as it arrives (to read what lParam points to during the call).
    std::function<void(const Message&)> onMessage;

    intptr_t Notify(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        messages.push_back({message, wParam, lParam});
        if (onMessage)
            onMessage(messages.back());
        return 0;
    }

    // The messages other than WM_COMM_ACTIVITY.
    std::vector<Message> Outcomes() const {
        std::vector<Message> out;
        for (const Message& m : messages)
            if (m.message != WM_COMM_ACTIVITY)
                out.push_back(m);
        return out;
    }

    std::vector<Message> messages;
};

} // namespace q720::test
