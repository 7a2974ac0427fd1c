/*
 * Implements the info and measure commands. Each one takes --simulate out first, parses its
 * options with Usage, and hands a session to RunOnInstrument, which opens the line; info on more
 * than one port goes to RunInfoOnPorts instead. info reads the device information once and prints
 * it as labelled lines or as one JSON object. measure starts polling, then loops: it computes the
 * texts from the CDeviceInfo, prints a row, optionally appends a CSV row, pauses and runs the next
 * cycle. A WM_MEASURE_FAILED notification, the --count limit or a stop request ends the loop.
 */
#include "cli/measure_commands.h"

#include "cli/cli_messages.h"
#include "cli/field_access.h"
#include "cli/instrument_commands.h"
#include "cli/parallel_commands.h"
#include "cli/port_fleet.h"
#include "cli/usage.h"
#include "comm/device_information.h"
#include "comm/measure_cycle.h"
#include "comm/port_link.h"
#include "comm/stop_request.h"
#include "entry/identity_texts.h"
#include "entry/measure_texts.h"
#include "entry/printable_text.h"
#include "model/append_file.h"
#include "sim/instrument_link.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace q720::cli {

using sim::TakeSimulateOption;

namespace {

constexpr uint8_t kModule = 0;
// An --interval given: the desktop program's timer goes no shorter.
constexpr long long kShortestInterval = 10;
// 86400000 ms is 24 hours.
constexpr long long kLongestInterval = 86400000;
// A stop request ends a pause within this time.
constexpr uint32_t kPauseStep = 50;

// ---- info

int PrintIdentity(const CDeviceInfo& device, bool json) {
    // The same rows in the same order feed both formats; only the label or the key is taken from
    // each.
    const IdentityTexts t = ComputeIdentityTexts(device);
    struct Row {
        const char* label; // as the About Q720 dialog labels it
        const char* key;
        const QString& text;
    };
    const Row rows[] = {
        {"Type", "type", t.type},
        {"Software Version", "softwareVersion", t.softwareVersion},
        {"Serial Number", "serialNumber", t.serialNumber},
        {"Calibration Date", "calibrationDate", t.calibrationDate},
        {"Name", "name", t.name},
    };
    QString out;
    for (const Row& row : rows) {
        // The JSON is built by hand: the first row opens with "{" and each later one with ",",
        // every key goes on its own indented line, and the closing brace is added after the loop,
        // e.g. {\n  "type": ...,\n  "name": ...\n}.
        if (json)
            out += QStringLiteral("%1\n  \"%2\": %3")
                       .arg(out.isEmpty() ? "{" : ",", row.key,
                            QString::fromLatin1(JsonText(row.text)));
        else
            out += QStringLiteral("%1: %2\n").arg(row.label, PrintableText(row.text));
    }
    PrintOut(json ? out + QStringLiteral("\n}\n") : out);
    return 0;
}

// ---- measure

// The measure cycle's reports, as the main window gets them.
class Cycles final : public INotifications {
public:
    intptr_t Notify(uint32_t message, uintptr_t, intptr_t) override {
        // Only the failure report counts; Measure checks the flag at the top of each loop pass,
        // before it prints.
        if (message == WM_MEASURE_FAILED)
            ended = true;
        return 0;
    }
    bool ended = false;
};

QByteArray CsvField(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // A field holding a comma, a quote or a newline is wrapped in quotes, with each inner quote
    // doubled: a"b,c becomes "a""b,c"; any other field is written as it is.
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n'))
        return bytes;
    return '"' + bytes.replace("\"", "\"\"") + '"';
}

// ISO 8601 local time with its offset, so rows from either side of a clock change still sort.
QString TimeStamp(const QDateTime& now) {
    // offsetFromUtc is in seconds: -12600 gives 210 minutes and "-03:30", and 3600 gives "+01:00".
    const int offset = now.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) +
           QStringLiteral("%1%2:%3")
               .arg(offset < 0 ? '-' : '+')
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray CsvHeader() {
    QByteArray line = "time";
    for (const MeasureFieldInfo& info : MeasureFieldTable())
        line += QByteArray(",") + info.key;
    return line + '\n';
}

QByteArray CsvRow(const QDateTime& now, const MeasureTexts& texts) {
    QByteArray line = TimeStamp(now).toLatin1();
    for (const QString& text : texts)
        line += ',' + CsvField(text);
    return line + '\n';
}

QByteArray JsonRow(const QDateTime& now, const MeasureTexts& texts) {
    QByteArray line = "{\"time\": " + JsonText(TimeStamp(now));
    for (const MeasureFieldInfo& info : MeasureFieldTable())
        line += QByteArray(", \"") + info.key + "\": " + JsonText(TextOf(texts, info.field));
    return line + "}\n";
}

// The fields the view shows, in its order.
QString PlainRow(const QDateTime& now, const MeasureTexts& texts) {
    QString line = now.toString(QStringLiteral("HH:mm:ss.zzz"));
    // Only fields marked shown are printed, each as "  label=text" after the time, e.g.
    // "12:00:00.000  label=text".
    for (const MeasureFieldInfo& info : MeasureFieldTable())
        if (info.shown)
            line += QStringLiteral("  %1=%2").arg(QString::fromLatin1(info.label),
                                                  TextOf(texts, info.field));
    return line + '\n';
}

// Sleeps through the clock seam in short steps; false once a stop was requested, so SIGINT
// and SIGTERM end the run after the row in hand and the CSV file stays whole.
bool Pause(IClock& clock, uint32_t ms) {
    // 120 ms sleeps 50, 50 and then 20; the stop request is checked before each step, so a stop
    // ends the pause within one step.
    while (ms > 0 && !StopRequested()) {
        const uint32_t step = std::min(ms, kPauseStep);
        clock.Sleep(step);
        ms -= step;
    }
    return !StopRequested();
}

struct MeasureRun {
    int count = 0; // 0: until stopped
    uint32_t intervalMs = 0;
    bool json = false;
    QString csvPath;
};

int Measure(const CommSeams& line, const MeasureRun& run) {
    // Written row by row straight to the file, so a run that is killed keeps what it measured;
    // a script names the file itself, so a link is not followed even where it could be.
    AppendFile csv;
    QString error;
    auto csvFailed = [&run, &error] {
        PrintError(QStringLiteral("q720ctl measure: cannot write %1: %2").arg(run.csvPath, error));
        return 1;
    };
    // The file is opened without following a link, emptied and given its header before polling
    // starts, so a bad path is reported before the instrument is asked for anything.
    if (!run.csvPath.isEmpty() && (!csv.Open(run.csvPath, &error, false) || !csv.Truncate(&error) ||
                                   !csv.Append(CsvHeader(), &error)))
        return csvFailed();

    Cycles cycles;
    // The caller's seams are copied with the notifications replaced by cycles, so the engine's
    // failure report reaches this loop.
    const CommSeams seams{line.line, line.clock, line.messages, cycles, line.answerDelayMs};
    CDeviceInfo device;
    bool polling = false;
    if (!StartPolling(seams, kModule, device, polling))
        return 1;
    // rows counts the rows printed, and the first row shows what StartPolling read; with --count 3
    // the loop goes row 1, pause, cycle, row 2, pause, cycle, row 3, then stops, so it runs count
    // − 1 further cycles.
    for (int rows = 1;; ++rows) {
        // The engine has told what went wrong.
        if (cycles.ended)
            return 1;
        const QDateTime now = QDateTime::currentDateTime();
        const MeasureTexts texts = ComputeMeasureTexts(device);
        PrintOut(run.json ? QString::fromLatin1(JsonRow(now, texts)) : PlainRow(now, texts));
        if (!run.csvPath.isEmpty() && !csv.Append(CsvRow(now, texts), &error)) {
            StopPolling(cycles, polling);
            return csvFailed();
        }
        // count 0 never equals rows, which starts at 1, so without --count only a stop request or
        // a failed cycle ends the run.
        if (rows == run.count || !Pause(seams.clock, run.intervalMs))
            break;
        RunMeasureCycle(seams, kModule, device, polling);
    }
    StopPolling(cycles, polling);
    return 0;
}

} // namespace

