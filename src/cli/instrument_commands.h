#pragma once

#include "comm/comm_seams.h"
#include "comm/parameter_procedures.h"

#include <QStringList>

class QSettings;
#include <functional>

// q720ctl's instrument commands; each returns the exit status (0 completed, 1 refused or
// failed, 2 wrong usage).
namespace q720 {
class CQX1720_Document;
}

namespace q720::cli {

class Usage;

int RunRead(const QStringList& args);
int RunWrite(const QStringList& args);

// What every instrument command shares: --port, --simulate, --answer-delay and, when the
// command writes a trace, --trace naming its files.
// `severalPorts`: the command takes --port more than once (read, write, info, diff).
void AddLinkOptions(Usage& usage, const char* traceFiles, bool severalPorts = false);
// What --help says of a command on several ports: the result lines, exit status and Ctrl+C.
QString SeveralPortsHelp();
// read's and write's --json: the result lines as JSON Lines.
void AddResultOptions(Usage& usage);
// read and write: whether the command runs through the result lines (several --port, or
// --json); info and diff, whose --json prints one instrument's data, ask GivenPorts instead.
bool OnSeveralPorts(const Usage& usage);
// The extra answer time --answer-delay gives, else the one stored in `settings`; false with the
// message printed when the option's value is wrong.
bool AnswerDelay(const Usage& usage, const QSettings& settings, uint32_t& delay);
// Makes the folder --trace names and sends the traces there; false with the message printed
// when it cannot be made. Without --trace nothing changes.
bool OpenTraceFolder(const Usage& usage);

// The transaction engine's activity indicators have no meaning on the command line.
class NoIndicators final : public INotifications {
public:
    intptr_t Notify(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

// Opens the line those options name and runs `session` on it: its status, or 1 (2 for wrong
// usage) with the message printed when the line could not be opened. Nothing is sent before
// `session` runs. While it runs, SIGINT and SIGTERM set the stop request (comm/stop_request.h).
int RunOnInstrument(const Usage& usage, bool simulate, const QString& simulateOptions,
                    IUserMessages& messages, const std::function<int(const CommSeams&)>& session);

// Runs Read or Write Parameters on the document over the line the options name, its boxes
// printed; the exit status: 0 when it completed, 1 when it was refused or failed, 2 for wrong
// usage.
// `untold`, when given, is set when the procedure ended without completing or telling why: a
// stop request ended it before it sent anything it must finish.
using Procedure = bool (*)(const CommSeams&, const ParameterJob&);
int RunProcedure(Procedure procedure, const Usage& usage, bool simulate,
                 const QString& simulateOptions, CQX1720_Document& document,
                 IUserMessages& messages, bool* untold = nullptr);
// The same on a line already open: whether the procedure completed.
bool RunTransfer(Procedure procedure, const CommSeams& seams, CQX1720_Document& document,
                 IUserMessages& messages, bool* untold = nullptr);

// For a command that SIGINT or SIGTERM asked to stop: says on standard error what `state` it
// was left in, and gives the exit status 128 + the signal (130 or 143).
int EndStopped(const char* command, const QString& state);

} // namespace q720::cli
