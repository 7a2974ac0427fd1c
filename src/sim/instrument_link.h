#pragma once

#include "comm/serial_port.h"
#include "model/user_messages.h"

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace q720::sim {

class PtyInstrument;

// Whether `arg` is --simulate or --simulate=OPTIONS; `options` gets the text after '='.
bool IsSimulateOption(const QString& arg, QString* options);
// Takes every --simulate[=OPTIONS] before a "--" out of the arguments (option parsers know no
// optional values). Returns whether there was one; `options` gets the last one's text.
bool TakeSimulateOption(QStringList& args, QString& options);

// The line to the instrument, the same in q720 and q720ctl: a serial port found by COM number
// through the shared settings store or by path, or a port on the simulated instrument started
// inside this process. Open failures are told as one message with the reason.
class InstrumentLink {
public:
    explicit InstrumentLink(const QSettings& store);
    ~InstrumentLink();
    InstrumentLink(const InstrumentLink&) = delete;
    InstrumentLink& operator=(const InstrumentLink&) = delete;

    // Interface COM<n>, on `device` when given (a choice not stored yet), else on the device the
    // store maps it to.
    bool OpenInterface(int portNumber, IUserMessages& messages, BoxOwner owner,
                       const QString& device = {});
    // A COM number ("3") or a device path, as q720ctl's --port takes it.
    bool OpenNamed(const QString& port, IUserMessages& messages);
    // Starts the simulated instrument and opens its terminal. False with the reason in `error`;
    // nothing is left running then.
    bool OpenSimulated(const QString& options, QString* error);
    // Closes the port; the simulated instrument, if any, serves on until the link ends.
    void Close() { port_.Close(); }

    CSerialPort& Port() { return port_; }
    bool IsOpen() const { return port_.IsOpen(); }
    // The simulated instrument's terminal while one runs, else empty.
    QString SimulatedDevice() const;

private:
    std::unique_ptr<PtyInstrument> simulated_;
    CSerialPort port_;
};

} // namespace q720::sim
