/*
 * Wraps QCommandLineParser for a single q720ctl command. The constructor sets the description, the
 * optional positional name and --help. AddFlag and AddOption register options, and AddOption also
 * remembers the names that take values. Parse checks, in this order: parser errors, --help, empty
 * values of the output, base and trace options, and the count of positional arguments. When it
 * returns false, exitCode_ holds the status the caller should return.
 */
#include "cli/usage.h"

#include "cli/cli_messages.h"

namespace q720::cli {

Usage::Usage(const char* command, const char* positionals, const QString& description)
    : command_(QString::fromLatin1(command)) {
    parser_.setApplicationDescription(description);
    // An empty `positionals` text, as serial passes, adds no positional argument to the help.
    if (positionals[0] != '\0')
        parser_.addPositionalArgument(QString::fromLatin1(positionals), QString(),
                                      QString::fromLatin1(positionals));
    parser_.addHelpOption();
}

void Usage::AddFlag(const QString& name, const QString& help) {
    parser_.addOption(QCommandLineOption(name, help));
}

void Usage::AddOption(const QString& shortName, const QString& name, const QString& valueName,
                      const QString& help) {
    // Only the names in valueOptions_ are checked for an empty value in Parse.
    valueOptions_.append(name);
    QStringList names{name};
    if (!shortName.isEmpty())
        names.prepend(shortName);
    parser_.addOption(QCommandLineOption(names, help, valueName));
}

bool Usage::Parse(const QStringList& args, int minPositionals, int maxPositionals) {
    QStringList full = args;
    // QCommandLineParser takes the first element as the program name; prepending one lets `args`
    // hold the arguments alone.
    full.prepend(QStringLiteral("q720ctl %1").arg(command_));
    if (!parser_.parse(full)) {
        PrintError(QStringLiteral("q720ctl %1: %2 (see q720ctl %1 --help)")
                       .arg(command_, parser_.errorText()));
        exitCode_ = 2;
        return false;
    }
    if (parser_.isSet(QStringLiteral("help"))) {
        // The toolkit's usage line names the binary's path; name the command instead.
        QString help = parser_.helpText();
        // Rewrites the first line, up to its newline. Whatever follows " [options] " is kept, so a
        // line ending in "[options] show" becomes "Usage: q720ctl calibrate [options] show".
        // Without that marker, `rest` is empty.
        const qsizetype end = help.indexOf(QLatin1Char('\n'));
        const QString rest = help.left(end).section(QStringLiteral(" [options] "), 1);
        help.replace(0, end, QStringLiteral("Usage: q720ctl %1 [options] %2").arg(command_, rest));
        PrintOut(help);
        exitCode_ = 0;
        return false;
    }
    // An unset variable in a script gives an empty name; taken as "not given" it would
    // overwrite the input, start from the standard parameters or skip the trace.
    for (const char* option : {"output", "base", "trace"}) {
        const QString name = QString::fromLatin1(option);
        // The valueOptions_ check comes first, so isSet is never called on a name this command did
        // not define.
        if (valueOptions_.contains(name) && parser_.isSet(name) && parser_.value(name).isEmpty()) {
            PrintError(QStringLiteral("q720ctl %1: --%2 takes a name, not an empty text (see "
                                      "q720ctl %1 --help)")
                           .arg(command_, name));
            exitCode_ = 2;
            return false;
        }
    }
    const int n = PositionalCount();
    // With calibrate's (1, 1), giving no action or two of them fails with exit 2; a maxPositionals
    // of -1 skips the upper check.
    if (n < minPositionals || (maxPositionals >= 0 && n > maxPositionals)) {
        PrintError(QStringLiteral("q720ctl %1: wrong number of arguments (see q720ctl %1 --help)")
                       .arg(command_));
        exitCode_ = 2;
        return false;
    }
    return true;
}

} // namespace q720::cli
