/*
 * Opens a SharedHistory store on a detached worker thread, then runs queued Work items one at a
 * time in order, each with that store. Each item's Reply, and the `opened` callback, is posted to
 * the owner's thread through the QObject the reader owns. The reader and the thread share State
 * through shared_ptr, so State outlives the reader while the thread runs. Once the destructor has
 * cleared `receiver` under the mutex, every later Tell is dropped.
 */
#include "app/shared_history_reader.h"

#include "app/server_work.h"
#include "history/shared_history.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace q720 {

struct SharedHistoryReader::State {
    std::mutex mutex;
    std::condition_variable asked;
    std::deque<Work> queue;      // guarded by mutex
    bool stop = false;           // guarded by mutex
    QObject* receiver = nullptr; // guarded by mutex; null once the owner is gone

    // Hands `reply` to the owner's thread, unless the owner is gone.
    void Tell(Reply reply) {
        // The destructor clears `receiver` under this same mutex before `receiver_` is destroyed,
        // so the QObject cannot vanish during invokeMethod.
        const std::lock_guard<std::mutex> lock(mutex);
        if (receiver && reply)
            QMetaObject::invokeMethod(receiver, std::move(reply), Qt::QueuedConnection);
    }
};

SharedHistoryReader::SharedHistoryReader(SharedTarget target,
                                         std::function<void(bool ok, QString error)> opened)
    : target_(std::move(target)), state_(std::make_shared<State>()),
      receiver_(std::make_unique<QObject>()) {
    state_->receiver = receiver_.get();
    std::thread([state = state_, target = target_, opened = std::move(opened),
                 work = std::make_shared<ServerWork>()] {
        SharedHistory store;
        const bool ok = store.Open(target);
        state->Tell([opened, ok, error = store.Error()] { opened(ok, error); });
        for (;;) {
            Work next;
            {
                std::unique_lock<std::mutex> lock(state->mutex);
                // `stop` is checked before the queue, so on shutdown any queued work is abandoned
                // rather than run.
                state->asked.wait(lock, [&] { return state->stop || !state->queue.empty(); });
                if (state->stop)
                    break;
                next = std::move(state->queue.front());
                state->queue.pop_front();
            }
            // The work runs outside the lock, so Ask and the destructor never wait on the network.
            state->Tell(next(store));
        }
    }).detach();
}

SharedHistoryReader::~SharedHistoryReader() {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->receiver = nullptr;
    state_->stop = true;
    // A thread that is inside `next(store)` finishes that item; its Tell then finds no receiver,
    // and the loop exits on `stop`.
    state_->queue.clear();
    state_->asked.notify_one();
}

void SharedHistoryReader::Ask(Work work) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queue.push_back(std::move(work));
    state_->asked.notify_one();
}

} // namespace q720
