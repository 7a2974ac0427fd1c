#pragma once

#include "cli/cli_messages.h"
#include "comm/comm_seams.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// q720ctl on several instruments at once: a thread a port, each with its own line, engine,
// trace files and messages, so that one instrument that is slow, silent or unplugged holds up
// or stops no other.
namespace q720::cli {

class Usage;

// The ports --port names, in the order given.
QStringList GivenPorts(const Usage& usage);

// The name a port goes by in trace file names and in output names: "COM3" for a COM number,
// the device's own name ("ttyUSB1") for a path, any character a file name must not hold as '_'.
QString PortTag(const QString& port);

// One port's part of the run.
struct PortRun {
    QString port;
    CollectedMessages messages; // the port's boxes, for its result line
    bool opened = false;        // its line was opened and the session ran on it
};

// Opens the ports (no --simulate with them, none named twice) with the link options and runs
// `session(index, seams)` on each at once, its boxes going to runs[index].messages; returns
// when every port has ended. With several ports the trace file names carry the port's tag.
// Returns 0, or 2 for wrong usage and 1 when the trace folder cannot be made (message printed,
// nothing opened). Run it with StopSignals installed: a port the stop request came before is
// not opened.
int RunOnPorts(const Usage& usage, bool simulate, std::vector<PortRun>& runs,
               const std::function<void(size_t index, const CommSeams& seams)>& session);

} // namespace q720::cli
