// The q720-sim program as a user starts it.
#include "comm/serial_port.h"

#include "support/frames.h"
#include "support/serial_port_io.h"
#include "support/temp_dir.h"

#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace q720::sim {
namespace {

using q720::test::Send;
using q720::test::Take;
using q720::test::WaitForQueued;
using test::Request;
using test::Response;

// Starts the built simulator with pacing off, a link path and a firmware option. It expects the
// first output line to name the /dev/ path the link points to, a version reply carrying that
// firmware, and on termination exit code 0 with the link removed.
TEST(RunningTheSimulator, ServesOnItsLinkUntilTerminated) {
    q720::test::TempDir dir;
    const QString link = dir.Path("q720");
    QProcess sim;
    sim.start(QStringLiteral(Q720_BIN_DIR "/q720-sim"),
              {"--no-pace", "--link", link, "--options", "firmware=1.23"});
    ASSERT_TRUE(sim.waitForStarted(30000));
    ASSERT_TRUE(sim.waitForReadyRead(30000));
    // The simulator prints the device path as its first line of standard output, and the symlink
    // must resolve to exactly that path.
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
    EXPECT_TRUE(path.startsWith("/dev/"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path);

    CSerialPort port;
    ASSERT_TRUE(port.Open(link)) << port.LastOpenFailureText().toStdString();
    Send(port, Request('='));
    ASSERT_TRUE(WaitForQueued(port, 11));
    EXPECT_EQ(Take(port), Response("\x02=001.23\x03"));
    port.Close();

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(30000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

// Its terminal window closed (SIGHUP), or Ctrl+C: it ends as on SIGTERM, its link removed.
TEST(RunningTheSimulator, HangUpAndInterruptEndItCleanly) {
    // Each signal gets a fresh temporary folder and simulator, so a link left by the first run
    // cannot hide a failure in the second.
    for (const int signal : {SIGHUP, SIGINT}) {
        q720::test::TempDir dir;
        const QString link = dir.Path("q720");
        QProcess sim;
        sim.start(QStringLiteral(Q720_BIN_DIR "/q720-sim"), {"--no-pace", "--link", link});
        ASSERT_TRUE(sim.waitForStarted(30000));
        ASSERT_TRUE(sim.waitForReadyRead(30000));
        ASSERT_TRUE(QFileInfo(link).isSymLink());
        ::kill(static_cast<pid_t>(sim.processId()), signal);
        ASSERT_TRUE(sim.waitForFinished(30000));
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << signal;
    }
}

TEST(RunningTheSimulator, WrongUsageExitsWithTwo) {
    QProcess sim;
    // An unknown fault name is a usage error: exit code 2, with the offending word echoed on
    // standard error.
    sim.start(QStringLiteral(Q720_BIN_DIR "/q720-sim"), {"--fault", "melt"});
    ASSERT_TRUE(sim.waitForFinished(30000));
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(sim.readAllStandardError().contains("melt"));
}

} // namespace
} // namespace q720::sim
