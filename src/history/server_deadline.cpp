/*
 * Runs network work on its own thread and waits for it no longer than a deadline. The worker and
 * the waiter share a State through a shared_ptr, so a worker left behind keeps valid memory after
 * the call returns. The worker reports through the `connected` callback and sets done when the
 * work returns; on timeout the waiter marks the state abandoned and detaches the thread.
 */
#include "history/server_deadline.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace q720 {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool connected = false;
    bool done = false;
    bool abandoned = false;
};

} // namespace

bool RunWithDeadline(const std::function<void(const std::function<bool()>& connected)>& work,
                     int deadlineMs, bool wholeWork, bool* answered) {
    // Shared with the worker, which may outlive this call.
    const auto state = std::make_shared<State>();
    std::thread worker([state, work] {
        const std::function<bool()> connected = [state] {
            const std::lock_guard<std::mutex> lock(state->mutex);
            // Once abandoned is set, connected stays false, so every later call tells the work it
            // has been given up.
            state->connected = !state->abandoned;
            state->changed.notify_all();
            return state->connected;
        };
        work(connected);
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->done = true;
        state->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(state->mutex);
    // With a predicate, wait_for returns the predicate's value at the deadline, so spurious
    // wakeups do not end the wait early.
    const bool inTime = state->changed.wait_for(lock, std::chrono::milliseconds(deadlineMs), [&] {
        return state->done || (!wholeWork && state->connected);
    });
    if (answered)
        *answered = state->connected;
    if (!inTime) {
        // Set under the lock, so a racing connected call is either seen before the deadline or
        // returns false.
        state->abandoned = true;
        worker.detach();
        return false;
    }
    // Having connected in time, the work is waited for without a limit.
    state->changed.wait(lock, [&] { return state->done; });
    lock.unlock();
    worker.join();
    return true;
}

void EndProgram(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit skips atexit handlers and static destructors, and with them any flushing of the C
    // streams, hence the explicit flushes.
    std::_Exit(status);
}

} // namespace q720
