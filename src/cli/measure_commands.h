#pragma once

#include <QStringList>

// q720ctl's commands that look at the instrument without changing it: the About Q720 read and
// the measure data. Each returns the exit status (0 done, 1 failed, 2 wrong usage).
namespace q720::cli {

int RunInfo(const QStringList& args);
int RunMeasure(const QStringList& args);

} // namespace q720::cli
