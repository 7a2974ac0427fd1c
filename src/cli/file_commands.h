#pragma once

#include <QStringList>

// q720ctl's file commands. Each takes the arguments after its name and returns the exit status:
// 0 done, 1 refused or failed, 2 wrong usage.
namespace q720::cli {

int RunNew(const QStringList& args);
int RunShow(const QStringList& args);
int RunSet(const QStringList& args);
int RunCheck(const QStringList& args);

} // namespace q720::cli
