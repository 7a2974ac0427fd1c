/*
 * Runs read, write, info and diff on several ports at once. MakeRuns turns the --port values into
 * PortRun entries, MakeTransfers gives each of them a document, and RunOnPorts runs the transfer
 * of each port on its own thread. Only after every thread has ended does a command walk the runs
 * in the order given: it turns each port's outcome into a PortResult and records completed
 * operations in the history, and Finish prints the lines and picks the exit status. runs and
 * transfers are filled in the same order, so transfers[i] is the transfer of runs[i]. StopSignals
 * is held across the whole run, so a stop request reaches every port.
 */
#include "cli/parallel_commands.h"

#include "cli/ctl_modules.h"
#include "cli/instrument_commands.h"
#include "cli/output_pattern.h"
#include "cli/port_fleet.h"
#include "cli/port_results.h"
#include "comm/device_information.h"
#include "comm/stop_request.h"
#include "entry/identity_texts.h"
#include "entry/parameter_diff.h"
#include "entry/printable_text.h"
#include "model/document.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <memory>

namespace q720::cli {

namespace {

// One port's document and how its transfer ended; the document tells its boxes to the port.
struct Transfer {
    // The document reports its boxes into the port's own CollectedMessages, so each result line
    // can quote only what happened on that port.
    explicit Transfer(IUserMessages& messages) : document(messages) {
        // -1 until the instrument tells its own.
        document.DeviceInfo().serialNumber = -1;
    }
    CQX1720_Document document;
    bool completed = false;
    bool untold = false; // ended by a stop before anything was sent that must be finished
};

// One PortRun for each --port value, in the order given. Without --port the list is empty, and
// RunOnPorts then refuses the run with status 2.
std::vector<PortRun> MakeRuns(const Usage& usage) {
    const QStringList ports = GivenPorts(usage);
    std::vector<PortRun> runs(size_t(ports.size()));
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i].port = ports[qsizetype(i)];
    return runs;
}

// A transfer for each port, its document loaded from `file` when one is named. False with the
// message printed when the file cannot be loaded.
bool MakeTransfers(std::vector<PortRun>& runs, const QString& file,
                   std::vector<std::unique_ptr<Transfer>>& transfers) {
    // Each transfer is pushed before its file is loaded, which keeps transfers in step with runs.
    // Every port loads the file into a document of its own, because each thread works only on its
    // own document.
    for (PortRun& run : runs) {
        transfers.push_back(std::make_unique<Transfer>(run.messages));
        if (!file.isEmpty() && !transfers.back()->document.OnOpenDocument(file)) {
            // The load failure is reported through that port's boxes.
            PrintError(run.messages.Text());
            return false;
        }
    }
    return true;
}

QString Stopped() {
    // For example "stopped by " followed by the name StopSignalName gives for the signal that
    // came.
    return QStringLiteral("stopped by %1").arg(QLatin1String(StopSignalName(StopSignal())));
}

// The port's own boxes after `text`, when it had any.
QString WithBoxes(const QString& text, const PortRun& run) {
    // Examples: text "written" with boxes "Check" gives "written. Check"; empty text gives the
    // boxes alone; no boxes gives the text alone.
    const QString boxes = run.messages.Text();
    if (text.isEmpty())
        return boxes;
    return boxes.isEmpty() ? text : text + QStringLiteral(". ") + boxes;
}

// A port whose command did not complete: not started when the stop came before its port was
// opened or, for a write (`untold`), before it sent a parameter; else failed with its boxes.
PortResult Unfinished(const PortRun& run, int32_t serialNumber, bool untold,
                      const QString& stoppedState) {
    // A port whose line was never opened, or a write that had sent nothing yet (untold), counts as
    // not started when a stop is pending, so the operator knows the instrument was left untouched.
    if (StopRequested() && (!run.opened || untold))
        return {run.port, serialNumber, PortState::NotStarted,
                Stopped() + QStringLiteral(": nothing had been sent")};
    // A stop that came after the work began leaves a failure, with stoppedState saying what was
    // left undone.
    if (StopRequested())
        return {run.port, serialNumber, PortState::Failed,
                WithBoxes(Stopped() + QStringLiteral(": ") + stoppedState, run)};
    // Without any stop, the port's own boxes explain the failure, and a generic text is used only
    // when there are none.
    const QString boxes = run.messages.Text();
    return {run.port, serialNumber, PortState::Failed,
            boxes.isEmpty() ? QStringLiteral("the instrument did not complete it") : boxes};
}

int32_t SerialOf(const Transfer& transfer) {
    // Reads the serial number from the entry of the document's current module.
    return transfer.document.deviceInfo[transfer.document.currentModule].serialNumber;
}

// Prints the result lines, and gives the exit status.
int Finish(const char* command, const std::vector<PortResult>& results, bool json) {
    // The result lines are printed even after a stop. Then the stop decides the status through
    // EndStopped; otherwise ResultStatus gives 1 when any port is not Done, Differs included.
    PrintOut(json ? ResultJsonLines(results) : ResultLines(results));
    if (StopRequested())
        return EndStopped(command, QStringLiteral("each port's line says what was done"));
    return ResultStatus(results);
}

// Runs `procedure` on every port; the status of RunOnPorts.
int Transfers(const Usage& usage, bool simulate, Procedure procedure, std::vector<PortRun>& runs,
              std::vector<std::unique_ptr<Transfer>>& transfers) {
    // This lambda runs on each port's thread, and each call writes only transfers[i] and
    // runs[i].messages for its own index.
    return RunOnPorts(usage, simulate, runs, [&](size_t i, const CommSeams& seams) {
        Transfer& t = *transfers[i];
        // untold is filled by RunTransfer, and Unfinished reads it only for a write.
        t.completed = RunTransfer(procedure, seams, t.document, runs[i].messages, &t.untold);
    });
}

// The absolute, clean name of an output, so that two spellings of one file meet.
QString FileKey(const QString& name) {
    // Two spellings of one file, for example "out/../a.q7" and "a.q7" from the same folder, give
    // the same key.
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

} // namespace

int RunReadOnPorts(const Usage& usage, bool simulate, const QString& base, const QString& pattern,
                   bool json) {
    std::vector<PortRun> runs = MakeRuns(usage);
    // With several ports and no placeholder, every instrument would get the same file, so this is
    // refused as wrong usage before any port is opened.
    if (runs.size() > 1 && !HasPortPlaceholder(pattern)) {
        PrintError(QStringLiteral("q720ctl read: with several --port, -o needs {serial} or "
                                  "{port} in its name, so that each instrument gets a file of its "
                                  "own (see q720ctl read --help)"));
        return 2;
    }
    std::vector<std::unique_ptr<Transfer>> transfers;
    // A base file that cannot be loaded is status 1. The message has already been printed.
    if (!MakeTransfers(runs, base, transfers))
        return 1;
    const StopSignals stopSignals;
    // A nonzero status from RunOnPorts (wrong usage, or no trace folder) ends the command before
    // any result line is made.
    if (const int status = Transfers(usage, simulate, ReadParameters, runs, transfers))
        return status;

    // Saved here, in the order given, so that which of two instruments that would share a file
    // gets it does not depend on which finished first.
    const QString reference = base.isEmpty() ? QStringLiteral("the standard parameters") : base;
    // The map is keyed by FileKey. Ports have distinct tags, so only outputs that differ in
    // {serial} alone can meet here, for example two instruments that report the same serial
    // number.
    std::map<QString, QString> taken; // output -> the port that got it
    std::vector<PortResult> results;
    for (size_t i = 0; i < runs.size(); ++i) {
        const PortRun& run = runs[i];
        CQX1720_Document& document = transfers[i]->document;
        const int32_t serial = SerialOf(*transfers[i]);
        // An incomplete read saves nothing and is not recorded in the history.
        if (!transfers[i]->completed) {
            results.push_back(Unfinished(run, serial, false,
                                         QStringLiteral("the parameters were not read "
                                                        "completely; nothing has been saved")));
            continue;
        }
        const QString output = ExpandOutputPattern(pattern, serial, PortTag(run.port));
        // The modified flag of a document that was read on top of the base (or the standard
        // parameters) is reported as a difference from that reference.
        const QString held =
            document.IsModified()
                ? QStringLiteral("the instrument's parameters differ from %1").arg(reference)
                : QStringLiteral("the instrument holds the same parameters as %1").arg(reference);
        // emplace does not replace an existing key: a later port whose output has the same key
        // fails, and owner points to the entry of the earlier port.
        const auto [owner, fresh] = taken.emplace(FileKey(output), run.port);
        bool saved = false;
        if (!fresh) {
            results.push_back({run.port, serial, PortState::Failed,
                               QStringLiteral("read but not saved: %1 is the output of %2 as "
                                              "well, which got it first")
                                   .arg(output, owner->second)});
        } else {
            // The length of the boxes before the save lets mid(before) quote only the messages of
            // the save itself in the failure text.
            const qsizetype before = run.messages.Text().size();
            saved = document.OnSaveDocument(output);
            results.push_back(
                saved ? PortResult{run.port, serial, PortState::Done,
                                   QStringLiteral("saved to %1; %2").arg(output, held)}
                      : PortResult{run.port, serial, PortState::Failed,
                                   QStringLiteral("read but not saved to %1: %2")
                                       .arg(output, run.messages.Text().mid(before).trimmed())});
        }
        // Every completed read is recorded, including ones that were not saved; those are recorded
        // with an empty file name.
        modules::RecordInHistory(HistoryOperation::ReadParameters, document,
                                 saved ? output : QString());
    }
    return Finish("read", results, json);
}

// Writes one file to every port. There is no output name here, so the check for placeholders and
// taken files is not needed.
int RunWriteOnPorts(const Usage& usage, bool simulate, const QString& file, bool json) {
    std::vector<PortRun> runs = MakeRuns(usage);
    std::vector<std::unique_ptr<Transfer>> transfers;
    if (!MakeTransfers(runs, file, transfers))
        return 1;
    const StopSignals stopSignals;
    if (const int status = Transfers(usage, simulate, WriteParameters, runs, transfers))
        return status;

    std::vector<PortResult> results;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Transfer& t = *transfers[i];
        if (!t.completed) {
            // untold is passed so that a write stopped before its first parameter was sent shows
            // as not started instead of failed.
            results.push_back(Unfinished(runs[i], SerialOf(t), t.untold,
                                         QStringLiteral("the write did not complete")));
            continue;
        }
        // Only completed writes are recorded in the history, under the file that was written.
        modules::RecordInHistory(HistoryOperation::WriteParameters, t.document, file);
        const QString written =
            QStringLiteral("the parameters of %1 were written and stored").arg(file);
        results.push_back(
            {runs[i].port, SerialOf(t), PortState::Done, WithBoxes(written, runs[i])});
    }
    return Finish("write", results, json);
}

