#pragma once

#include <functional>

namespace q720 {

// Work with a server that must not hold a command-line program up: libpq's own connect_timeout
// bounds each address, but not the name lookup before it.
//
// Runs `work` on a worker thread, handing it `connected`, which it calls once the server has
// answered (or refused); false from it means the caller has given up waiting, and the work
// must then do nothing more that the caller would see (print, say). Returns true when the work
// ended, waiting for it as long as it takes once it has connected; false when it had neither
// connected nor ended within `deadlineMs` (or, with `wholeWork`, had not ended within it). The
// worker is then left to itself, blocked in the network: the program must not run its exit handlers
// under it, and ends through EndProgram once it has said what it has to say.
// `answered`, when given, tells whether the server had answered by then.
bool RunWithDeadline(const std::function<void(const std::function<bool()>& connected)>& work,
                     int deadlineMs, bool wholeWork = false, bool* answered = nullptr);

// Ends the program at once with `status`, its output flushed: for a program that left a worker
// blocked on the network, whose exit handlers would pull the connection from under it. Work
// stopped so is harmless by design (records are forwarded by identity, each transaction whole).
[[noreturn]] void EndProgram(int status);

} // namespace q720
