#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace q720 {

class CQX1720App;
class StopSignals;

// Ends the desktop program as a user's File > Exit would when SIGINT, SIGTERM or SIGHUP come (a
// session's end, kill): the device operation in hand ends as the stop request lets it (a begun
// write runs to its store, service mode is left), open dialogs and boxes are dismissed, unsaved
// parameters are kept in a file of their own, the port is closed with its lock file, and the
// event loop ends with 128 + the signal. What was done goes to standard error, as no box can be
// answered any more.
class SignalEnding : public QObject {
public:
    explicit SignalEnding(CQX1720App& app);
    ~SignalEnding() override;
    SignalEnding(const SignalEnding&) = delete;
    SignalEnding& operator=(const SignalEnding&) = delete;

private:
    void OnSignal();
    // Again and again until nothing runs: a dialog dismissed returns into the code that opened
    // it, which may still talk to the instrument.
    void Finish();

    CQX1720App& app_;
    int wake_[2] = {-1, -1};
    std::unique_ptr<StopSignals> signals_;
    QSocketNotifier* notifier_ = nullptr;
    bool ending_ = false;
};

// One line on standard error after a stop request: "q720: stopped by SIGTERM: `state`".
void TellStopped(const QString& state);

// Where unsaved parameters are kept when a signal ends the program.
QString UnsavedParametersFolder();

} // namespace q720
