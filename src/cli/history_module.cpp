// The history module of q720ctl: the history command and the recording of the instrument
// commands, the only parts of the program that take Qt SQL.

#include "cli/history_commands.h"
#include "cli/module_tables.h"
#include "cli/shared_history_commands.h"
#include "model/constants.h"

namespace q720::cli {

namespace {

void RecordParameters(HistoryOperation operation, const CQX1720_Document& document,
                      const QString& file) {
    RecordInHistory(operation, document, file);
}

void RecordService(HistoryOperation operation, const CDeviceInfo& device) {
    RecordInHistory(operation, device);
}

constexpr HistoryModule kTable{
    {kApplicationVersion, sizeof(HistoryModule)},
    RunHistory,
    RecordParameters,
    RecordService,
    ForwardAfterCommand,
};

} // namespace

} // namespace q720::cli

extern "C" Q_DECL_EXPORT const q720::cli::HistoryModule* q720ctl_history_module() {
    return &q720::cli::kTable;
}
