#pragma once

#include <QCommandLineParser>
#include <QStringList>

namespace q720::cli {

// The command line of one q720ctl command: its options, --help, and the count of positionals.
class Usage {
public:
    Usage(const char* command, const char* positionals, const QString& description);

    void AddFlag(const QString& name, const QString& help);
    void AddOption(const QString& shortName, const QString& name, const QString& valueName,
                   const QString& help);

    // False when the command should end now: --help was printed (exit 0) or the usage was wrong
    // (message printed, exit 2). maxPositionals -1 means no upper bound.
    bool Parse(const QStringList& args, int minPositionals, int maxPositionals);
    int ExitCode() const { return exitCode_; }

    // IsSet for an option some commands lack: the toolkit warns about an undefined name.
    bool WasGiven(const QString& name) const { return parser_.optionNames().contains(name); }
    bool IsSet(const QString& name) const { return parser_.isSet(name); }
    QString Value(const QString& name) const { return parser_.value(name); }
    // Every value of an option given more than once, in the order given.
    QStringList Values(const QString& name) const { return parser_.values(name); }
    int PositionalCount() const { return int(parser_.positionalArguments().size()); }
    QString Positional(int i) const { return parser_.positionalArguments().value(i); }
    QStringList PositionalArguments() const { return parser_.positionalArguments(); }

private:
    QString command_;
    QCommandLineParser parser_;
    QStringList valueOptions_;
    int exitCode_ = 0;
};

} // namespace q720::cli
