#pragma once

#include <QStringList>

namespace q720::cli {

// q720ctl diff A B, or q720ctl diff FILE --port DEVICE: what differs, field by field. Exit
// status as diff's: 0 nothing differs, 1 something does, 2 wrong usage or trouble.
int RunDiff(const QStringList& args);

} // namespace q720::cli