int RunInfoOnPorts(const Usage& usage, bool simulate, bool json) {
    std::vector<PortRun> runs = MakeRuns(usage);
    // Info needs no document: each port has its own CDeviceInfo and read flag, each written only
    // by its own thread.
    std::vector<CDeviceInfo> devices(runs.size());
    // Flags of type char instead of bool: std::vector<bool> packs its elements into bits, so
    // threads that set neighbouring flags would write the same byte, while a char gives each
    // thread a byte of its own.
    std::vector<char> read(runs.size(), 0);
    for (CDeviceInfo& device : devices)
        device.serialNumber = -1;
    const StopSignals stopSignals;
    if (const int status = RunOnPorts(usage, simulate, runs, [&](size_t i, const CommSeams& seams) {
            NoIndicators dialog;
            read[i] = ReadDeviceInformation(seams, 0, dialog, devices[i]);
        }))
        return status;

    std::vector<PortResult> results;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!read[i]) {
            results.push_back(Unfinished(runs[i], devices[i].serialNumber, false,
                                         QStringLiteral("the identity was not read completely")));
            continue;
        }
        // Converts the device record into the texts of the About Q720 read for the result message.
        const IdentityTexts t = ComputeIdentityTexts(devices[i]);
        results.push_back({runs[i].port, devices[i].serialNumber, PortState::Done,
                           QStringLiteral("Type %1, Software Version %2, Calibration Date %3, "
                                          "Name %4")
                               .arg(t.type, t.softwareVersion, t.calibrationDate, t.name)});
    }
    return Finish("info", results, json);
}

