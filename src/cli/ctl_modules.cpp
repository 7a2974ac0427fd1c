#include "cli/ctl_modules.h"

#include "cli/cli_messages.h"
#include "model/module_loading.h"

#include <QCoreApplication>
#include <QDir>

namespace q720::cli::modules {

namespace {

// Loads a module from the folder that the build and the installation alike put at the same
// place relative to the program's own; nullptr with the message printed when it cannot be
// loaded or is not a module of this build.
template <typename Table>
const Table* Load(const char* fileName, const char* entryName, const QString& needs) {
    const QString path =
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" Q720CTL_MODULE_DIR "/") + QString::fromUtf8(fileName));
    QString why;
    const Table* table = LoadModule<Table>(path, entryName, QStringLiteral("q720ctl"), &why);
    if (!table)
        PrintError(QStringLiteral("q720ctl: %1: its module %2").arg(needs, why));
    return table;
}

// Each module is looked for once a run; a failure is told once.
const HistoryModule* History() {
    static const HistoryModule* const table =
        Load<HistoryModule>(Q720CTL_HISTORY_MODULE, kHistoryModuleEntry,
                            QStringLiteral("the commissioning history is not available"));
    return table;
}

} // namespace

const ReportModule* Report() {
    static const ReportModule* const table =
        Load<ReportModule>(Q720CTL_REPORT_MODULE, kReportModuleEntry,
                           QStringLiteral("the configuration report is not available"));
    return table;
}

int RunReport(const QStringList& args) {
    const ReportModule* report = Report();
    return report ? report->run(args) : 1;
}

int RunHistory(const QStringList& args) {
    const HistoryModule* history = History();
    return history ? history->run(args) : 1;
}

namespace {
bool recorded = false;
} // namespace

void RecordInHistory(HistoryOperation operation, const CQX1720_Document& document,
                     const QString& file) {
    recorded = true;
    if (const HistoryModule* history = History())
        history->recordParameters(operation, document, file);
}

void RecordInHistory(HistoryOperation operation, const CDeviceInfo& device) {
    recorded = true;
    if (const HistoryModule* history = History())
        history->recordService(operation, device);
}

int ForwardRecorded(int status) {
    if (!recorded)
        return status;
    const HistoryModule* history = History();
    return history ? history->forwardRecorded(status) : status;
}

} // namespace q720::cli::modules
