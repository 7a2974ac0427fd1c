#include "app/qt_user_messages.h"
#include "app/signal_ending.h"
#include "app_fixture.h"
#include "comm/port_lock.h"
#include "comm/stop_request.h"
#include "dialogs/calibration_dialog.h"
#include "model/config_file.h"
#include "model/file_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <csignal>
#include <thread>

using namespace q720;
using namespace q720::test;

namespace {

// The desktop program with its signal handling, as main() sets it up, and the service codes.
class EndingOnSignal : public AppTest {
protected:
    void SetUp() override {
        keptBefore = Kept();
        Set("Service", "PW-Calibration", "5550284716004");
    }
    void TearDown() override {
        ending.reset();
        ClearStopRequest();
        for (const QString& name : NewlyKept())
            QFile::remove(QDir(UnsavedParametersFolder()).filePath(name));
    }
    // The files of unsaved parameters (the test-mode folder is shared by the tests' runs).
    static QStringList Kept() { return QDir(UnsavedParametersFolder()).entryList(QDir::Files); }
    QStringList NewlyKept() const {
        QStringList added;
        for (const QString& name : Kept())
            if (!keptBefore.contains(name))
                added << name;
        return added;
    }
    void StartEnding() {
        ASSERT_TRUE(Start());
        ending = std::make_unique<SignalEnding>(*app);
    }
    // The event loop as main() runs it, with a bound that only a hang reaches.
    int RunUntilEnded() {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        guard.start(30000);
        return QCoreApplication::exec();
    }
    bool InServiceMode() {
        return instrument->WithDevice([](sim::Q720Device& d) { return d.InServiceMode(); });
    }

    std::unique_ptr<SignalEnding> ending;
    QStringList keptBefore;
};

// A signal while the calibration dialog is up: the dialog goes, service mode is ended with ')'
// and the program ends with 128 + the signal.
TEST_F(EndingOnSignal, CalibrationDialogEndsServiceMode) {
    ConnectInstrument();
    StartEnding();
    bool dialogSeen = false;
    QTimer::singleShot(0, [this, &dialogSeen] {
        WhenModal<CalibrationDialog>([this, &dialogSeen](CalibrationDialog&) {
            dialogSeen = true;
            EXPECT_TRUE(InServiceMode());
            std::raise(SIGTERM);
        });
        Frame().RunCommand(ID_SERVICE_CALIBRATION);
    });
    EXPECT_EQ(RunUntilEnded(), 143);
    EXPECT_TRUE(dialogSeen);
    EXPECT_FALSE(InServiceMode());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(Frame().isVisible());
}

// A signal during Write Parameters: the write that has begun runs to its EEPROM store, then the
// program ends; nothing new starts after it.
TEST_F(EndingOnSignal, BegunWriteRunsToItsStore) {
    ConnectInstrument();
    StartEnding();
    EditParameter(7.0);
    messages.Expect(BoxAnswer::Yes);
    std::atomic<bool> done{false};
    std::thread watcher([this, &done] {
        // The signal comes while the Sensor block is on its way.
        while (!done && !instrument->WithDevice([](sim::Q720Device& d) {
            return d.LastRequest().size() > 5 && d.LastRequest()[5] == 'B';
        }))
            QThread::msleep(1);
        if (!done)
            std::raise(SIGTERM);
    });
    QTimer::singleShot(0, [this] { Frame().RunCommand(ID_WRITE_PARAMETERS); });
    const int status = RunUntilEnded();
    done = true;
    watcher.join();
    EXPECT_EQ(status, 143);
    instrument->WithDevice([](sim::Q720Device& d) {
        EXPECT_EQ(d.EepromStoreCount(), 1);
        EXPECT_DOUBLE_EQ(d.Eeprom().machineFactor, 7.0);
    });
}

// Unsaved parameters are kept in a file of their own, never over the document's file, and
// closing asks nothing.
TEST_F(EndingOnSignal, UnsavedParametersAreKept) {
    const QString file = WriteConfigFile(QStringLiteral("plant.qxc"), 2.0);
    ASSERT_TRUE(StartWith(file));
    ending = std::make_unique<SignalEnding>(*app);
    EditParameter(9.0);
    QTimer::singleShot(0, [] { std::raise(SIGINT); });
    EXPECT_EQ(RunUntilEnded(), 130);
    EXPECT_TRUE(messages.Boxes().empty()) << messages.Lines().front().toStdString();

    const QStringList kept = NewlyKept();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.first().startsWith("plant ")) << kept.first().toStdString();
    const auto bytes = FileStore().Read(QDir(UnsavedParametersFolder()).filePath(kept.first()));
    ASSERT_TRUE(bytes);
    CConfig loaded;
    ASSERT_EQ(LoadConfig(*bytes, loaded).status, ConfigLoadResult::Status::Ok);
    EXPECT_DOUBLE_EQ(loaded.machineFactor, 9.0);
    const auto original = FileStore().Read(file);
    ASSERT_TRUE(original);
    ASSERT_EQ(LoadConfig(*original, loaded).status, ConfigLoadResult::Status::Ok);
    EXPECT_DOUBLE_EQ(loaded.machineFactor, 2.0);
}

// Once a signal asked to end, a box can no longer be answered: it goes to standard error and
// takes the answer that does nothing further.
TEST(BoxesAfterAStopRequest, BoxesTakeTheSafeAnswerWithoutWaiting) {
    QtUserMessages messages;
    RequestStop(SIGTERM);
    // A box that did open would hold the test until this closes it, and be seen.
    bool boxOpened = false;
    QTimer::singleShot(2000, [&boxOpened] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxOpened = true;
            box->close();
        }
    });
    EXPECT_EQ(messages.ShowMessageBox(BoxOwner::MainWindow, "Save?", "Q720", BoxButtons::YesNo,
                                      BoxIcon::Question),
              BoxAnswer::No);
    EXPECT_EQ(messages.ShowMessageBox(BoxOwner::MainWindow, "Save?", "Q720",
                                      BoxButtons::YesNoCancel, BoxIcon::Question),
              BoxAnswer::Cancel);
    EXPECT_FALSE(boxOpened);
    ClearStopRequest();
}

// The real program sent SIGTERM: it ends with 143, says so, and its port's lock file is gone.
TEST(ProgramSignals, SigtermEndsTheProgramAndFreesThePort) {
    TempDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.Path("config/Morvex")));
    sim::PtyInstrument instrument(AppTest::FastInstrument());
    QString error;
    ASSERT_TRUE(instrument.Start(&error)) << error.toStdString();
    dir.Write("config/Morvex/Tachometer Q720.conf",
              "[Settings]\nCommPort=1\nHistoryDatabase=" + dir.Path("history.sqlite").toUtf8() +
                  "\n[Ports]\nCOM1=" + QFile::encodeName(instrument.DevicePath()) + "\n");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.Path("config"));
    env.insert("XDG_DATA_HOME", dir.Path("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(Q720_BIN_DIR "/q720"), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    QElapsedTimer waited;
    waited.start();
    while (!FindPortLock(instrument.DevicePath(), PortLockFolders()) && waited.elapsed() < 30000 &&
           program.state() == QProcess::Running)
        QThread::msleep(10);
    ASSERT_TRUE(FindPortLock(instrument.DevicePath(), PortLockFolders()))
        << program.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(30000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 143);
    EXPECT_TRUE(program.readAllStandardError().contains("q720: stopped by SIGTERM"));
    EXPECT_FALSE(FindPortLock(instrument.DevicePath(), PortLockFolders()));
}

} // namespace
