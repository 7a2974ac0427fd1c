/*
 * Starts one thread for each port; each thread opens its own link from its own settings and runs
 * the caller's session on it, and then all threads are waited for. Before any thread starts,
 * RunOnPorts checks the usage, the port names, the answer delay and the trace folder, so a refusal
 * opens nothing. PortTag gives each port a name that is valid in a file name; it is used both to
 * refuse ports that would collide and to mark trace names when there are several ports.
 */
#include "cli/port_fleet.h"

#include "cli/instrument_commands.h"
#include "cli/usage.h"
#include "comm/clock.h"
#include "comm/port_link.h"
#include "comm/stop_request.h"
#include "sim/instrument_link.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <memory>

namespace q720::cli {

QStringList GivenPorts(const Usage& usage) {
    return usage.WasGiven(QStringLiteral("port")) ? usage.Values(QStringLiteral("port"))
                                                  : QStringList();
}

QString PortTag(const QString& port) {
    bool isNumber = false;
    const int number = port.toInt(&isNumber);
    // Examples: "3" gives "COM3", and "/dev/ttyUSB1" gives "ttyUSB1". "0" or "-2" are not taken as
    // COM numbers and keep their own file name.
    QString tag =
        isNumber && number > 0 ? QStringLiteral("COM%1").arg(number) : QFileInfo(port).fileName();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    tag.replace(unsafe, QStringLiteral("_"));
    // A path that ends in a separator has an empty file name, and "_" stands in for it so the tag
    // is never empty.
    return tag.isEmpty() ? QStringLiteral("_") : tag;
}

namespace {

// Wrong usage: a port named twice or two ports that would share their files; the message is
// printed.
bool PortsDistinct(const std::vector<PortRun>& runs) {
    // Each port's tag is compared with the tags of all earlier ports. The same text is reported as
    // named twice; different spellings with one tag, such as "3" and "COM3", are reported as
    // sharing names.
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].port.isEmpty()) {
            PrintError(QStringLiteral("q720ctl: --port takes a device, not an empty text"));
            return false;
        }
        for (size_t j = 0; j < i; ++j) {
            if (PortTag(runs[i].port) != PortTag(runs[j].port))
                continue;
            PrintError(runs[i].port == runs[j].port
                           ? QStringLiteral("q720ctl: --port %1 is named twice").arg(runs[i].port)
                           : QStringLiteral("q720ctl: --port %1 and --port %2 would share "
                                            "their trace and output names (%3)")
                                 .arg(runs[j].port, runs[i].port, PortTag(runs[i].port)));
            return false;
        }
    }
    return true;
}

// One port, on its own thread: its own settings object (QSettings is not shared across
// threads), line, clock and engine.
void RunPort(PortRun& run, uint32_t answerDelay, const QString& traceTag,
             const std::function<void(const CommSeams&)>& session) {
    // Checked before opening, so a port the stop came before keeps opened false and ends as not
    // started.
    if (StopRequested())
        return;
    const std::unique_ptr<QSettings> settings = OpenUserSettings();
    sim::InstrumentLink link(*settings);
    if (!link.OpenNamed(run.port, run.messages))
        return;
    // opened is set only after OpenNamed succeeds; a port that could not be opened reports its
    // reason through run.messages.
    run.opened = true;
    NoIndicators indicators;
    SteadyClock clock;
    session(CommSeams{link.Port(), clock, run.messages, indicators, answerDelay, traceTag});
}

} // namespace

int RunOnPorts(const Usage& usage, bool simulate, std::vector<PortRun>& runs,
               const std::function<void(size_t index, const CommSeams& seams)>& session) {
    if (simulate) {
        PrintError(QStringLiteral("q720ctl: --simulate is one instrument alone: without a "
                                  "--port and without read's and write's --json"));
        return 2;
    }
    if (runs.empty()) {
        PrintError(QStringLiteral("q720ctl: name either --port DEVICE or --simulate"));
        return 2;
    }
    if (!PortsDistinct(runs))
        return 2;
    // The answer delay and the trace folder are set once for all ports, before any thread starts.
    uint32_t answerDelay = 0;
    if (!AnswerDelay(usage, *OpenUserSettings(), answerDelay))
        return 2;
    if (!OpenTraceFolder(usage))
        return 1;

    // QThread rather than std::thread: the serial port wants a thread the toolkit knows.
    std::vector<std::unique_ptr<QThread>> threads;
    const bool several = runs.size() > 1;
    for (size_t i = 0; i < runs.size(); ++i) {
        // A single port gets an empty tag, so its trace names carry no port tag.
        const QString tag = several ? PortTag(runs[i].port) : QString();
        // runs and session are captured by reference. That holds only because this function waits
        // for every thread before it returns. i is captured by value, so each thread sees its own
        // index.
        threads.emplace_back(QThread::create([&runs, &session, i, answerDelay, tag] {
            RunPort(runs[i], answerDelay, tag,
                    [&session, i](const CommSeams& seams) { session(i, seams); });
        }));
        threads.back()->start();
    }
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
    // 0 even when every port failed: each outcome is in runs and in what the session stored.
    return 0;
}

} // namespace q720::cli
