// The history and printing as modules of the desktop program: what its start loads, the modules
// as the program finds them, and what a missing module means to the user.
#include "app_fixture.h"

#include "app/desktop_modules.h"
#include "app/linked_modules.h"
#include "history/history_store.h"
#include "support/temp_dir.h"

#include <QDialog>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

using namespace q720;
using namespace q720::test;

namespace {

// The libraries the real program maps from its start until it is shown and idle.
QStringList LoadedByAStart(const TempDir& dir) {
    // The loader's traces go into a folder of their own, so every file found in it afterwards
    // belongs to this run.
    const QString trace = dir.Path("loads");
    QDir().mkpath(trace);
    // The configuration and data homes point into the temporary folder, and offscreen keeps the
    // run headless. Q720_QUIT_WHEN_IDLE is set so the program ends without any input, which
    // waitForFinished relies on.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.Path("config"));
    env.insert("XDG_DATA_HOME", dir.Path("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("Q720_QUIT_WHEN_IDLE", "1");
    env.insert("LD_DEBUG", "files");
    // With LD_DEBUG=files the glibc loader logs each library it maps. Each process writes its own
    // file, which is why the whole folder is read below.
    env.insert("LD_DEBUG_OUTPUT", trace + "/ld"); // the loader adds .PID
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(Q720_BIN_DIR "/q720"), {});
    EXPECT_TRUE(program.waitForFinished(60000));
    // If the program ends with an error, its standard error is printed with the failure.
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Each line reporting a mapped library holds "file=" and the path, then a bracketed number and
    // the reason it was loaded. Only the path's file name is kept, so it can be compared with the
    // bare names in the test.
    static const QRegularExpression mapped(
        QStringLiteral(R"(file=(\S+) \[\d+\];\s+(needed by|dynamically loaded by))"));
    QStringList loaded;
    for (const QFileInfo& f : QDir(trace).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (auto it = mapped.globalMatch(QString::fromLocal8Bit(file.readAll())); it.hasNext();)
            loaded << QFileInfo(it.next().captured(1)).fileName();
    }
    return loaded;
}

class MissingModules : public AppTest {
protected:
    MissingModules() {
        // Each lookup fails with a reason written through why. The boxes below quote that reason.
        SetDesktopModules({[](QString* why) -> const DesktopHistoryModule* {
                               *why = QStringLiteral("/opt/q720/q720-history.so is missing");
                               return nullptr;
                           },
                           [](QString* why) -> const DesktopPrintingModule* {
                               *why = QStringLiteral("/opt/q720/q720-printing.so is missing");
                               return nullptr;
                           }});
    }
    // The destructor restores the linked modules, so later tests in the same process find working
    // modules again.
    ~MissingModules() override { UseLinkedDesktopModules(); }
};

} // namespace

TEST(DesktopModules, AStartLoadsNeitherTheHistoryNorPrinting) {
#ifndef __GLIBC__
    // The trace format read here is glibc's loader output. Under other C libraries the test skips.
    GTEST_SKIP() << "reads the glibc loader's LD_DEBUG output";
#endif
    TempDir dir;
    const QStringList loaded = LoadedByAStart(dir);
    // This proves the trace was parsed at all. Without it, an empty list would let every "not
    // loaded" check below pass.
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6")))
        << "the loader reported: " << loaded.join(' ').toStdString();
    // Neither the SQL and print support libraries nor the two modules may be mapped by a start
    // that uses neither history nor printing.
    for (const char* heavy : {"libQt6Sql.so.6", "libsqlite3.so.0", "libQt6PrintSupport.so.6",
                              "q720-history.so", "q720-printing.so"})
        EXPECT_FALSE(loaded.contains(QString::fromLatin1(heavy))) << heavy;
}

// The modules as the program finds them beside itself, each working through its table.
TEST(DesktopModules, LoadFromTheProgramsModuleFolderAndWork) {
    const DesktopModules loaded = LoadedDesktopModules();
    QString why;
    // On failure each lookup fills why, which the assertion prints.
    const DesktopHistoryModule* history = loaded.history(&why);
    ASSERT_NE(history, nullptr) << why.toStdString();
    const DesktopPrintingModule* printing = loaded.printing(&why);
    ASSERT_NE(printing, nullptr) << why.toStdString();

    TempDir dir;
    const QString database = dir.Path("history.sqlite");
    QStringList warnings;
    CDeviceInfo device;
    device.serialNumber = 4711;
    CConfig config;
    config.machineFactor = 3.0;
    const QSettings settings(dir.Path("settings.ini"), QSettings::IniFormat);
    const auto tell = [&warnings](const QString& text) { warnings << text; };
    // The same collector receives both kinds of messages, and any message fails the check. The
    // record written for serial 4711 must come back as the only record when the database is
    // reopened for looking.
    history->makeRecording(database, QStringLiteral("q720"), settings, tell, tell)
        ->Record(HistoryOperation::ReadParameters, device, &config, QStringLiteral("/a.qxc"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    HistoryStore store;
    ASSERT_TRUE(store.Open(database, HistoryStore::Access::Look));
    const auto records = store.List();
    ASSERT_TRUE(records && records->size() == 1u);
    EXPECT_EQ((*records)[0].serialNumber, 4711);

    // The History window comes from the module; closing it chooses nothing.
    QTimer::singleShot(0, [] {
        if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            window->reject();
    });
    EXPECT_FALSE(history->choose(database, nullptr, [](const QString&, BoxIcon) {}));

    const std::unique_ptr<IPrinting> printer = printing->makePrinting();
    printer->Printer().setPageOrientation(QPageLayout::Landscape);
    // The module's printer object and the page layout it reports share one orientation setting.
    EXPECT_EQ(printer->PageLayout().orientation(), QPageLayout::Landscape);
}

// An installation without its modules: printing and File > History say why in a box, and an
// operation stands, its history told once a run as any history that cannot be written.
TEST_F(MissingModules, AreToldAndTheOperationsStand) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    // Printing and History each raise one Ok box quoting their module's reason.
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_PRINT));
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
    // Only the first write answers an extra Ok box: the missing history is told once a run. The
    // five lines are therefore the print box, the history box, a question, the history notice and
    // a question.
    for (int i = 0; i < 2; ++i) {
        messages.Expect(BoxAnswer::Yes);
        if (i == 0)
            messages.Expect(BoxAnswer::Ok);
        ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    }
    const std::vector<QString> lines = messages.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Tachometer Q720: Printing is not available: its module "
                        "/opt/q720/q720-printing.so is missing.");
    EXPECT_EQ(lines[1],
              "Commissioning History: The commissioning history is not available: its module "
              "/opt/q720/q720-history.so is missing.");
    EXPECT_EQ(lines[2], kWriteQuestion);
    EXPECT_EQ(lines[3], "Tachometer Q720: The commissioning history is not available: its "
                        "module /opt/q720/q720-history.so is missing.");
    EXPECT_EQ(lines[4], kWriteQuestion);
    // No unwritten changes remain, which shows the write reached the instrument although its
    // history could not be recorded.
    EXPECT_EQ(Doc().Config().unwrittenChanges, 0u) << "the write itself stands";
}
