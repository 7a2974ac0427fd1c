// The commissioning history's costs, each against a reference measured in the same run:
// recording one operation against Read Parameters on the paced simulated instrument (goal:
// below 5 % of it), and listing one serial number's records from a history of 100,000 against
// a history that holds only those records (goal: at most 2 x, so the listing is indexed).
//
// Usage: q720_history_bench [ROUNDS]   (q720-sim must sit beside this program)
#include "comm/clock.h"
#include "comm/parameter_procedures.h"
#include "comm/serial_port.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "model/config_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace q720;

namespace {

// Stands in for the user: beeps are ignored, and any message box is printed and sets failed, which
// main checks after each read. It answers Ok so the procedure can still run to its end.
class FailLoudly final : public IUserMessages {
public:
    void Beep(BeepKind) override {}
    BoxAnswer ShowMessageBox(BoxOwner, const QString& text, const QString& caption, BoxButtons,
                             BoxIcon) override {
        std::fprintf(stderr, "unexpected message: %s: %s\n", qPrintable(caption), qPrintable(text));
        failed = true;
        return BoxAnswer::Ok;
    }
    bool failed = false;
};

// Sets done only on WM_READ_DONE and ignores every other notification; main checks done on the
// per-round instance to tell whether the read finished.
class Outcome final : public INotifications {
public:
    intptr_t Notify(uint32_t message, uintptr_t, intptr_t) override {
        if (message == WM_READ_DONE)
            done = true;
        return 0;
    }
    bool done = false;
};

// Takes the samples by value, so sorting leaves the caller's order alone. With an even count it
// picks the upper middle: {1, 2, 3, 4} gives v[2] = 3. An empty set gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// `count` records, serial numbers 1 ... `serials` in turn, in one transaction: the history's own
// schema, filled faster than a record at a time would.
bool Fill(const QString& path, int count, int serials, int onlySerial = 0) {
    {
        // Opening a HistoryStore and letting it go out of scope creates the file with the
        // history's schema. It is closed before the raw connection below opens the same file.
        HistoryStore store;
        if (!store.Open(path)) {
            std::fprintf(stderr, "%s\n", qPrintable(store.Error()));
            return false;
        }
    }
    bool ok = true;
    {
        // A named connection leaves the default one alone. db and q live in this inner scope, so
        // both are destroyed before removeDatabase("fill") runs.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        // BEGIN here and COMMIT below make every insert one transaction. Each step runs only while
        // ok holds, so the first failure skips the rest, COMMIT included.
        ok = ok && q.exec(QStringLiteral("BEGIN"));
        ok = ok && q.prepare(QStringLiteral(
                       "INSERT INTO records (recorded_at, operation, model, serial_number,"
                       " firmware, program, file, parameters) VALUES (?, 1, 'Q7x1', ?, 1.24,"
                       " 'q720ctl', '/plant/line.qxc', ?)"));
        const QString time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        const QByteArray parameters = StoreConfig(CConfig{});
        for (int i = 0; ok && i < count; ++i) {
            // Serials cycle 1, 2, ..., serials, 1, ... With 100,000 records and 1000 serials, each
            // serial gets 100 records. With onlySerial 500, only i where i % 1000 == 499 is kept,
            // which is the same 100 records.
            const int serial = i % serials + 1;
            if (onlySerial && serial != onlySerial)
                continue;
            q.addBindValue(time);
            q.addBindValue(serial);
            q.addBindValue(parameters);
            ok = q.exec();
        }
        ok = ok && QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase("fill");
    if (!ok)
        std::fprintf(stderr, "could not fill %s\n", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // A missing argument gives 5 rounds; a zero, negative or non-numeric one gives 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;

    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/q720-sim"), QStringList{});
    // The simulator must print its port path as its first line of output; start and that line each
    // get up to 5 s.
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "q720-sim did not start\n");
        return 1;
    }
    // Its destructor stops the simulator on every return from main, the early error returns
    // included.
    struct StopWhenDone {
        QProcess& process;
        ~StopWhenDone() {
            process.terminate();
            process.waitForFinished(3000);
        }
    } stopSim{sim};
    const QString portPath = QString::fromLocal8Bit(sim.readLine()).trimmed();
    CSerialPort port;
    if (!port.Open(portPath)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(portPath));
        return 1;
    }

