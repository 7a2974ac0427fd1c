#pragma once

#include "sim/instrument_options.h"
#include "sim/q720_device.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace q720::sim {

// The simulated instrument behind a pseudo-terminal: a thread reads what the PC writes to the
// terminal, feeds it to a Q720Device and writes the replies back, paced at 2400 baud unless
// pacing is off: a request then counts as received only after its own time on the wire. The
// terminal is raw, so any program that opens DevicePath() as a serial port talks to the instrument.
// When the last program closes the terminal or dies, the instrument drops what was still on its
// way to it and lifts the exclusive open it may have left, so that the next program starts clean.
// Used by q720-sim and by the --simulate option of q720 and q720ctl.
class PtyInstrument {
public:
    explicit PtyInstrument(InstrumentOptions options = {});
    ~PtyInstrument();
    PtyInstrument(const PtyInstrument&) = delete;
    PtyInstrument& operator=(const PtyInstrument&) = delete;

    // Opens the terminal, makes the link if one was asked for and starts serving. False with a
    // message when any of it fails; nothing is left open then.
    bool Start(QString* error);
    // Ends serving, closes the terminal (a port open on it sees the device vanish) and removes
    // the link.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

    QString DevicePath() const { return devicePath_; }
    const InstrumentOptions& Options() const { return options_; }

    // Runs `f` on the device while the serving thread keeps off it.
    template <class F> auto WithDevice(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(device_);
    }

    // Called on the serving thread for every complete request (set it before Start).
    using Trace = std::function<void(const QByteArray& request, const Reply& reply)>;
    void SetTrace(Trace trace) { trace_ = std::move(trace); }

private:
    void Serve();
    bool MakeLink(QString* error);
    void RemoveLink();
    void CloseAll();

    InstrumentOptions options_;
    Q720Device device_;
    std::mutex mutex_;
    Trace trace_;
    int master_ = -1;
    // Kept open so that the master never sees a hang-up between clients; what a client leaves
    // behind, unread bytes and an exclusive open, is cleared through it.
    int slave_ = -1;
    int watch_ = -1; // opens and closes of the terminal by the programs that use it
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};
    QString devicePath_;
    bool linkMade_ = false;
};

// Two hex digits a byte, blank-separated, for traces.
QByteArray HexTrace(const QByteArray& bytes);

} // namespace q720::sim
