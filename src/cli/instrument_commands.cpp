/*
 * Runs the commands that talk to an instrument over a serial port or a simulated one: read and
 * write on one port here, plus the option and session helpers they are built from. RunOnInstrument
 * takes the answer delay from the settings or --answer-delay, arms the stop signals, opens the
 * link and hands the port, clock, messages and indicators to a session. RunProcedure makes that
 * session one read or write procedure, whose notifications Outcome passes on to TransferNotices
 * while noting whether the transfer completed or a failure was told. RunRead and RunWrite then
 * save, report and record the operation in the history, and turn a stop by signal into status 128
 * plus the signal.
 */
#include "cli/instrument_commands.h"

#include "cli/cli_messages.h"
#include "cli/ctl_modules.h"
#include "cli/field_access.h"
#include "cli/parallel_commands.h"
#include "cli/port_fleet.h"
#include "cli/usage.h"
#include "comm/clock.h"
#include "comm/comm_log.h"
#include "comm/parameter_procedures.h"
#include "comm/port_link.h"
#include "comm/stop_request.h"
#include "comm/transfer_notices.h"
#include "model/document.h"
#include "model/string_table.h"
#include "sim/instrument_link.h"
#include "sim/instrument_options.h"

#include <QDir>
#include <QSettings>

namespace q720::cli {

using sim::InstrumentLink;
using sim::TakeSimulateOption;

namespace {

// Receives the procedures' notifications as the main window would, and remembers how they ended.
class Outcome final : public INotifications {
public:
    explicit Outcome(TransferNotices& notices) : notices_(notices) {}
    intptr_t Notify(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        // Either done message marks the transfer completed, read and write alike.
        if (message == WM_READ_DONE || message == WM_WRITE_DONE)
            completed = true;
        // A failure counts as reported only with a nonzero wParam; otherwise `reported` stays
        // false, so RunTransfer can tell a transfer that ended with nothing told.
        if ((message == WM_READ_FAILED || message == WM_WRITE_FAILED) && wParam != 0)
            reported = true;
        // Each message still goes on to TransferNotices once the flags are set, and 0 is always
        // returned.
        notices_.Handle(message, wParam, lParam);
        return 0;
    }
    bool completed = false;
    bool reported = false; // a failure was told

private:
    TransferNotices& notices_;
};

} // namespace

void AddLinkOptions(Usage& usage, const char* traceFiles, bool severalPorts) {
    // The several-ports sentence is added to the help only for commands that accept several ports.
    usage.AddOption("p", "port", "DEVICE",
                    QStringLiteral("The serial port: a device path such as /dev/ttyUSB0, or a COM "
                                   "number, which names the device the desktop program's "
                                   "Interface setting gives it.") +
                        (severalPorts ? QStringLiteral(" Give it several times to work on "
                                                       "several instruments at once.")
                                      : QString()));
    usage.AddFlag("simulate", "Talk to a simulated instrument started for this run instead of a "
                              "port. --simulate=OPTIONS sets it up, for example "
                              "--simulate=model=720U,firmware=1.23 (the options of q720-sim, "
                              "comma-separated).");
    usage.AddOption("", "answer-delay", "MS",
                    "Extra answer time in milliseconds for a line with latency, such as a network "
                    "serial server or a USB adapter (default: the desktop program's Interface "
                    "setting, 0 for a direct line).");
    // A null traceFiles leaves --trace out altogether, for commands that write no trace.
    if (traceFiles)
        usage.AddOption(
            "", "trace", "DIR",
            QStringLiteral("Write the communication trace (%1) into DIR.").arg(traceFiles) +
                (severalPorts ? QStringLiteral(" With several ports each file name carries its "
                                               "port, e.g. Q720_WriteLog-ttyUSB1.txt.")
                              : QString()));
}

QString SeveralPortsHelp() {
    return QStringLiteral(
        "With --port given several times the command works on all the instruments at once, each "
        "on its own line with its own trace and history record, and prints one line a port, in "
        "the order given, once all are done: \"PORT: RESULT[, serial number N]: MESSAGE\", "
        "RESULT being done, failed or not started (diff: differs as well). A failing instrument "
        "never stops the others. Exit status: 0 every port done, 1 any not, 2 wrong usage. "
        "SIGINT (Ctrl+C) or SIGTERM starts no new transfer, lets a write that has begun sending "
        "parameters run to its store in the EEPROM and ends with 130 or 143 after the lines; a "
        "second one ends at once.");
}

void AddResultOptions(Usage& usage) {
    usage.AddFlag("json", "Print the result of each port as one JSON object a line (JSON "
                          "Lines), in the order given: {\"port\", \"serialNumber\" (null while "
                          "not known), \"result\", \"message\"}.");
}

bool OnSeveralPorts(const Usage& usage) {
    // --json alone also picks the several-port path, so even a single port then prints its JSON
    // result line.
    return GivenPorts(usage).size() > 1 || usage.IsSet(QStringLiteral("json"));
}

bool OpenTraceFolder(const Usage& usage) {
    // Without --trace, or with an empty DIR, no trace folder is set and the run goes on.
    const QString trace =
        usage.WasGiven(QStringLiteral("trace")) ? usage.Value(QStringLiteral("trace")) : QString();
    if (trace.isEmpty())
        return true;
    // mkpath also creates missing parent folders and succeeds on a folder that already exists.
    if (!QDir().mkpath(trace)) {
        PrintError(QStringLiteral("q720ctl: cannot create the trace folder %1").arg(trace));
        return false;
    }
    SetTraceDirectory(trace);
    // Problems writing the trace from here on are printed as q720ctl messages.
    SetTraceWarning([](const QString& text) { PrintError(QStringLiteral("q720ctl: ") + text); });
    return true;
}

bool AnswerDelay(const Usage& usage, const QSettings& settings, uint32_t& delay) {
    // The stored delay is the default, and it is already in `delay` when the option then fails.
    delay = StoredAnswerDelay(settings);
    if (!usage.IsSet(QStringLiteral("answer-delay")))
        return true;
    bool ok = false;
    const uint value = usage.Value(QStringLiteral("answer-delay")).trimmed().toUInt(&ok);
    // Blanks around the number are allowed; a non-number, a negative value or one above
    // kMaxAnswerDelayMs is refused.
    if (!ok || value > kMaxAnswerDelayMs) {
        PrintError(QStringLiteral("q720ctl: --answer-delay: ") +
                   LoadText(IDS_ANSWER_DELAY_INVALID).arg(kMaxAnswerDelayMs));
        return false;
    }
    delay = value;
    return true;
}

namespace {

// Opens the line the options name; false (message printed, status in `exitCode`) otherwise.
bool OpenLink(const Usage& usage, bool simulate, const QString& simulateOptions,
              InstrumentLink& link, IUserMessages& messages, int& exitCode) {
    const QString port = usage.Value(QStringLiteral("port"));
    // Exactly one of --port and --simulate must be given: both, or neither, is wrong usage with
    // status 2.
    if (simulate == !port.isEmpty()) {
        PrintError(QStringLiteral("q720ctl: name either --port DEVICE or --simulate"));
        exitCode = 2;
        return false;
    }
    if (!OpenTraceFolder(usage)) {
        exitCode = 1;
        return false;
    }
    // From here on any failure is a failed run, status 1, not wrong usage.
    exitCode = 1;
    if (!simulate)
        return link.OpenNamed(port, messages);
    QString error;
    if (link.OpenSimulated(simulateOptions, &error))
        return true;
    PrintError(QStringLiteral("q720ctl: --simulate: %1").arg(error));
    return false;
}

} // namespace

int RunOnInstrument(const Usage& usage, bool simulate, const QString& simulateOptions,
                    IUserMessages& messages, const std::function<int(const CommSeams&)>& session) {
    // COM numbers map to devices as in the desktop program, through the user's settings, and
    // the line gets the extra answer time stored there unless --answer-delay says otherwise.
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    uint32_t answerDelay = 0;
    // A bad --answer-delay is wrong usage, found before the stop signals are armed or the line is
    // opened.
    if (!AnswerDelay(usage, *settings, answerDelay))
        return 2;
    // From here on SIGINT and SIGTERM only ask to stop; the commands end at their next safe
    // point and say what was left undone.
    const StopSignals stopSignals;
    InstrumentLink link(*settings);
    int exitCode = 0;
    if (!OpenLink(usage, simulate, simulateOptions, link, messages, exitCode))
        return exitCode;
    // No progress indicators on the command line, and the real steady clock for timing.
    NoIndicators indicators;
    SteadyClock clock;
    // stopSignals and the link live until the session returns, so the whole session runs with the
    // line open and signals only asking to stop.
    return session(CommSeams{link.Port(), clock, messages, indicators, answerDelay});
}

bool RunTransfer(Procedure procedure, const CommSeams& seams, CQX1720_Document& document,
                 IUserMessages& messages, bool* untold) {
    TransferNotices notices(document, messages);
    Outcome outcome(notices);
    // The procedure works on the document's current module and on its device information and
    // parameter set.
    procedure(seams, ParameterJob{document.currentModule, outcome, document.DeviceInfo(),
                                  document.Config()});
    if (untold)
        *untold = !outcome.completed && !outcome.reported;
    return outcome.completed;
}

int RunProcedure(Procedure procedure, const Usage& usage, bool simulate,
                 const QString& simulateOptions, CQX1720_Document& document,
                 IUserMessages& messages, bool* untold) {
    return RunOnInstrument(usage, simulate, simulateOptions, messages, [&](const CommSeams& seams) {
        // A completed transfer gives status 0, anything else 1.
        return RunTransfer(procedure, seams, document, messages, untold) ? 0 : 1;
    });
}

int EndStopped(const char* command, const QString& state) {
    const int signal = StopSignal();
    PrintError(QStringLiteral("q720ctl %1: stopped by %2: %3")
                   .arg(QLatin1String(command), QLatin1String(StopSignalName(signal)), state));
    // 128 plus the signal number: for example 130 for SIGINT (2) and 143 for SIGTERM (15).
    return 128 + signal;
}

int RunRead(const QStringList& arguments) {
    QStringList args = arguments;
    QString simulateOptions;
    // TakeSimulateOption removes --simulate and its options from args before Usage parses them.
    const bool simulate = TakeSimulateOption(args, simulateOptions);
    Usage usage("read", "",
                QStringLiteral("Reads the parameters from the instrument (Read Parameters) into "
                               "the standard parameters, or into those of the file given with "
                               "--base, and saves the result. Says whether the instrument held "
                               "the same parameters.\n\n"
                               "q720ctl read --port DEVICE -o FILE\n"
                               "q720ctl read --port DEVICE --port DEVICE... -o 'PATTERN'\n\n") +
                    SeveralPortsHelp());
    AddLinkOptions(usage, "Q720_ReadLog.txt, Q720_WriteLog.txt", true);
    usage.AddOption("", "base", "FILE", "Start from the parameters of FILE.");
    usage.AddOption("o", "output", "FILE",
                    "Save the parameters read to FILE (required). With several ports FILE is a "
                    "pattern: {serial} stands for the instrument's serial number, {port} for the "
                    "port's name, e.g. -o 'out/{serial}.qxc'. When two instruments would get the "
                    "same name, the one given later is not saved and its port fails.");
    AddResultOptions(usage);
    if (!usage.Parse(args, 0, 0))
        return usage.ExitCode();
    const QString output = usage.Value(QStringLiteral("output"));
    // -o is required, checked by hand after parsing; leaving it out is wrong usage.
    if (output.isEmpty()) {
        PrintError(QStringLiteral("q720ctl read: name the output file with -o FILE"));
        return 2;
    }
    // Several ports, or --json, go to RunReadOnPorts, which gets the base path and the output
    // pattern as given.
    if (OnSeveralPorts(usage))
        return RunReadOnPorts(usage, simulate, usage.Value(QStringLiteral("base")), output,
                              usage.IsSet(QStringLiteral("json")));

    CliMessages messages;
    CQX1720_Document document(messages);
    const QString base = usage.Value(QStringLiteral("base"));
    // The base file is opened into the document before the read, so the read starts from its
    // parameters and IsModified afterwards compares against them.
    if (!base.isEmpty() && !document.OnOpenDocument(base))
        return 1;

    const int status =
        RunProcedure(ReadParameters, usage, simulate, simulateOptions, document, messages);
    // A failure while a stop was requested is reported as stopped, with 128 plus the signal, and
    // nothing is saved.
    if (status != 0 && StopRequested())
        return EndStopped("read", QStringLiteral("the parameters were not read completely; "
                                                 "nothing has been saved"));
    if (status != 0)
        return status;

    const QString reference = base.isEmpty() ? QStringLiteral("the standard parameters") : base;
    // IsModified after the read tells whether the read changed the document, that is, whether the
    // instrument's parameters differ from the base or the standard ones.
    PrintOut(
        document.IsModified()
            ? QStringLiteral("The instrument's parameters differ from %1.\n").arg(reference)
            : QStringLiteral("The instrument holds the same parameters as %1.\n").arg(reference));
    const bool saved = document.OnSaveDocument(output);
    // The read is recorded even when the save failed, with an empty file name then.
    modules::RecordInHistory(HistoryOperation::ReadParameters, document,
                             saved ? output : QString());
    // A stop that came after the read completed still sets the status, and the message says how
    // far the run got.
    if (StopRequested())
        return EndStopped("read", saved ? QStringLiteral("the parameters had been read and saved")
                                        : QStringLiteral("the parameters had been read"));
    return saved ? 0 : 1;
}

int RunWrite(const QStringList& arguments) {
    QStringList args = arguments;
    QString simulateOptions;
    const bool simulate = TakeSimulateOption(args, simulateOptions);
    Usage usage("write", "FILE",
                QStringLiteral("Writes the parameters of FILE into the instrument (Write "
                               "Parameters), which then stores them in its EEPROM.\n\n"
                               "q720ctl write FILE --port DEVICE\n"
                               "q720ctl write FILE --port DEVICE --port DEVICE...\n\n") +
                    SeveralPortsHelp());
    AddLinkOptions(usage, "Q720_ReadLog.txt, Q720_WriteLog.txt", true);
    AddResultOptions(usage);
    if (!usage.Parse(args, 1, 1))
        return usage.ExitCode();

    CliMessages messages;
    CQX1720_Document document(messages);
    if (!document.OnOpenDocument(usage.Positional(0)))
        return 1;
    // The wire carries any byte, so the instrument would store a code its own menus lack.
    if (CheckCodeTables(document.Config(), messages) != 0) {
        // Any code outside its table stops the write before a line is opened; CheckCodeTables has
        // already reported each one.
        PrintError(QStringLiteral("q720ctl write: nothing has been sent"));
        return 1;
    }
    // The several-port run gets only the file's path, after the single check of its codes.
    if (OnSeveralPorts(usage))
        return RunWriteOnPorts(usage, simulate, usage.Positional(0),
                               usage.IsSet(QStringLiteral("json")));

    bool untold = false;
    const int status = RunProcedure(WriteParameters, usage, simulate, simulateOptions, document,
                                    messages, &untold);
    // The untold flag picks the message: with nothing completed and no failure told, no parameter
    // had been sent.
    if (status != 0 && StopRequested())
        return EndStopped("write", untold ? QStringLiteral("no parameter has been sent; the "
                                                           "instrument keeps its parameters")
                                          : QStringLiteral("the write did not complete"));
    if (status != 0)
        return status;
    // Only a completed write is recorded, with the file that was written.
    modules::RecordInHistory(HistoryOperation::WriteParameters, document, usage.Positional(0));
    // The model and serial number come from the document's device information after the transfer.
    PrintOut(QStringLiteral("The parameters of %1 were written into the %2 (serial number %3).\n")
                 .arg(usage.Positional(0), QString::fromLatin1(document.DeviceInfo().model))
                 .arg(document.DeviceInfo().serialNumber));
    // A stop that came once sending had begun lets the write finish, but it is still reported with
    // 128 plus the signal.
    if (StopRequested())
        return EndStopped("write", QStringLiteral("the write had begun and ran to its store in "
                                                  "the EEPROM"));
    return 0;
}

} // namespace q720::cli
