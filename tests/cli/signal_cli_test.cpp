#include "cli/ctl_process.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using q720::test::StartCtl;
using q720::test::TempDir;

namespace {

// The command characters of the requests in a trace, in order.
QByteArray TracedCommands(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray commands;
    static const QRegularExpression request("PC->QX: 0000  04 01 .. .. 02 (..)");
    for (auto it = request.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();)
        commands += static_cast<char>(it.next().captured(1).toInt(nullptr, 16));
    return commands;
}

struct Stopped {
    QProcess::ExitStatus status;
    int exitCode;
    QString out;
    QString err;
    QByteArray traced;
    bool outlivedFirst; // still running when the last signal was sent
};

// A q720ctl with service codes and a history of its own, talking to a simulated instrument
// that holds back its answer to the first `moment` request for a second: the signals are sent
// while that request waits for its answer.
class SignalBench {
public:
    SignalBench() {
        QDir().mkpath(dir_.Path("home/Morvex"));
        dir_.Write("home/Morvex/Tachometer Q720.conf",
                   "[Service]\nPW-SerialNumber=5550193827004\nPW-Calibration=5550284716004\n"
                   "[Settings]\nHistoryDatabase=" +
                       dir_.Path("history.sqlite").toUtf8() + "\n");
    }
    QString Path(const QString& name) const { return dir_.Path(name); }

    Stopped Run(QStringList args, const char* log, char moment, std::initializer_list<int> stops) {
        QFile::remove(Path("t/") + log);
        args << QStringLiteral("--simulate=no-pace,serial=4711,fault=delay:%1:1:1000")
                    .arg(QLatin1Char(moment))
             << "--answer-delay"
             << "2000"
             << "--trace" << Path("t");
        QProcess p;
        StartCtl(p, args, Path("home"), Path("data"));
        EXPECT_TRUE(p.waitForStarted(20000));
        QElapsedTimer waited;
        waited.start();
        while (!TracedCommands(Path("t/") + log).contains(moment) && waited.elapsed() < 20000 &&
               p.state() == QProcess::Running)
            QThread::msleep(10);
        EXPECT_TRUE(TracedCommands(Path("t/") + log).contains(moment)) << moment;
        bool running = true;
        for (const int signal : stops) {
            running = p.state() == QProcess::Running;
            ::kill(static_cast<pid_t>(p.processId()), signal);
            QThread::msleep(100);
        }
        EXPECT_TRUE(p.waitForFinished(20000));
        return {p.exitStatus(),
                p.exitCode(),
                QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError()),
                TracedCommands(Path("t/") + log),
                running};
    }

private:
    TempDir dir_;
};

struct Moment {
    const char* command; // q720ctl's arguments, blank-separated
    const char* log;
    char moment; // the request in progress when the signal comes
    int signal;
    QByteArray traced; // every request the command sent
    const char* err;   // the end of standard error
};

