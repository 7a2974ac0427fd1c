#pragma once

#include "history/shared_target.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace q720 {

class SharedHistory;

// The History window's connection to the team's shared history, on a thread of its own: the
// window's thread never waits for the server, neither for the connection (whose name lookup
// libpq does not bound) nor for a page. The thread connects first, then does the work asked of
// it one piece at a time, in order. Each piece runs there with the open store and returns what
// the owner's thread is to do with its result; that runs on the thread that made this object,
// and never once the object is gone. A thread blocked in the network when its owner goes is
// left to itself: it does nothing its owner would see, and counts as server work
// (server_work.h) until it ends.
class SharedHistoryReader {
public:
    using Reply = std::function<void()>;
    using Work = std::function<Reply(SharedHistory& store)>;

    // `opened` hears, on the owner's thread, whether the connection was made; `error` says why
    // not.
    SharedHistoryReader(SharedTarget target, std::function<void(bool ok, QString error)> opened);
    ~SharedHistoryReader();
    SharedHistoryReader(const SharedHistoryReader&) = delete;
    SharedHistoryReader& operator=(const SharedHistoryReader&) = delete;

    const SharedTarget& Target() const { return target_; }
    // Queues `work` after what was asked before.
    void Ask(Work work);

private:
    struct State;
    SharedTarget target_;
    std::shared_ptr<State> state_;
    std::unique_ptr<QObject> receiver_;
};

} // namespace q720
