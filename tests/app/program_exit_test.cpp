#include "app/app_settings.h"
#include "support/temp_dir.h"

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
