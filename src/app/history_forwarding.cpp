/*
 * Forwards waiting history records on detached threads, through one State that the owner and each
 * thread share. Forward starts a thread only when none is running; otherwise it sets again, and
 * the running thread makes one more pass. The thread clears running under the mutex as it leaves.
 * Failures come back through Tell, which queues the note to the receiver's thread; the destructor
 * sets stop and clears receiver, so a thread that outlives its owner no longer calls note.
 */
#include "app/history_forwarding.h"

#include "app/server_work.h"
#include "history/history_forwarder.h"
#include "history/server_deadline.h"
#include "model/string_table.h"

#include <QObject>
#include <atomic>
#include <mutex>
#include <thread>

namespace q720 {

// Held by shared_ptr, so it lives until both the owner and the last thread have let it go.
struct BackgroundForwarding::State {
    QString databasePath;
    std::optional<SharedTarget> target;
    std::function<void(const QString&)> note;
    std::atomic<bool> stop{false};

    std::mutex mutex;
    bool running = false;        // guarded by mutex
    bool again = false;          // guarded by mutex
    QObject* receiver = nullptr; // guarded by mutex; null once the owner is gone

    // Hands `text` to the owner's thread, unless the owner is gone.
    void Tell(const QString& text) {
        // Taking the lock around the check and the queueing means the destructor, which clears
        // receiver under the same lock, cannot destroy the QObject in between.
        const std::lock_guard<std::mutex> lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [note = note, text] { note(text); }, Qt::QueuedConnection);
    }
};

BackgroundForwarding::BackgroundForwarding(QString databasePath, std::optional<SharedTarget> target,
                                           std::function<void(const QString& text)> note)
    : state_(std::make_shared<State>()), receiver_(std::make_unique<QObject>()) {
    state_->databasePath = std::move(databasePath);
    state_->target = std::move(target);
    state_->note = std::move(note);
    state_->receiver = receiver_.get();
}

BackgroundForwarding::~BackgroundForwarding() {
    // stop is set before the lock, because the running forwarding is handed this flag and may see
    // it while its thread holds no lock.
    state_->stop = true;
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->receiver = nullptr;
}

void BackgroundForwarding::Forward() {
    if (!state_->target)
        return;
    {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        // Requests that arrive while a forwarding runs collapse into one flag, so several of them
        // cause only one more pass.
        if (state_->running) {
            state_->again = true;
            return;
        }
        state_->running = true;
    }
    // The thread's ServerWork object lives as long as the thread does, so the work counts until
    // the thread ends.
    std::thread([state = state_, work = std::make_shared<ServerWork>()] {
        for (;;) {
            ForwardResult result;
            bool answered = false;
            const bool inTime = RunWithDeadline(
                // The worker may outlive its deadline, and is counted as long as it runs.
                [state, &result,
                 worker = std::make_shared<ServerWork>()](const std::function<bool()>& connected) {
                    ForwardResult done = ForwardWaiting(state->databasePath, *state->target,
                                                        &state->stop, connected);
                    // result is a local of the waiting loop, and the worker can run past the
                    // deadline, so it writes the result only while connected() holds.
                    if (connected())
                        result = done;
                },
                kDeadlineMs, false, &answered);
            // The timeout note gives the deadline in seconds: 3000 ms is shown as 3.
            if (!inTime)
                state->Tell(LoadText(IDS_SHARED_NOT_ANSWERED)
                                .arg(state->target->shown)
                                .arg(kDeadlineMs / 1000));
            else if (!result.error.isEmpty())
                state->Tell(QString(result.error).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            const std::lock_guard<std::mutex> lock(state->mutex);
            // The decision to stop is made under the same lock that Forward takes, so a request
            // that saw running set is never lost.
            if (!state->again || state->stop) {
                state->running = false;
                break;
            }
            state->again = false;
        }
    }).detach();
}

} // namespace q720
