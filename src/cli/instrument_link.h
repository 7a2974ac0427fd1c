#pragma once

#include "comm/serial_port.h"
#include "model/user_messages.h"

#include <QStringList>
#include <memory>

namespace q720::sim {
class PtyInstrument;
}

namespace q720::cli {

// Takes --simulate or --simulate=OPTIONS out of the arguments (the option parser knows no
// optional values). Returns whether it was there; `options` gets the text after '='.
bool TakeSimulateOption(QStringList& args, QString& options);

// The line to the instrument of one q720ctl command: a serial port, or a port on the simulated
// instrument started inside this process.
class InstrumentLink {
public:
    InstrumentLink();
    ~InstrumentLink();

    // `port` is a device path or a COM number. Failures are told through `messages` as the
    // program does, plus the reason; false then.
    bool OpenPort(const QString& port, IUserMessages& messages);
    bool OpenSimulated(const QString& options, IUserMessages& messages);

    CSerialPort& Port() { return port_; }

private:
    bool ReportOpenFailure(const QString& name, IUserMessages& messages);

    std::unique_ptr<sim::PtyInstrument> simulated_;
    CSerialPort port_;
};

} // namespace q720::cli
