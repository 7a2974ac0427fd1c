// The report module of q720ctl: the report command and the QGuiApplication its drawing takes.

#include "cli/module_tables.h"
#include "cli/report_command.h"
#include "model/constants.h"

#include <QGuiApplication>
#include <cstdio>

namespace q720::cli {

namespace {

QCoreApplication* MakeApplication(int& argc, char** argv) {
    // The report draws text, which takes the toolkit's fonts; it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's start-up warnings (no runtime folder in a headless session) are noise on a
    // tool's standard error; what goes wrong later is still told.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
    auto* app = new QGuiApplication(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

constexpr ReportModule kTable{
    {kApplicationVersion, sizeof(ReportModule)},
    MakeApplication,
    RunReport,
};

} // namespace

} // namespace q720::cli

extern "C" Q_DECL_EXPORT const q720::cli::ReportModule* q720ctl_report_module() {
    return &q720::cli::kTable;
}
