#pragma once

#include "history/shared_target.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace q720 {

// The desktop program's forwarding of the local history's waiting records to the team's shared
// history: always on a thread of its own, so that the window never waits for the network. One
// forwarding runs at a time; one asked for meanwhile runs after it, so that a record made during
// a forwarding is not left behind. A server that has not answered within kDeadlineMs is given
// up for this time (its records wait, and go with the next forwarding) and told as one line.
// Each forwarding counts as server work (server_work.h) until its thread ends.
class BackgroundForwarding {
public:
    static constexpr int kDeadlineMs = 3000;

    // `note` hears each failure as one line, on the thread that made this object.
    BackgroundForwarding(QString databasePath, std::optional<SharedTarget> target,
                         std::function<void(const QString& text)> note);
    ~BackgroundForwarding();
    BackgroundForwarding(const BackgroundForwarding&) = delete;
    BackgroundForwarding& operator=(const BackgroundForwarding&) = delete;

    // Starts a forwarding, or asks for another after the one under way; nothing without a
    // shared history.
    void Forward();

private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<QObject> receiver_;
};

} // namespace q720
