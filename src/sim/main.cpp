// q720-sim: a simulated Q720 on a pseudo-terminal, for tests, demonstrations and training.
#include "model/file_store.h"
#include "sim/instrument_options.h"
#include "sim/pty_instrument.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

using namespace q720::sim;

namespace {

// Exit status 1 when the instrument cannot start and 2 for a bad command line, through Usage.
// Status 0 follows a help text or a stop signal.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Shifts the shared option list four columns right, under --options LIST. The prepended spaces
// shift the first line, and each two-space line start widens to six for every later line,
// continuation lines included.
QString HelpText() {
    return QStringLiteral(
               "Usage: q720-sim [OPTIONS]\n"
               "Serves a simulated Q720 tachometer on a pseudo-terminal until SIGINT, SIGTERM or\n"
               "SIGHUP.\n"
               "Prints the terminal's device path on standard output; open it as the serial\n"
               "port (2400 baud, 8N1), or use --link to give it a fixed name.\n"
               "\n"
               "Options:\n"
               "  --model CODE        model code (720I, 720U or any other)\n"
               "  --firmware X.YY     firmware version\n"
               "  --serial N          serial number\n"
               "  --date DDMMYY       calibration date\n"
               "  --address N         module address\n"
               "  --status HHHHHHHH   status bytes 1 to 4\n"
               "  --speed N, --swing N, --period MS\n"
               "                      the moving speed\n"
               "  --actual VALUE, --output PERCENT, --relays HH\n"
               "                      pinned measure values\n"
               "  --sensor-current MA the calibrator's current at the sensor input\n"
               "  --fault SPEC        fault injection, repeatable (see fault= below)\n"
               "  --no-pace           take requests and reply at once instead of at 2400 baud\n"
               "  --link PATH         symbolic link to the terminal, removed at the end\n"
               "  --verbose           every request and reply on standard error\n"
               "  --options LIST      comma-separated NAME=VALUE items, as q720 --simulate=LIST\n"
               "                      takes them:\n"
               "%1"
               "  -h, --help          this text\n"
               "\n"
               "Example: q720-sim --link /tmp/q720 --model 720U --fault nak:A:2\n")
        .arg(InstrumentOptionsHelp()
                 .replace(QStringLiteral("\n  "), QStringLiteral("\n      "))
                 .prepend("    "));
}

// Called by the device's output observer. Without a level the output is back in normal operation.
// A current output is shown as the voltage across a 50 ohm burden, the level times 50: a level of
// 0.02 shows 1.0000 V.
QString OutputReport(const Q720Device& device) {
    const std::optional<double> level = device.OutputLevel();
    if (!level)
        return QStringLiteral("analog output: back to normal operation\n");
    const QString meter =
        device.HasCurrentOutput()
            ? QStringLiteral("%1 V at a 50 Ohm burden").arg(*level * 50.0, 0, 'f', 4)
            : QStringLiteral("%1 V").arg(*level, 0, 'f', 4);
    return QStringLiteral("analog output: converter value %1, %2; PWM frequency %3 Hz\n")
        .arg(*device.OutputOverride())
        .arg(meter)
        .arg(device.QuartzFrequency(), 0, 'f', 3);
}

// Prints to standard error and returns the usage exit status for main to return.
int Usage(const QString& message) {
    std::fprintf(stderr, "q720-sim: %s\nTry q720-sim --help.\n", qPrintable(message));
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    q720::IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    // Single-dash words count as long options, so -model works like --model.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // This one list drives both addOption and the apply loop below, so each of these options
    // reaches ApplyInstrumentOption under its own name.
    const QStringList valued = {
        "model",  "firmware", "serial", "date",   "address", "status", "speed",   "swing",
        "period", "actual",   "output", "relays", "fault",   "link",   "options", "sensor-current"};
    for (const QString& name : valued)
        parser.addOption(QCommandLineOption(name, name, "value"));
    parser.addOption(QCommandLineOption("no-pace"));
    parser.addOption(QCommandLineOption("verbose"));
    parser.addOption(QCommandLineOption(QStringList{"h", "help"}));
    if (!parser.parse(app.arguments()))
        return Usage(parser.errorText());
    if (parser.isSet("help")) {
        std::fputs(qPrintable(HelpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return Usage("unexpected argument " + parser.positionalArguments().first());

    InstrumentOptions options;
    QString error;
    // The --options list is applied first, then each separate option in the order of this list,
    // with each option's values in the order given. So "--options serial=1 --serial 2" ends with
    // serial 2, and faults from both add up.
    if (!ParseInstrumentOptions(parser.value("options"), options, &error))
        return Usage(error);
    for (const QString& name : valued) {
        if (name == "options")
            continue;
        for (const QString& value : parser.values(name))
            if (!ApplyInstrumentOption(name, value, options, &error))
                return Usage(error);
    }
    // Applied last, so --no-pace wins over pace=on in --options. Without the flags, whatever the
    // options set stays.
    if (parser.isSet("no-pace"))
        options.pace = false;
    if (parser.isSet("verbose"))
        options.verbose = true;

    // The signals are taken by sigwait below; the serving thread inherits the mask. A shell
    // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
    // SIGHUP (its terminal closed) ends it as cleanly, link removed, unless started under nohup.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // std::signal returns the handler it replaces. SIGHUP joins the wait set only when it was not
    // ignored at start; otherwise the ignore is put back, since this call has just reset it to the
    // default.
    if (std::signal(SIGHUP, SIG_DFL) != SIG_IGN)
        sigaddset(&stopSignals, SIGHUP);
    else
        std::signal(SIGHUP, SIG_IGN);
    // Must come before instrument.Start. A thread started earlier would keep an unblocked mask and
    // could take a signal with its default action, ending the process without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PtyInstrument instrument(options);
    if (options.verbose) {
        // Set before Start, so the serving thread finds the trace from the first byte. It prints
        // each request and reply in hex, or "(nothing)" for an empty reply.
        instrument.SetTrace([](const QByteArray& request, const Reply& reply) {
            std::fprintf(stderr, "-> %s\n<- %s (after %u ms)\n", HexTrace(request).constData(),
                         reply.bytes.isEmpty() ? "(nothing)" : HexTrace(reply.bytes).constData(),
                         reply.delayMs);
        });
    }
    // What the service technician's meters would show while a calibration drives the output.
    instrument.WithDevice([](Q720Device& device) {
        // Each change of the analog output is written to standard error through OutputReport.
        device.SetOutputObserver(
            [](const Q720Device& d) { std::fputs(qPrintable(OutputReport(d)), stderr); });
    });
    if (!instrument.Start(&error)) {
        std::fprintf(stderr, "q720-sim: %s\n", qPrintable(error));
        return kExitFailed;
    }
    // Flushed at once: a script reading the path through a pipe would otherwise wait for the
    // buffered line while the process sits in sigwait.
    std::printf("%s\n", qPrintable(instrument.DevicePath()));
    std::fflush(stdout);

    int received = 0;
    // Blocks until one of the stop signals arrives. Stop then ends the serving thread and removes
    // the link, and the exit status is 0 whichever signal it was.
    sigwait(&stopSignals, &received);
    instrument.Stop();
    return 0;
}
