#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/main_frame.h"
#include "app/program_icon.h"
#include "app/qt_user_messages.h"
#include "app/qx1720_app.h"
#include "app/signal_ending.h"
#include "model/constants.h"
#include "model/file_store.h"
#include "model/string_table.h"
#include "model/translations.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// For the polling benchmark: Q720 > Start once the shown window is idle, then Stop and File > Exit
// after this many measure cycles, as a user would choose them.
void MeasureThenExit(q720::CQX1720App& app, int cycles) {
    q720::CQX1720_MainFrame& frame = app.MainFrame();
    QTimer::singleShot(0, &frame, [&frame, cycles] {
        auto done = std::make_shared<int>(0);
        frame.updateViews = [&frame, done, cycles, update = frame.updateViews](int hint) {
            update(hint);
            if (hint == 1 && ++*done == cycles)
                QTimer::singleShot(0, &frame, [&frame] {
                    frame.RunCommand(q720::ID_MEASURE_STOP);
                    frame.RunCommand(q720::ID_APP_EXIT);
                });
        };
        if (!frame.RunCommand(q720::ID_MEASURE_START) || !frame.IsPolling()) {
            std::fputs("q720: Start did not begin reading measure data\n", stderr);
            QApplication::exit(1);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    q720::IgnoreFileSizeSignal();
    // Help and version need no display.
    for (int i = 1; i < argc; ++i) {
        const QLatin1String arg(argv[i]);
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(qPrintable(q720::CommandLineUsage()), stdout);
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            std::printf("q720 %s\n", q720::kApplicationVersion);
            return 0;
        }
    }

    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvex"));
    QApplication::setApplicationName(q720::LoadText(q720::IDS_APP_TITLE));
    QApplication::setApplicationVersion(QLatin1String(q720::kApplicationVersion));
    QApplication::setDesktopFileName(QStringLiteral("q720"));
    QApplication::setWindowIcon(q720::ProgramIcon());

    // QApplication has taken its own options out of argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const q720::CommandLine commandLine = q720::ParseCommandLine(arguments);
    switch (commandLine.action) {
    case q720::CommandLine::Action::Help:
    case q720::CommandLine::Action::Version:
        return 0; // answered above
    case q720::CommandLine::Action::Error:
        std::fprintf(stderr, "q720: %s\n\n%s", qPrintable(commandLine.error),
                     qPrintable(q720::CommandLineUsage()));
        return 2;
    case q720::CommandLine::Action::Run:
        break;
    }

    q720::AppSettings settings;
    // Before any window or text: every text is made in the language chosen here.
    const q720::Translations translations(settings.Language());
    if (!translations.Loaded())
        std::fprintf(stderr, "q720: %s\n", qPrintable(translations.Problem()));
    q720::QtUserMessages messages;
    q720::CQX1720App app(settings, messages);
    const q720::SignalEnding signalEnding(app);
    q720::StartupOptions options;
    options.file = commandLine.file;
    options.simulate = commandLine.simulate;
    options.simulateOptions = commandLine.simulateOptions;
    const bool started = app.InitInstance(options);
    // For the start-up benchmark: end as soon as the shown window has nothing left to do.
    if (started && qEnvironmentVariableIsSet("Q720_QUIT_WHEN_IDLE"))
        QTimer::singleShot(0, &qapp, &QApplication::quit);
    // For the tests and the benchmark of ending: File > Exit, as a user chooses it, once the
    // shown window is idle. The line on standard error marks the moment for the benchmark.
    if (started && qEnvironmentVariableIsSet("Q720_EXIT_WHEN_IDLE"))
        QTimer::singleShot(0, &app.MainFrame(), [&app] {
            std::fputs("q720: File > Exit\n", stderr);
            std::fflush(stderr);
            app.MainFrame().RunCommand(q720::ID_APP_EXIT);
        });
    if (const int cycles = qEnvironmentVariableIntValue("Q720_MEASURE_CYCLES");
        started && cycles > 0)
        MeasureThenExit(app, cycles);
    const int status = started ? qapp.exec() : 1;
    app.ExitInstance();
    // Everything is stored and the instrument let go by now. A forwarding to the shared history
    // may still wait in the network, where the exit handlers would pull its connection from
    // under it; stopped anywhere, it loses nothing and forwards nothing twice.
    if (app.HistoryForwarding()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
