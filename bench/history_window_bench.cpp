// File > History of the desktop program on a given history database, once per run: the time
// from the command until the window's list has painted its first rows, and the program's
// resident memory before the command. bench/history_scale_bench.py runs it on a large history
// and, alternately, on an empty one as the reference, and takes its peak memory. With a shared
// history's address, the rows waited for are the shared ones, which the window shows once the
// server has answered (bench/shared_history_bench.py).
//   q720_history_window_bench DATABASE [SHARED_URI]
// Prints one line: first_rows_ms=... rows=... before_mib=...
#include "app/app_settings.h"
#include "app/main_frame.h"
#include "app/qt_user_messages.h"
#include "app/qx1720_app.h"
#include "model/string_table.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstring>

namespace {

// A line of /proc/self/status in MiB.
double StatusMiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toDouble() /
                   1024.0;
    return 0;
}

// Waits for the first paint of the history list that shows rows (or, on an empty history, its
// first paint at all), then closes the window once that paint is done.
class FirstRows : public QObject {
public:
    FirstRows(QElapsedTimer& clock, bool shared) : clock_(clock), shared_(shared) {}
    double ms = -1;
    int rows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (ms >= 0 || event->type() != QEvent::Paint)
            return false;
        auto* view = qobject_cast<QTreeView*>(watched->parent());
        if (!view || view->objectName() != QLatin1String("historyRows") ||
            watched != view->viewport())
            return false;
        QTimer::singleShot(0, view, [this, view] {
            if (ms >= 0)
                return;
            rows = view->model()->rowCount();
            if (rows == 0 && view->model()->canFetchMore({}))
                return; // painted before its rows came
            if (shared_ && !ShowsWhoMadeEachRecord(*view->model()))
                return; // this PC's records, shown while the server is asked
            ms = double(clock_.nsecsElapsed()) / 1e6;
            // The window comes from the history module, as in the program.
            if (auto* window = qobject_cast<QDialog*>(view->window()))
                window->reject();
        });
        return false;
    }

private:
    // Only a shared history's rows name the PC and the user that made each record.
    static bool ShowsWhoMadeEachRecord(const QAbstractItemModel& model) {
        const QString pc = q720::LoadText(q720::IDS_HISTORY_MADE_BY_COLUMNS).section('|', 0, 0);
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == pc)
                return true;
        return false;
    }

    QElapsedTimer& clock_;
    bool shared_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: q720_history_window_bench DATABASE [SHARED_URI]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);
    QTemporaryDir home;
    q720::AppSettings settings(home.filePath(QStringLiteral("settings.ini")));
    settings.SetValue(QStringLiteral("Settings"), QStringLiteral("HistoryDatabase"),
                      QFile::decodeName(argv[1]));
    const bool shared = argc == 3;
    if (shared)
        settings.SetValue(QStringLiteral("Settings"), QStringLiteral("SharedHistory"),
                          QString::fromUtf8(argv[2]));
    q720::QtUserMessages messages;
    q720::CQX1720App app(settings, messages);
    if (!app.InitInstance({})) {
        std::fputs("history window bench: the program did not start\n", stderr);
        return 1;
    }
    // A box (a history that cannot be opened) or a window that never shows rows must not hang
    // the run.
    QTimer::singleShot(60000, [] {
        std::fputs("history window bench: no rows within 60 s\n", stderr);
        std::_Exit(1);
    });
    QElapsedTimer clock;
    FirstRows first(clock, shared);
    double before = 0;
    QTimer::singleShot(200, [&] {
        before = StatusMiB("VmRSS:");
        qapp.installEventFilter(&first);
        clock.start();
        app.MainFrame().RunCommand(q720::ID_FILE_HISTORY);
        qapp.removeEventFilter(&first);
        qapp.quit();
    });
    qapp.exec();
    app.ExitInstance();
    if (first.ms < 0) {
        std::fputs("history window bench: the window showed no rows\n", stderr);
        return 1;
    }
    std::printf("first_rows_ms=%.1f rows=%d before_mib=%.1f\n", first.ms, first.rows, before);
    return 0;
}
