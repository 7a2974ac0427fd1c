#pragma once

#include <csignal>

// SIGINT, SIGTERM and SIGHUP as a request to stop: the device procedures start no new request
// once it is set, let a begun write reach its store and end service mode, so an instrument is
// never left half written or in service mode. A second SIGINT or SIGTERM ends the process at
// once; a SIGHUP after the first signal does not, as a session's end sends SIGTERM and SIGHUP
// together.
namespace q720 {

// The signal that asked to stop, 0 while none did.
int StopSignal();
bool StopRequested();
// Async-signal-safe: what the handler does, and what a test or a window's close calls.
void RequestStop(int signal);
void ClearStopRequest();
// "SIGINT", "SIGTERM" or "SIGHUP".
const char* StopSignalName(int signal);

// Installs the handler for the three signals while it lives, and clears the request; SIGHUP
// stays ignored when the program was started with it ignored (nohup). When `wakeFd`
// is not -1 the handler also writes a byte to it, so an event loop hears of it.
class StopSignals {
public:
    explicit StopSignals(int wakeFd = -1);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
#ifndef _WIN32
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    struct sigaction previousHup_ {};
#endif
};

} // namespace q720