// Compares a file with what each port holds, by reading every instrument into a copy of that file.
int RunDiffOnPorts(const Usage& usage, bool simulate, const QString& file, bool json) {
    CliMessages messages;
    CQX1720_Document a(messages);
    // The reference copy a, which is never sent to an instrument; a file that cannot be loaded is
    // treated as wrong usage (status 2), not as a failure.
    if (!a.OnOpenDocument(file))
        return 2;
    std::vector<PortRun> runs = MakeRuns(usage);
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Each reads into the file's parameters, as a single diff does.
    if (!MakeTransfers(runs, file, transfers))
        return 2;
    const StopSignals stopSignals;
    if (const int status = Transfers(usage, simulate, ReadParameters, runs, transfers))
        return status;

    std::vector<PortResult> results;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Transfer& t = *transfers[i];
        if (!t.completed) {
            results.push_back(Unfinished(runs[i], SerialOf(t), false,
                                         QStringLiteral("the parameters were not read "
                                                        "completely; nothing has been compared")));
            continue;
        }
        // The completed read is recorded under the compared file, whether or not the parameters
        // differ.
        modules::RecordInHistory(HistoryOperation::ReadParameters, t.document, file);
        const std::vector<ParameterDifference> differences =
            CompareParameters(a.Config(), t.document.Config());
        QStringList listed;
        for (const ParameterDifference& d : differences)
            listed += QStringLiteral("%1: %2 -> %3")
                          .arg(d.label, PrintableText(d.before), PrintableText(d.after));
        // Examples: no difference is Done; one difference gives "1 parameter differs from F:
        // LABEL: X -> Y"; three give "3 parameters differ from F:" followed by the three, joined
        // by "; ". Differs makes the exit status 1.
        results.push_back(
            differences.empty()
                ? PortResult{runs[i].port, SerialOf(t), PortState::Done,
                             QStringLiteral("holds the same parameters as %1").arg(file)}
                : PortResult{
                      runs[i].port, SerialOf(t), PortState::Differs,
                      (differences.size() == 1
                           ? QStringLiteral("1 parameter differs")
                           : QStringLiteral("%1 parameters differ").arg(int(differences.size()))) +
                          QStringLiteral(" from %1: %2")
                              .arg(file, listed.join(QStringLiteral("; ")))});
    }
    return Finish("diff", results, json);
}

} // namespace q720::cli