    // A history that has seen some use already.
    const QString history = dir.filePath(QStringLiteral("history.sqlite"));
    // 10,000 records over 200 serials, 50 each, so recording is timed against a history that is
    // not empty.
    if (!Fill(history, 10000, 200))
        return 1;
    std::vector<double> readMs, recordMs, openRecordMs;
    SteadyClock clock;
    FailLoudly messages;
    Outcome indicators;
    HistoryStore open;
    // Opened once and kept open across the whole loop, in contrast to the recorder below, which
    // opens the file each round.
    open.Open(history);
    for (int i = 0; i < rounds; ++i) {
        CConfig config;
        CDeviceInfo device;
        Outcome outcome;
        QElapsedTimer timer;
        timer.start();
        ReadParameters(CommSeams{port, clock, messages, indicators},
                       ParameterJob{0, outcome, device, config});
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        if (!outcome.done || messages.failed) {
            std::fprintf(stderr, "Read Parameters did not complete\n");
            return 1;
        }
        // As q720ctl records: the history opened, one record, closed.
        bool told = false;
        timer.restart();
        {
            // The recorder's scope closes inside the timed span, so recordMs covers open, record
            // and close. The callback sets told for any error it reports.
            HistoryRecorder recorder(history, QStringLiteral("q720ctl"), [&](const QString& text) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
                told = true;
            });
            told = !recorder.Record(HistoryOperation::ReadParameters, device, config,
                                    QStringLiteral("/plant/line.qxc")) ||
                   told;
        }
        recordMs.push_back(timer.nsecsElapsed() / 1e6);
        // As the desktop program records: into the history it keeps open.
        HistoryRecord record;
        // Only the serial number and parameters are set; every other field keeps its default.
        record.serialNumber = device.serialNumber;
        record.parameters = StoreConfig(config);
        timer.restart();
        if (!open.Record(record)) {
            std::fprintf(stderr, "%s\n", qPrintable(open.Error()));
            told = true;
        }
        openRecordMs.push_back(timer.nsecsElapsed() / 1e6);
        if (told) {
            std::fprintf(stderr, "recording failed\n");
            return 1;
        }
    }
    open.Close();
    port.Close();
    const double read = Median(readMs), recorded = Median(recordMs);
    std::printf("Read Parameters (paced, 2400 baud): %.0f ms (median of %d)\n", read, rounds);
    std::printf("Recording it (open, record, close, as q720ctl): %.2f ms = %.2f %% of the read "
                "(goal < 5)\n",
                recorded, 100 * recorded / read);
    std::printf("Recording it into the open history (the desktop program): %.2f ms = %.2f %%\n",
                Median(openRecordMs), 100 * Median(openRecordMs) / read);
    // Only the open, record, close path is held to the goal; with a 1000 ms read it must stay
    // under 50 ms. The open-history figure is printed but not judged.
    bool ok = recorded < 0.05 * read;

    // Listing one instrument's 100 records.
    const QString big = dir.filePath(QStringLiteral("big.sqlite"));
    const QString onlyThose = dir.filePath(QStringLiteral("small.sqlite"));
    constexpr int kSerial = 500;
    // Both files are filled from 100,000 iterations, so the small one holds exactly serial 500's
    // 100 records and the two listings should match.
    if (!Fill(big, 100000, 1000) || !Fill(onlyThose, 100000, 1000, kSerial))
        return 1;
    HistoryStore bigStore, smallStore;
    if (!bigStore.Open(big) || !smallStore.Open(onlyThose))
        return 1;
    std::vector<double> bigMs, smallMs;
    size_t bigCount = 0, smallCount = 0;
    // Each iteration times one listing from each store, alternating the two, 20 listings per
    // round.
    for (int i = 0; i < 20 * rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        bigCount = bigStore.List(kSerial)->size();
        bigMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        smallCount = smallStore.List(kSerial)->size();
        smallMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Worked example: 0.30 ms from the large store against 0.20 ms from the small one gives 1.5,
    // which is within the goal.
    const double ratio = Median(bigMs) / Median(smallMs);
    std::printf("Listing serial number %d (%zu records): from 100,000 records %.3f ms, from only "
                "those %zu records %.3f ms (ratio %.2f, goal <= 2)\n",
                kSerial, bigCount, Median(bigMs), smallCount, Median(smallMs), ratio);
    // Equal counts are required as well, so a fast listing that returns the wrong records does not
    // pass.
    ok = ok && ratio <= 2.0 && bigCount == smallCount;
    std::printf(ok ? "within the goal\n" : "OVER the goal\n");
    // Exit status 0 only when both goals hold.
    return ok ? 0 : 1;
}