// No new request starts after the signal; a begun write runs to its store ('@', '*'), and ')'
// follows every '('.
TEST(CliSignals, EndCleanlyAtEveryMoment) {
    SignalBench bench;
    const QString file = bench.Path("p.qxc");
    ASSERT_EQ(q720::test::Ctl({"new", file}).exitCode, 0);
    const char* kUnwritten = "stopped by SIGINT: no parameter has been sent; the instrument "
                             "keeps its parameters\n";
    const Moment moments[] = {
        {"write", "Q720_WriteLog.txt", '<', SIGINT, "<", kUnwritten},
        {"write", "Q720_WriteLog.txt", '8', SIGINT, "<:=8", kUnwritten},
        {"write", "Q720_WriteLog.txt", 'B', SIGTERM, "<:=8BDFHHJL@",
         "stopped by SIGTERM: the write had begun and ran to its store in the EEPROM\n"},
        {"write", "Q720_WriteLog.txt", 'J', SIGINT, "<:=8BDFHHJL@",
         "stopped by SIGINT: the write had begun and ran to its store in the EEPROM\n"},
        {"write", "Q720_WriteLog.txt", 'D', SIGHUP, "<:=8BDFHHJL@",
         "stopped by SIGHUP: the write had begun and ran to its store in the EEPROM\n"},
        {"read -o out.qxc", "Q720_ReadLog.txt", 'A', SIGTERM, "<:=8A",
         "stopped by SIGTERM: the parameters were not read completely; nothing has been saved\n"},
        {"serial --set 815", "Q720_ServiceLog.txt", ':', SIGINT, ":",
         "stopped by SIGINT: the serial number was not changed; service mode was not entered\n"},
        {"serial --set 815", "Q720_ServiceLog.txt", '(', SIGTERM, ":()",
         "stopped by SIGTERM: the serial number was not changed; service mode was ended\n"},
        {"serial --set 815", "Q720_ServiceLog.txt", ';', SIGINT, ":(;*)",
         "stopped by SIGINT: the serial number was written and stored; service mode was ended\n"},
        {"calibrate show", "Q720ServiceLog.txt", '>', SIGTERM, ">",
         "stopped by SIGTERM: the calibration values were not shown; service mode was not "
         "entered\n"},
        {"calibrate show", "Q720ServiceLog.txt", '(', SIGINT, ">()",
         "stopped by SIGINT: the calibration values were not shown; service mode was ended\n"},
        {"calibrate show", "Q720ServiceLog.txt", '6', SIGTERM, ">(6)",
         "stopped by SIGTERM: the calibration values were not shown; service mode was ended\n"},
    };
    for (const Moment& m : moments) {
        QStringList args = QString::fromLatin1(m.command).split(' ');
        if (args.first() == "write")
            args << file;
        if (args.first() == "read")
            args.last() = bench.Path("out.qxc");
        const Stopped s = bench.Run(args, m.log, m.moment, {m.signal});
        SCOPED_TRACE(std::string(m.command) + " at " + m.moment);
        EXPECT_EQ(s.status, QProcess::NormalExit);
        EXPECT_EQ(s.exitCode, 128 + m.signal);
        EXPECT_EQ(s.traced, m.traced);
        EXPECT_TRUE(s.err.endsWith(
            QStringLiteral("q720ctl %1: %2").arg(args.first(), QLatin1String(m.err))))
            << s.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(bench.Path("out.qxc")));
}

TEST(CliSignals, ReportWhatWasDoneOnStandardOutput) {
    SignalBench bench;
    const Stopped written =
        bench.Run({"serial", "--set", "815"}, "Q720_ServiceLog.txt", '*', {SIGTERM});
    EXPECT_EQ(written.exitCode, 143);
    EXPECT_EQ(written.out, "Serial number: 4711\nWritten: 815\n");
    const Stopped shown = bench.Run({"calibrate", "show"}, "Q720ServiceLog.txt", ')', {SIGINT});
    EXPECT_EQ(shown.exitCode, 130);
    EXPECT_TRUE(shown.out.startsWith("Output type: current\n")) << shown.out.toStdString();
    EXPECT_TRUE(shown.err.endsWith("the calibration values were shown; service mode was ended\n"))
        << shown.err.toStdString();
}

TEST(CliSignals, SecondSignalEndsAtOnce) {
    SignalBench bench;
    const QString file = bench.Path("p.qxc");
    ASSERT_EQ(q720::test::Ctl({"new", file}).exitCode, 0);
    const Stopped s = bench.Run({"write", file}, "Q720_WriteLog.txt", 'B', {SIGINT, SIGINT});
    EXPECT_TRUE(s.outlivedFirst);
    EXPECT_EQ(s.status, QProcess::CrashExit);
    EXPECT_FALSE(s.traced.contains('@')) << s.traced.toStdString();
}

// A session's end sends SIGTERM and SIGHUP together: that is one request to stop, not two.
TEST(CliSignals, HangUpAfterTheFirstSignalLetsTheWriteFinish) {
    SignalBench bench;
    const QString file = bench.Path("p.qxc");
    ASSERT_EQ(q720::test::Ctl({"new", file}).exitCode, 0);
    const Stopped s = bench.Run({"write", file}, "Q720_WriteLog.txt", 'B', {SIGTERM, SIGHUP});
    EXPECT_TRUE(s.outlivedFirst);
    EXPECT_EQ(s.status, QProcess::NormalExit);
    EXPECT_EQ(s.exitCode, 143);
    EXPECT_EQ(s.traced, "<:=8BDFHHJL@");
}

} // namespace
