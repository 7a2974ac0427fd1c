#include "app/app_settings.h"
#include "support/silent_server.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace q720;
using namespace q720::test;

namespace {

struct ExitCase {
    const char* name;
    QStringList arguments;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramExit : public ::testing::TestWithParam<ExitCase> {};

} // namespace

// The real program, chosen File > Exit once its window is shown: the process ends by itself
// and has written its settings. How long ending takes is measured by bench/exit_bench.py.
TEST_P(ProgramExit, FileExitEndsTheProcessWithTheSettingsWritten) {
    TempDir dir;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.Path("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("Q720_EXIT_WHEN_IDLE", "1");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(Q720_BIN_DIR "/q720"), GetParam().arguments);
    ASSERT_TRUE(program.waitForStarted(30000));
    // Only a hang can fail this bound.
    const bool ended = program.waitForFinished(60000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << "still running after File > Exit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const AppSettings stored(dir.Path("config/Morvex/Tachometer Q720.conf"));
    EXPECT_EQ(stored.Value("Settings", "DisplayInterval").toInt(), 2500);
    EXPECT_EQ(stored.Value("Settings", "CommPort").toInt(), 0) << "--simulate changes nothing";
    EXPECT_TRUE(stored.Value("Main Window Placement", "wp.right").isValid());
}

INSTANTIATE_TEST_SUITE_P(, ProgramExit,
                         ::testing::Values(ExitCase{"StoredInterface", {}},
                                           ExitCase{"Simulated", {"--simulate"}}),
                         [](const auto& info) { return info.param.name; });

// A forwarding to a shared history that hangs in the network is still under way at File > Exit:
// the program ends all the same, its settings written, without waiting for the server.
TEST(ProgramExitWithSharedHistory, AForwardingThatHangsHoldsNoExitUp) {
    TempDir dir;
    const SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    ASSERT_TRUE(QDir().mkpath(dir.Path("config/Morvex")));
    QFile settings(dir.Path("config/Morvex/Tachometer Q720.conf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[Settings]\nHistoryDatabase=%1\nSharedHistory=postgresql://"
                                  "q720@127.0.0.1:%2/history?connect_timeout=120\n")
                       .arg(dir.Path("history.sqlite"))
                       .arg(silent.Port())
                       .toUtf8());
    settings.close();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.Path("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("Q720_EXIT_WHEN_IDLE", "1");
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(Q720_BIN_DIR "/q720"), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    // The server would hold the forwarding for two minutes: only waiting for it fails this.
    const bool ended = program.waitForFinished(60000);
    if (!ended)
        program.kill();
    ASSERT_TRUE(ended) << "still running after File > Exit";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const AppSettings stored(dir.Path("config/Morvex/Tachometer Q720.conf"));
    EXPECT_EQ(stored.Value("Settings", "DisplayInterval").toInt(), 2500);
    EXPECT_TRUE(stored.Value("Main Window Placement", "wp.right").isValid());
}
