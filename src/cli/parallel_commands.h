#pragma once

#include <QString>

// read, write, info and diff on several instruments at once, for a production line: every port
// on its own thread, one result line a port in the order given once all are done. Each returns
// the exit status: 0 when every port is done, 1 when any is not, 2 for wrong usage, 128 + the
// signal when SIGINT or SIGTERM stopped the run.
namespace q720::cli {

class Usage;

// `pattern` names each port's output with {serial} and {port}.
int RunReadOnPorts(const Usage& usage, bool simulate, const QString& base, const QString& pattern,
                   bool json);
int RunWriteOnPorts(const Usage& usage, bool simulate, const QString& file, bool json);
int RunInfoOnPorts(const Usage& usage, bool simulate, bool json);
int RunDiffOnPorts(const Usage& usage, bool simulate, const QString& file, bool json);

} // namespace q720::cli
