/*
 * Turns the argument list into one CommandLine action and builds the usage text. Arguments are
 * read left to right, and the first help, version or error ends the parse at once.
 */
#include "app/command_line.h"

#include "sim/instrument_link.h"
#include "sim/instrument_options.h"

namespace q720 {

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine result;
    // Sets the error action and returns a copy of the result so far, so each failing branch can
    // simply return it; any file or simulate fields already set stay in that copy.
    const auto fail = [&result](const QString& error) {
        result.action = CommandLine::Action::Error;
        result.error = error;
        return result;
    };
    // After "--", every later argument counts as a file name, even "--help", "-x" or a second
    // "--".
    bool optionsEnded = false;
    for (const QString& arg : arguments) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            // Help and version win over whatever follows: "--help a b" gives Help, although two
            // files would otherwise be an error.
            result.action = CommandLine::Action::Help;
            return result;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            result.action = CommandLine::Action::Version;
            return result;
        } else if (!optionsEnded && sim::IsSimulateOption(arg, &result.simulateOptions)) {
            result.simulate = true;
        } else if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return fail(QStringLiteral("unknown option %1").arg(arg));
        } else if (result.file.isEmpty()) {
            result.file = arg;
        } else {
            return fail(QStringLiteral("only one configuration file can be opened"));
        }
    }
    return result;
}

QString CommandLineUsage() {
    return QStringLiteral(
               "Usage: q720 [--simulate[=OPTIONS]] [FILE]\n"
               "\n"
               "Configuration program for the Q720 tachometer.\n"
               "\n"
               "  FILE                 a configuration file (.qxc) to open\n"
               "  --simulate[=OPTIONS] use a simulated instrument for this run instead of the\n"
               "                       configured serial interface (the stored settings stay as\n"
               "                       they are); OPTIONS is a comma-separated list, see below\n"
               "  --help               show this text\n"
               "  --version            show the program version\n"
               "\n"
               "Options of the simulated instrument:\n") +
           sim::InstrumentOptionsHelp();
}

} // namespace q720
