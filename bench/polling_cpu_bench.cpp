// CPU time of the desktop program while it reads measure data at the shortest display interval
// (250 ms) from the paced simulated instrument, as a share of wall time, against the same
// program idle in the same run. Both the whole process (the simulated instrument's thread
// included) and the user-interface thread alone are reported.
//   q720_polling_cpu_bench [SECONDS]   (default 20 per phase)
#include "app/app_settings.h"
#include "app/main_frame.h"
#include "app/qt_user_messages.h"
#include "app/qx1720_app.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

double Seconds(const timespec& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Sample {
    double wall;
    double process;
    double thread;
};

Sample Now() {
    timespec wall{};
    timespec thread{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double process =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return {Seconds(wall), process, Seconds(thread)};
}

// Runs the event loop for `seconds` and returns the CPU shares of one core.
Sample Phase(QApplication& qapp, int seconds) {
    const Sample start = Now();
    QTimer::singleShot(seconds * 1000, &qapp, &QApplication::quit);
    qapp.exec();
    const Sample end = Now();
    const double wall = end.wall - start.wall;
    return {wall, (end.process - start.process) / wall * 100.0,
            (end.thread - start.thread) / wall * 100.0};
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    QTemporaryDir home;
    q720::AppSettings settings(home.filePath(QStringLiteral("settings.ini")));
    settings.SetValue(QStringLiteral("Settings"), QStringLiteral("DisplayInterval"), 250);
    q720::QtUserMessages messages;
    q720::CQX1720App app(settings, messages);
    q720::StartupOptions options;
    options.simulate = true;
    if (!app.InitInstance(options)) {
        std::fputs("polling bench: the program did not start\n", stderr);
        return 1;
    }
    int cycles = 0;
    q720::CQX1720_MainFrame& frame = app.MainFrame();
    const auto update = frame.updateViews;
    frame.updateViews = [&cycles, update](int hint) {
        cycles += hint == 1;
        update(hint);
    };

    Phase(qapp, 1); // settle
    const Sample idle = Phase(qapp, seconds);
    if (!frame.RunCommand(q720::ID_MEASURE_START) || !frame.IsPolling()) {
        std::fputs("polling bench: Start did not begin polling\n", stderr);
        return 1;
    }
    cycles = 0;
    const Sample polling = Phase(qapp, seconds);
    const bool still = frame.IsPolling();
    frame.RunCommand(q720::ID_MEASURE_STOP);
    app.ExitInstance();

    std::printf("Polling at 250 ms against idle, %d s each (%% of one core)\n", seconds);
    std::printf("  %-28s %8s %8s\n", "", "process", "UI thread");
    std::printf("  %-28s %7.2f%% %7.2f%%\n", "idle", idle.process, idle.thread);
    std::printf("  %-28s %7.2f%% %7.2f%%\n", "polling", polling.process, polling.thread);
    std::printf("  cycles: %d (%.2f per second)%s\n", cycles, cycles / polling.wall,
                still ? "" : "  -- polling ended early");
    std::printf("  goal: polling below 10%% of one core: %s\n",
                polling.process < 10.0 ? "met" : "NOT met");
    return still ? 0 : 1;
}
