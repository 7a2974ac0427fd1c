// q720ctl: the program's core from the command line, for scripts and production lines.

#include "cli/cli_messages.h"
#include "cli/ctl_modules.h"
#include "cli/diff_command.h"
#include "cli/file_commands.h"
#include "cli/instrument_commands.h"
#include "cli/measure_commands.h"
#include "cli/service_commands.h"
#include "model/constants.h"
#include "model/file_store.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// One subcommand: the name compared with the first argument, the summary printed in the overview,
// and the function that gets the remaining arguments and returns the exit status.
struct Command {
    const char* name;
    const char* summary;
    std::function<int(const QStringList&)> run;
};

// This order is both the order of the overview's listing and the order main searches; the names
// are all different, so at most one entry matches.
const Command kCommands[] = {
    {"new", "save a configuration with the standard parameters", q720::cli::RunNew},
    {"show", "print the parameters of a configuration file", q720::cli::RunShow},
    {"set", "change parameters of a configuration file", q720::cli::RunSet},
    {"check", "check a configuration file against the dialogs' entry rules", q720::cli::RunCheck},
    {"read", "read the parameters from the instrument into a file", q720::cli::RunRead},
    {"write", "write the parameters of a file into the instrument", q720::cli::RunWrite},
    {"info", "read the instrument's type, firmware, serial number and name", q720::cli::RunInfo},
    {"measure", "read the measure data, once a cycle, as text, JSON or CSV", q720::cli::RunMeasure},
    {"report", "make the configuration report of a file as a PDF", q720::cli::modules::RunReport},
    {"diff", "compare two files, or a file with the instrument, field by field",
     q720::cli::RunDiff},
    {"serial", "read or change the instrument's serial number (service)", q720::cli::RunSerial},
    {"calibrate", "show the instrument's calibration values (service)", q720::cli::RunCalibrate},
    {"history", "list the commissioning history, or a record's parameters",
     q720::cli::modules::RunHistory},
};

QString Overview() {
    QString text = QStringLiteral("Usage: q720ctl COMMAND [OPTIONS] ARGUMENTS\n\n"
                                  "Configuration files and instruments of the Q720 tachometer.\n\n"
                                  "Commands:\n");
    // leftJustified(10) pads each name to 10 columns; the longest name, "calibrate", has 9, so
    // every summary starts in the same column.
    for (const Command& c : kCommands)
        text +=
            QStringLiteral("  %1%2\n")
                .arg(QString::fromLatin1(c.name).leftJustified(10), QString::fromLatin1(c.summary));
    text += QStringLiteral("\n'q720ctl COMMAND --help' describes a command.\n"
                           "Exit status: 0 done, 1 refused or failed, 2 wrong usage.\n");
    return text;
}

// An argument the locale's encoding cannot decode comes to the commands with U+FFFD in place
// of its bad bytes, so that a file name would name another file: such arguments are refused.
bool ArgumentsDecode(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        // Decoding with the locale and encoding back as a file name must give the same bytes; a
        // byte the locale cannot decode becomes U+FFFD, which does not encode back to it, so the
        // comparison fails.
        const QByteArray raw(argv[i]);
        if (QFile::encodeName(QString::fromLocal8Bit(raw)) == raw)
            continue;
        QString shown;
        // Printable ASCII is shown as itself and any other byte as \x with two hex digits, e.g.
        // 0xE9 as \xe9; uint8_t keeps a negative char from printing as a sign-extended value.
        for (const char c : raw)
            shown += c >= 0x20 && c < 0x7F
                         ? QString(QLatin1Char(c))
                         : QStringLiteral("\\x%1").arg(uint8_t(c), 2, 16, QLatin1Char('0'));
        q720::cli::PrintError(
            QStringLiteral("q720ctl: the argument '%1' is not valid text in the system's "
                           "encoding; it is refused rather than read as another name")
                .arg(shown));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    q720::IgnoreFileSizeSignal();
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    // Only the report draws, in an application of the report module (Qt Gui); the module is
    // found from the program's folder, which takes an application to know.
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) {
        const q720::cli::ReportModule* report = q720::cli::modules::Report();
        // Without a report module, the report command ends with status 1 before any argument is
        // checked.
        if (!report)
            return 1;
        // The first application is destroyed before the report module's one is made, because Qt
        // allows only one application object at a time.
        app.reset();
        app.reset(report->makeApplication(argc, argv));
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(q720::LoadText(q720::IDS_APP_TITLE));
    // The version set here is what --version prints.
    QCoreApplication::setApplicationVersion(QString::fromLatin1(q720::kApplicationVersion));

    // The check uses the raw argv, because QCoreApplication::arguments() already holds the decoded
    // text with U+FFFD in it; a refused argument gives status 2, like other wrong usage.
    if (!ArgumentsDecode(argc, argv))
        return 2;
    // mid(1) drops the program's own name, so the first element is the command.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        // With no command, the overview goes to standard error with status 2; when help is asked
        // for, it goes to standard output with status 0.
        q720::cli::PrintError(Overview());
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        q720::cli::PrintOut(Overview());
        return 0;
    }
    if (name == QLatin1String("--version")) {
        q720::cli::PrintOut(
            QStringLiteral("q720ctl %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    // The result is printed by then: forwarding to a shared history never holds it up.
    for (const Command& c : kCommands)
        if (name == QLatin1String(c.name))
            return q720::cli::modules::ForwardRecorded(c.run(args));
    // Any first argument that is neither a command nor --help, -h, help or --version ends here,
    // e.g. "q720ctl --json" gives status 2.
    q720::cli::PrintError(QStringLiteral("q720ctl: unknown command '%1'\n\n").arg(name) +
                          Overview());
    return 2;
}
