#pragma once

#include <QStringList>

// q720ctl's instrument commands; each returns the exit status (0 completed, 1 refused or
// failed, 2 wrong usage).
namespace q720::cli {

int RunRead(const QStringList& args);
int RunWrite(const QStringList& args);

} // namespace q720::cli
