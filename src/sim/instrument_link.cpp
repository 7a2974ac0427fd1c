/*
 * Opens the one port behind an instrument link: either a real serial device found by COM number or
 * path, or the terminal of a simulated instrument that the link starts and owns. Failed opens of
 * real ports are reported through ReportNotAvailable. A running simulated instrument is replaced
 * only once the new one's terminal is open, and the destructor closes the port before it stops the
 * instrument. The command-line helpers take --simulate options out of an argument list before
 * other parsing sees them.
 */
#include "sim/instrument_link.h"

#include "comm/port_link.h"
#include "sim/pty_instrument.h"

#include <QSettings>

namespace q720::sim {

bool IsSimulateOption(const QString& arg, QString* options) {
    static const QLatin1String kWithOptions("--simulate=");
    if (arg == QLatin1String("--simulate")) {
        options->clear();
        return true;
    }
    if (!arg.startsWith(kWithOptions))
        return false;
    *options = arg.mid(kWithOptions.size());
    return true;
}

bool TakeSimulateOption(QStringList& args, QString& options) {
    bool found = false;
    // The loop stops at "--", so later arguments stay even if they look like --simulate. After a
    // removal, i stays where it is, so the argument that moved into that slot is checked next.
    for (qsizetype i = 0; i < args.size() && args[i] != QLatin1String("--");) {
        if (IsSimulateOption(args[i], &options)) {
            found = true;
            args.removeAt(i);
        } else {
            ++i;
        }
    }
    return found;
}

InstrumentLink::InstrumentLink(const QSettings& store) {
    // The lambda keeps a reference to `store`, so the store must outlive this link for as long as
    // paths are resolved.
    port_.SetPathResolver([&store](int portNumber) { return MappedPortDevice(store, portNumber); });
}

InstrumentLink::~InstrumentLink() {
    port_.Close();
    if (simulated_)
        simulated_->Stop();
}

QString InstrumentLink::SimulatedDevice() const {
    return simulated_ ? simulated_->DevicePath() : QString();
}

bool InstrumentLink::OpenInterface(int portNumber, IUserMessages& messages, BoxOwner owner,
                                   const QString& device) {
    if (device.isEmpty() ? port_.Open(portNumber) : port_.Open(device))
        return true;
    ReportNotAvailable(messages, owner, InterfaceName(portNumber), port_);
    return false;
}

bool InstrumentLink::OpenNamed(const QString& port, IUserMessages& messages) {
    bool isNumber = false;
    const int number = port.toInt(&isNumber);
    // Only a positive number counts as a COM number. "0", negative numbers and any other text are
    // tried as a device path.
    if (isNumber && number > 0)
        return OpenInterface(number, messages, BoxOwner::None);
    if (port_.Open(port))
        return true;
    ReportNotAvailable(messages, BoxOwner::None, port, port_);
    return false;
}

bool InstrumentLink::OpenSimulated(const QString& options, QString* error) {
    InstrumentOptions parsed;
    if (!ParseInstrumentOptions(options, parsed, error))
        return false;
    auto instrument = std::make_unique<PtyInstrument>(parsed);
    if (!instrument->Start(error))
        return false;
    if (!port_.Open(instrument->DevicePath())) {
        *error = QStringLiteral("%1: %2").arg(port_.Path(), port_.LastOpenFailureText());
        instrument->Stop();
        return false;
    }
    if (simulated_)
        simulated_->Stop();
    simulated_ = std::move(instrument);
    return true;
}

} // namespace q720::sim
