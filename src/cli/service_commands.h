#pragma once

#include <QStringList>

// q720ctl's service functions, unlocked by the same stored service codes as in the desktop
// program. Each returns the exit status (0 done, 1 refused or failed, 2 wrong usage).
namespace q720::cli {

int RunSerial(const QStringList& args);
int RunCalibrate(const QStringList& args);

} // namespace q720::cli
