#pragma once

#include <csignal>

// SIGINT and SIGTERM as a request to stop: the device procedures start no new request once it
// is set, let a begun write reach its store and end service mode, so an instrument is never
// left half written or in service mode. A second signal ends the process at once.
namespace q720 {

// The signal that asked to stop, 0 while none did.
int StopSignal();
bool StopRequested();
// Async-signal-safe: what the handler does, and what a test or a window's close calls.
void RequestStop(int signal);
void ClearStopRequest();

// Installs the handler for SIGINT and SIGTERM while it lives, and clears the request. When
// `wakeFd` is not -1 the handler also writes a byte to it, so an event loop hears of it.
class StopSignals {
public:
    explicit StopSignals(int wakeFd = -1);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

} // namespace q720
