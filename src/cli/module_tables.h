#pragma once

// What q720ctl's modules offer the program. The report (Qt Gui and printing) and the
// commissioning history (Qt SQL) are modules of their own, loaded only by the commands that use
// them, so that every other call starts with Qt Core and Qt Serial Port alone: most of a short
// command's time would otherwise go to the dynamic loader. Both sides are built from one tree and
// pass the core's own types; a module of another build is refused rather than called.

#include "model/module_loading.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

class QCoreApplication;

namespace q720 {
struct CDeviceInfo;
class CQX1720_Document;
enum class HistoryOperation : uint8_t;
} // namespace q720

namespace q720::cli {

struct ReportModule {
    ModuleStamp stamp;
    // The application the report draws in: its fonts take a QGuiApplication (on the offscreen
    // platform when none is chosen). Made once the program's own QCoreApplication is gone.
    QCoreApplication* (*makeApplication)(int& argc, char** argv);
    // q720ctl report ARGS; the exit status.
    int (*run)(const QStringList& args);
};

struct HistoryModule {
    ModuleStamp stamp;
    // q720ctl history ARGS; the exit status.
    int (*run)(const QStringList& args);
    // Records a completed operation; a failure is one line on standard error.
    void (*recordParameters)(HistoryOperation operation, const CQX1720_Document& document,
                             const QString& file);
    void (*recordService)(HistoryOperation operation, const CDeviceInfo& device);
    // After a command that recorded: forwards the records that wait to a team's shared history
    // within a deadline; returns the command's exit status unchanged.
    int (*forwardRecorded)(int status);
};

// The one function each module exports: it returns the module's table.
using ReportModuleEntry = const ReportModule* (*)();
using HistoryModuleEntry = const HistoryModule* (*)();
inline constexpr char kReportModuleEntry[] = "q720ctl_report_module";
inline constexpr char kHistoryModuleEntry[] = "q720ctl_history_module";

} // namespace q720::cli
