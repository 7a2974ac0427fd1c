#pragma once

#include "history/history_store.h"

#include <QStringList>

namespace q720 {
struct CDeviceInfo;
class CQX1720_Document;
} // namespace q720

// q720ctl's view of the commissioning history, and its recording of the instrument commands.
namespace q720::cli {

// `history [--serial N] [--json]` and `history show ID [-o FILE]`; the exit status.
int RunHistory(const QStringList& args);

// Adds a completed operation on the document's instrument to the history that the settings
// name. A failure is one line on standard error and changes nothing else.
void RecordInHistory(HistoryOperation operation, const CQX1720_Document& document,
                     const QString& file);
// The same for a service function, which reads no parameter set.
void RecordInHistory(HistoryOperation operation, const CDeviceInfo& device);

} // namespace q720::cli
