/*
 * Opens the line one q720ctl command talks over. That line is either a serial port named by device
 * path or COM number, or the device of a simulated instrument started in this process, which is
 * then opened like any port. A failed open is reported twice: through the user-message interface
 * with the desktop program's texts, and as a q720ctl line on standard error giving the path tried
 * and the reason. The destructor closes the port first and then stops any simulated instrument.
 */
#include "cli/instrument_link.h"

#include "cli/cli_messages.h"
#include "model/string_table.h"
#include "sim/pty_instrument.h"

namespace q720::cli {

bool TakeSimulateOption(QStringList& args, QString& options) {
    bool found = false;
    // i moves on only when nothing was removed, because removeAt shifts the next argument into
    // slot i; every occurrence is taken out, and with several --simulate=... the last one's text
    // stays in options.
    for (qsizetype i = 0; i < args.size();) {
        const QString& a = args[i];
        if (a == QLatin1String("--simulate")) {
            found = true;
            args.removeAt(i);
        } else if (a.startsWith(QLatin1String("--simulate="))) {
            found = true;
            // 11 is the length of "--simulate=", so "--simulate=abc" gives "abc"; a bare
            // --simulate leaves options as it was.
            options = a.mid(11);
            args.removeAt(i);
        } else {
            ++i;
        }
    }
    return found;
}

InstrumentLink::InstrumentLink() = default;

InstrumentLink::~InstrumentLink() {
    port_.Close();
    if (simulated_)
        simulated_->Stop();
}

bool InstrumentLink::ReportOpenFailure(const QString& name, IUserMessages& messages) {
    messages.Beep(BeepKind::Error);
    messages.ShowMessageBox(BoxOwner::None,
                            LoadText(IDS_SERIAL_INTERFACE) + name + LoadText(IDS_NOT_AVAILABLE),
                            LoadText(IDS_INTERFACE_CAPTION), BoxButtons::Ok, BoxIcon::Error);
    // Path and LastOpenFailureText describe the Open that just failed, so the reason names what
    // was actually tried.
    PrintError(QStringLiteral("q720ctl: %1: %2").arg(port_.Path(), port_.LastOpenFailureText()));
    return false;
}

bool InstrumentLink::OpenPort(const QString& port, IUserMessages& messages) {
    bool isNumber = false;
    // "3" is opened by number and reported as "Com3"; "0", negative numbers and any text that is
    // not a number, such as a device path, are opened as a path.
    const int number = port.toInt(&isNumber);
    if (isNumber && number > 0) {
        if (port_.Open(number))
            return true;
        return ReportOpenFailure(QStringLiteral("Com%1").arg(number), messages);
    }
    if (port_.Open(port))
        return true;
    return ReportOpenFailure(port, messages);
}

bool InstrumentLink::OpenSimulated(const QString& options, IUserMessages& messages) {
    sim::InstrumentOptions parsed;
    QString error;
    if (!sim::ParseInstrumentOptions(options, parsed, &error)) {
        PrintError(QStringLiteral("q720ctl: --simulate: %1").arg(error));
        return false;
    }
    // The simulation must start before its DevicePath can be opened; on failure simulated_ stays
    // set and is stopped by the destructor.
    simulated_ = std::make_unique<sim::PtyInstrument>(parsed);
    if (!simulated_->Start(&error)) {
        PrintError(
            QStringLiteral("q720ctl: the simulated instrument did not start: %1").arg(error));
        return false;
    }
    if (port_.Open(simulated_->DevicePath()))
        return true;
    return ReportOpenFailure(simulated_->DevicePath(), messages);
}

} // namespace q720::cli
