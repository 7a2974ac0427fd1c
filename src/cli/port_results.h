#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// How each port of a command on several instruments ended, and the lines that say so.
namespace q720::cli {

enum class PortState {
    Done,       // the command completed on the instrument
    Differs,    // diff: the instrument completed the read but holds other parameters
    Failed,     // refused, failed or stopped after it had begun
    NotStarted, // a stop came before anything was sent that had to be finished
};

struct PortResult {
    QString port;              // as given with --port
    int32_t serialNumber = -1; // -1 while the instrument has not told it
    PortState state = PortState::NotStarted;
    QString message;
};

// "done", "differs", "failed" or "not started".
QString StateName(PortState state);

// One line a port, in the order given: "PORT: RESULT[, serial number N]: MESSAGE".
QString ResultLines(const std::vector<PortResult>& results);
// One JSON object a line (JSON Lines), in the order given: {"port", "serialNumber" (null while
// not known), "result", "message"}.
QString ResultJsonLines(const std::vector<PortResult>& results);

// 0 when every port is done, else 1.
int ResultStatus(const std::vector<PortResult>& results);

} // namespace q720::cli
