#pragma once

#include <QString>
#include <QStringList>

namespace q720 {

// What the desktop program's command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;
    bool simulate = false;
    QString simulateOptions;
    QString error;
};

// Arguments without the program name: [--simulate[=OPTIONS]] [FILE], --help, --version.
CommandLine ParseCommandLine(const QStringList& arguments);
QString CommandLineUsage();

} // namespace q720