int RunInfo(const QStringList& arguments) {
    QStringList args = arguments;
    QString simulateOptions;
    const bool simulate = TakeSimulateOption(args, simulateOptions);
    Usage usage("info", "",
                QStringLiteral("Reads the instrument's identity as the About Q720 dialog shows "
                               "it: type, software version, serial number, calibration date and "
                               "the name of the configuration it holds.\n\n"
                               "q720ctl info --port DEVICE\n"
                               "q720ctl info --port DEVICE --port DEVICE...\n\n") +
                    SeveralPortsHelp());
    AddLinkOptions(usage, kInfoLogName, true);
    usage.AddFlag("json", "Print one JSON object for scripts; with several ports one a line "
                          "(JSON Lines): {\"port\", \"serialNumber\", \"result\", "
                          "\"message\"}.");
    if (!usage.Parse(args, 0, 0))
        return usage.ExitCode();
    const bool json = usage.IsSet(QStringLiteral("json"));
    // More than one --port goes to the result-line path; one port or none goes through
    // RunOnInstrument.
    if (GivenPorts(usage).size() > 1)
        return RunInfoOnPorts(usage, simulate, json);

    CliMessages messages;
    return RunOnInstrument(
        usage, simulate, simulateOptions, messages, [json](const CommSeams& seams) {
            NoIndicators dialog;
            CDeviceInfo device;
            const bool read = ReadDeviceInformation(seams, kModule, dialog, device);
            // The identity is printed even when a stop came after it was read; the status is then
            // 130 or 143 from EndStopped, not 0.
            if (read)
                PrintIdentity(device, json);
            if (StopRequested())
                return EndStopped("info", read ? QStringLiteral("the identity had been read")
                                               : QStringLiteral("the identity was not read "
                                                                "completely"));
            return read ? 0 : 1;
        });
}

