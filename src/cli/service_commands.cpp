/*
 * Implements q720ctl's serial and calibrate service commands. Each command first takes the
 * simulate option from its arguments and parses the rest through Usage. It then checks that the
 * matching service code is stored in the user settings before the instrument is opened. After that
 * it runs the service function through RunOnInstrument, with a callback: for serial, the callback
 * prints the number read and gives back the --set text or nothing; for calibrate, it prints the
 * selection values. Once the run is over, TellServiceMode reports how service mode was left, and a
 * stop request ends the command through EndStopped with a note of what was done.
 */
#include "cli/service_commands.h"

#include "cli/cli_messages.h"
#include "cli/ctl_modules.h"
#include "cli/instrument_commands.h"
#include "cli/usage.h"
#include "comm/port_link.h"
#include "comm/stop_request.h"
#include "entry/entry_errors.h"
#include "model/settings_catalogue.h"
#include "service/calibration_service.h"
#include "service/serial_number_service.h"
#include "service/service_codes.h"
#include "sim/instrument_link.h"

#include <QDate>
#include <QSettings>

namespace q720::cli {

using sim::TakeSimulateOption;

namespace {

// After a failure, whether the instrument was given back its normal mode: a service engineer
// must know whether to switch it off and on.
void TellServiceMode(const char* command, ServiceOutcome outcome, ServiceMode mode) {
    // Only read and write failures count as failed here. A Cancelled or Unchanged run whose mode
    // is Ended prints nothing, because ending service mode is then the normal course.
    const bool failed =
        outcome == ServiceOutcome::ReadFailed || outcome == ServiceOutcome::WriteFailed;
    // MayStillBeOn is reported whatever the outcome, even after a number was written.
    if (mode == ServiceMode::MayStillBeOn)
        PrintError(QStringLiteral("q720ctl %1: service mode could not be ended: the instrument may "
                                  "still be in service mode; switch it off and on again")
                       .arg(QLatin1String(command)));
    else if (failed && mode == ServiceMode::Ended)
        PrintError(
            QStringLiteral("q720ctl %1: service mode was ended").arg(QLatin1String(command)));
}

// Both service functions are passed this same module number, 0.
constexpr uint8_t kModule = 0;

// The code is looked for before anything else happens: without it nothing is sent.
bool Unlocked(const char* command, bool ServiceAccess::*function, const TextSetting& code,
              const char* name) {
    // The pointer to member picks which flag of ServiceAccess is checked, so one function serves
    // both commands: &ServiceAccess::serialNumber for serial, &ServiceAccess::calibration for
    // calibrate. The settings are read anew on each call.
    if (ReadServiceAccess(*OpenUserSettings()).*function)
        return true;
    PrintError(QStringLiteral("q720ctl %1: the service code for %2 is missing (settings "
                              "%3); nothing has been sent")
                   .arg(QLatin1String(command), QLatin1String(name), SettingName(code)));
    return false;
}

// Pads the label to 28 characters and right-aligns the value in 6, so the rows line up. For
// example, Row("Quarzfrequenz", 1234) gives the 13-character label, 15 spaces of padding, the
// separating space, then "  1234" and a newline.
QString Row(const QString& label, int32_t value) {
    return QStringLiteral("%1 %2\n").arg(label.leftJustified(28)).arg(value, 6);
}

// The values as the selection dialog shows them: the rows of the instrument's output type,
// the quartz and the sensor current.
QString SelectionText(const CalibrationSelection& s) {
    // The German row labels are kept as the selection dialog shows them; `output` is the prefix of
    // the two output rows and depends on the output type.
    const QString output =
        s.voltageOutput ? QStringLiteral("Spannungsausgang") : QStringLiteral("Stromausgang");
    return QStringLiteral("Output type: %1\n")
               .arg(s.voltageOutput ? QStringLiteral("voltage") : QStringLiteral("current")) +
           Row(output + QStringLiteral(" Startwert"), s.output.start) +
           Row(output + QStringLiteral(" Endwert"), s.output.end) +
           Row(QStringLiteral("Quarzfrequenz"), s.quartz) +
           Row(QStringLiteral("Sensorstrom Startwert"), s.sensorStart) +
           Row(QStringLiteral("Sensorstrom Endwert"), s.sensorEnd);
}

} // namespace

// Options are parsed before the service code is looked for, so --help and wrong usage work without
// the code. The --set text is checked for its form before the instrument is opened, so a malformed
// number fails with nothing sent.
int RunSerial(const QStringList& arguments) {
    QStringList args = arguments;
    QString simulateOptions;
    // The simulate option is taken from the copy `args` before Usage parses it.
    const bool simulate = TakeSimulateOption(args, simulateOptions);
    Usage usage("serial", "",
                "Reads the instrument's serial number; with --set, writes a changed number as "
                "the Serial Number service function does. Needs the serial number service code "
                "in the settings (" +
                    SettingName(settings::kServiceSerialNumber) + ").");
    AddLinkOptions(usage, kSerialNumberLogName);
    usage.AddOption("", "set", "N",
                    "The new serial number, up to 8 digits. A text that differs from the number "
                    "read (leading zeros too) is written: service code, number, store, leave.");
    // Serial takes no positional arguments: both the minimum and the maximum are 0.
    if (!usage.Parse(args, 0, 0))
        return usage.ExitCode();
    const bool set = usage.IsSet(QStringLiteral("set"));
    // Empty when --set is not given; otherwise the given text as Latin-1 bytes.
    const QByteArray text = usage.Value(QStringLiteral("set")).toLatin1();

    CliMessages messages;
    if (!Unlocked("serial", &ServiceAccess::serialNumber, settings::kServiceSerialNumber,
                  "Serial Number"))
        return 1;
    // The form check is only made for a non-empty --set text.
    if (set && !text.isEmpty()) {
        try {
            // A malformed text throws CInputException; its report goes through `messages`, and the
            // command ends with 1 before any link is opened.
            CheckSerialNumberText(text);
        } catch (const CInputException& error) {
            error.ReportError(messages);
            return 1;
        }
    }

    return RunOnInstrument(usage, simulate, simulateOptions, messages, [&](const CommSeams& seams) {
        CDeviceInfo device;
        // Receives the number read from the instrument and prints it. Without --set it returns
        // nullopt, so the run stays read-only; with --set it returns the text to be written.
        const auto edit = [&](const QByteArray& shown) -> std::optional<QByteArray> {
            PrintOut(QStringLiteral("Serial number: %1\n").arg(QLatin1String(shown)));
            if (!set)
                return std::nullopt;
            return text;
        };
        // The service function updates `mode` through the pointer, so TellServiceMode learns how
        // far service mode got even when the run failed.
        ServiceMode mode = ServiceMode::NotEntered;
        const ServiceOutcome outcome = RunSerialNumberService(seams, kModule, device, edit, &mode);
        TellServiceMode("serial", outcome, mode);
        // Even when a stop was requested, a number that was already written is still printed and
        // recorded in the history, because it is stored on the instrument by then.
        if (StopRequested()) {
            if (outcome == ServiceOutcome::Written)
                PrintOut(QStringLiteral("Written: %1\n").arg(device.serialNumber));
            if (outcome == ServiceOutcome::Written)
                modules::RecordInHistory(HistoryOperation::SerialNumberChange, device);
            return EndStopped("serial", (outcome == ServiceOutcome::Written
                                             ? QStringLiteral("the serial number was written "
                                                              "and stored; ")
                                             : QStringLiteral("the serial number was not "
                                                              "changed; ")) +
                                            ServiceModeText(mode));
        }
        // Cancelled and Unchanged count as done (0). Every other outcome, including ReadFailed and
        // WriteFailed, gives 1 after TellServiceMode has printed its lines.
        switch (outcome) {
        case ServiceOutcome::Cancelled:
            return 0;
        case ServiceOutcome::Unchanged:
            PrintOut(QStringLiteral("Unchanged: nothing has been sent.\n"));
            return 0;
        case ServiceOutcome::Written:
            PrintOut(QStringLiteral("Written: %1\n").arg(device.serialNumber));
            modules::RecordInHistory(HistoryOperation::SerialNumberChange, device);
            return 0;
        default:
            return 1;
        }
    });
}

// Calibrate takes exactly one positional argument, the action, and the only action is show.
int RunCalibrate(const QStringList& arguments) {
    QStringList args = arguments;
    QString simulateOptions;
    const bool simulate = TakeSimulateOption(args, simulateOptions);
    Usage usage("calibrate", "show",
                "show: reads the calibration values as the Calibration service function does "
                "(status bytes, service code, values), prints them as its selection dialog "
                "shows them and leaves service mode as its Cancel does. Needs the calibration "
                "service code in the settings (" +
                    SettingName(settings::kServiceCalibration) + ").");
    AddLinkOptions(usage, kCalibrationLogName);
    if (!usage.Parse(args, 1, 1))
        return usage.ExitCode();
    // An unknown action is a usage error (exit 2). It is caught before the service code is looked
    // for.
    if (usage.Positional(0) != QLatin1String("show")) {
        PrintError(QStringLiteral("q720ctl calibrate: unknown action '%1' (there is: show)")
                       .arg(usage.Positional(0)));
        return 2;
    }

    CliMessages messages;
    if (!Unlocked("calibrate", &ServiceAccess::calibration, settings::kServiceCalibration,
                  "Calibration"))
        return 1;
    return RunOnInstrument(usage, simulate, simulateOptions, messages, [](const CommSeams& seams) {
        CDeviceInfo device;
        // The callback only prints the selection; the saver goes unused, so nothing is written
        // back to the instrument.
        const auto show = [](CalibrationSelection& selection, const CalibrationSaver&) {
            PrintOut(SelectionText(selection));
        };
        ServiceMode mode = ServiceMode::NotEntered;
        // Today's date is passed to the calibration service on each run.
        const ServiceOutcome outcome =
            RunCalibrationService(seams, kModule, device, show, QDate::currentDate(), &mode);
        TellServiceMode("calibrate", outcome, mode);
        if (StopRequested())
            return EndStopped("calibrate", (outcome == ServiceOutcome::Stopped
                                                ? QStringLiteral("the calibration values were "
                                                                 "not shown; ")
                                                : QStringLiteral("the calibration values were "
                                                                 "shown; ")) +
                                               ServiceModeText(mode));
        // Success only when the run ended as Cancelled with service mode ended, since show leaves
        // service mode the way Cancel does. Cancelled with any other mode gives 1.
        return outcome == ServiceOutcome::Cancelled && mode == ServiceMode::Ended ? 0 : 1;
    });
}

} // namespace q720::cli
