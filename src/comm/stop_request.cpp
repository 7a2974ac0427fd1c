#include "comm/stop_request.h"

#include <cerrno>
#include <initializer_list>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace q720 {

namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t wakeDescriptor = -1;

void OnStopSignal(int signal) {
#ifdef _WIN32
    // The handler is reset to the default before it runs.
    if (stopSignal != 0) {
        raise(signal);
        return;
    }
    std::signal(signal, OnStopSignal);
#else
    if (stopSignal != 0 && signal == SIGHUP)
        return;
    if (stopSignal != 0) {
        // The user insists: the default action ends the process now.
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
        raise(signal);
        return;
    }
#endif
    RequestStop(signal);
}

} // namespace

int StopSignal() {
    return stopSignal;
}

bool StopRequested() {
    return stopSignal != 0;
}

void RequestStop(int signal) {
    stopSignal = signal;
    if (wakeDescriptor >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakeDescriptor, &byte, 1);
        errno = saved;
    }
}

void ClearStopRequest() {
    stopSignal = 0;
}

const char* StopSignalName(int signal) {
    if (signal == SIGINT)
        return "SIGINT";
#ifdef SIGHUP
    if (signal == SIGHUP)
        return "SIGHUP";
#endif
    return "SIGTERM";
}

#ifdef _WIN32
StopSignals::StopSignals(int wakeFd) {
    stopSignal = 0;
    wakeDescriptor = wakeFd;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

StopSignals::~StopSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    wakeDescriptor = -1;
}
#else
StopSignals::StopSignals(int wakeFd) {
    stopSignal = 0;
    wakeDescriptor = wakeFd;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The signals are held while the handler runs, so a second one sees the first's flag.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
    // Started under nohup, the program keeps running when its terminal goes.
    sigaction(SIGHUP, nullptr, &previousHup_);
    if ((previousHup_.sa_flags & SA_SIGINFO) || previousHup_.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGHUP, &previousHup_, nullptr);
    wakeDescriptor = -1;
}
#endif

} // namespace q720