int RunMeasure(const QStringList& arguments) {
    QStringList args = arguments;
    QString simulateOptions;
    const bool simulate = TakeSimulateOption(args, simulateOptions);
    Usage usage("measure", "",
                "Reads the measure data as the desktop program's measure view shows it, one line "
                "a cycle, until --count cycles are done or SIGINT (Ctrl+C) or SIGTERM ends the "
                "run.");
    AddLinkOptions(usage, nullptr);
    usage.AddOption("n", "count", "N", "Stop after N cycles.");
    usage.AddOption("", "interval", "MS",
                    "Milliseconds between the end of one cycle and the start of the next, at "
                    "least 10 (default: the desktop program's Display Interval setting).");
    usage.AddFlag("json", "Print one JSON object a line with every field, the view's texts.");
    usage.AddOption("", "csv", "FILE",
                    "Also write the rows to FILE: a header, then the time and every field.");
    if (!usage.Parse(args, 0, 0))
        return usage.ExitCode();

    MeasureRun run;
    run.json = usage.IsSet(QStringLiteral("json"));
    if (usage.IsSet(QStringLiteral("count"))) {
        bool ok = false;
        // The value is trimmed first; "0", "-1" and text that is not a number are all refused with
        // status 2.
        run.count = usage.Value(QStringLiteral("count")).trimmed().toInt(&ok);
        if (!ok || run.count < 1) {
            PrintError(QStringLiteral("q720ctl measure: --count takes a whole number from 1"));
            return 2;
        }
    }
    if (usage.IsSet(QStringLiteral("interval"))) {
        bool ok = false;
        const long long ms = usage.Value(QStringLiteral("interval")).trimmed().toLongLong(&ok);
        // Values from 0 to 86400000 pass this check and are then raised to at least 10: 0 and 5
        // become 10, and 250 stays 250.
        if (!ok || ms < 0 || ms > kLongestInterval) {
            PrintError(QStringLiteral("q720ctl measure: --interval takes a whole number of "
                                      "milliseconds from 0 to %1")
                           .arg(kLongestInterval));
            return 2;
        }
        run.intervalMs = static_cast<uint32_t>(std::max(ms, kShortestInterval));
    } else {
        // Without --interval, the stored Display Interval setting is used as it is, without the 10
        // ms lower limit.
        run.intervalMs = static_cast<uint32_t>(StoredDisplayInterval(*OpenUserSettings()));
    }
    if (usage.IsSet(QStringLiteral("csv"))) {
        run.csvPath = usage.Value(QStringLiteral("csv"));
        // An empty value, such as --csv=, is refused.
        if (run.csvPath.isEmpty()) {
            PrintError(QStringLiteral("q720ctl measure: --csv takes a file name"));
            return 2;
        }
    }

    CliMessages messages;
    return RunOnInstrument(usage, simulate, simulateOptions, messages,
                           [&run](const CommSeams& seams) { return Measure(seams, run); });
}

} // namespace q720::cli
