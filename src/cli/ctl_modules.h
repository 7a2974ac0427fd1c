#pragma once

#include "cli/module_tables.h"
#include "history/history_store.h" // HistoryOperation alone: the store itself is the module's

#include <QStringList>

// The program's side of its modules (cli/module_tables.h): each is loaded from the program's
// module folder the first time a command needs it, and stays loaded. A module that cannot be
// loaded is a message on standard error, never a crash.
namespace q720::cli::modules {

// The report module; nullptr with the message printed when it cannot be loaded.
const ReportModule* Report();
// q720ctl report, from the module loaded before the application was made; 1 without it.
int RunReport(const QStringList& args);

// q720ctl history; 1, with the message printed, when the module cannot be loaded.
int RunHistory(const QStringList& args);
// Records a completed operation. Without the module it is one line on standard error and the
// operation stands, as with any history that cannot be written.
void RecordInHistory(HistoryOperation operation, const CQX1720_Document& document,
                     const QString& file);
void RecordInHistory(HistoryOperation operation, const CDeviceInfo& device);
// After a command returned `status`: when it recorded something, forwards the records that
// wait to a team's shared history (within a deadline; the status stays as it is). Commands that
// recorded nothing never reach the server.
int ForwardRecorded(int status);

} // namespace q720::cli::modules
