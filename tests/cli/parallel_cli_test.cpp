// q720ctl on several instruments at once: each simulated instrument on its own pseudo-terminal,
// reached through a link named like a port (ttyA, ttyB, ...).
#include "cli/ctl_process.h"
#include "sim/instrument_options.h"
#include "sim/pty_instrument.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

using q720::test::Ctl;
using q720::test::CtlResult;
using q720::test::StartCtl;
using q720::test::TempDir;

namespace q720::sim {
namespace {

// A line of simulated instruments, a settings folder with a history of its own and a
// configuration file with a machine factor the instruments do not hold.
class ProductionLine : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = test::SettingsWithHistory(dir_, dir_.Path("history.sqlite"));
        ASSERT_EQ(Ctl({"new", Path("line.qxc")}).exitCode, 0);
        ASSERT_EQ(Ctl({"set", Path("line.qxc"), "machineFactor=12.5"}).exitCode, 0);
    }

    // Starts an instrument with q720-sim's options; its port is Path(name).
    QString Add(const QString& name, const QString& options) {
        InstrumentOptions parsed;
        QString error;
        EXPECT_TRUE(ParseInstrumentOptions(options, parsed, &error)) << error.toStdString();
        parsed.linkPath = Path(name);
        instruments_.push_back(std::make_unique<PtyInstrument>(parsed));
        EXPECT_TRUE(instruments_.back()->Start(&error)) << error.toStdString();
        return parsed.linkPath;
    }
    PtyInstrument& Instrument(size_t i) { return *instruments_[i]; }
    double StoredFactor(size_t i) {
        return Instrument(i).WithDevice([](Q720Device& d) { return d.Eeprom().machineFactor; });
    }
    int Stores(size_t i) {
        return Instrument(i).WithDevice([](Q720Device& d) { return d.EepromStoreCount(); });
    }

    QString Path(const QString& name) const { return dir_.Path(name); }
    CtlResult Run(const QStringList& args) { return Ctl(args, home_, Path("data")); }
    QJsonArray History() {
        return QJsonDocument::fromJson(Run({"history", "--json"}).out.toUtf8()).array();
    }

    TempDir dir_;
    QString home_;
    std::vector<std::unique_ptr<PtyInstrument>> instruments_;
};

QStringList Lines(const QString& out) {
    return out.split('\n', Qt::SkipEmptyParts);
}

// Every instrument that answers gets the parameters; one that falls silent mid-write and a
// port that is not there fail on their own lines, in the order given, and the others go on.
TEST_F(ProductionLine, WritesEveryInstrumentAPortThatFailsStopsNoOther) {
    const QString a = Add("ttyA", "no-pace,serial=11");
    const QString silent = Add("ttyS", "no-pace,serial=33,fault=no-answer:D:always");
    const QString b = Add("ttyB", "no-pace,serial=22");
    const QString gone = Path("ttyGone");
    const CtlResult r = Run({"write", Path("line.qxc"), "--port", a, "--port", silent, "--port",
                             gone, "--port", b, "--trace", Path("t")});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_EQ(lines[0], a + ": done, serial number 11: the parameters of " + Path("line.qxc") +
                            " were written and stored");
    EXPECT_TRUE(lines[1].startsWith(silent + ": failed, serial number 33: "));
    EXPECT_TRUE(lines[1].contains("No answer from Q720 received")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(gone + ": failed: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(gone.mid(1))) << "the message names the port";
    EXPECT_TRUE(lines[3].startsWith(b + ": done, serial number 22: "));
    EXPECT_EQ(StoredFactor(0), 12.5);
    EXPECT_EQ(StoredFactor(2), 12.5);
    EXPECT_EQ(Stores(1), 0);

    // Each port its own trace; one port alone keeps the plain name.
    for (const char* name : {"ttyA", "ttyS", "ttyB"})
        EXPECT_TRUE(QFile::exists(Path("t/Q720_WriteLog-%1.txt").arg(name))) << name;
    EXPECT_FALSE(QFile::exists(Path("t/Q720_WriteLog.txt")));
    EXPECT_EQ(Run({"write", Path("line.qxc"), "--port", a, "--trace", Path("t")}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(Path("t/Q720_WriteLog.txt")));

    // One history record for each instrument that completed, then the single write's.
    const QJsonArray history = History();
    ASSERT_EQ(history.size(), 3);
    QList<int> serials;
    for (const QJsonValue& record : history)
        serials << record["serialNumber"].toInt();
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ(serials, (QList<int>{11, 11, 22}));
}

TEST_F(ProductionLine, JsonGivesOneObjectAPortALine) {
    const QString a = Add("ttyA", "no-pace,serial=11");
    const QString silent = Add("ttyS", "no-pace,fault=no-answer::always");
    const CtlResult r = Run({"write", Path("line.qxc"), "--port", a, "--port", silent, "--json"});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    const QJsonObject done = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    const QJsonObject failed = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(done["port"].toString(), a);
    EXPECT_EQ(done["serialNumber"].toInt(), 11);
    EXPECT_EQ(done["result"].toString(), "done");
    EXPECT_TRUE(done["message"].toString().contains("written"));
    EXPECT_EQ(failed["port"].toString(), silent);
    EXPECT_TRUE(failed["serialNumber"].isNull()) << "the instrument never told it";
    EXPECT_EQ(failed["result"].toString(), "failed");
    EXPECT_FALSE(failed["message"].toString().isEmpty());

    const CtlResult info = Run({"info", "--port", a, "--port", a + "/../ttyA", "--json"});
    EXPECT_EQ(info.exitCode, 2) << "one port named twice would mix its files";
    const CtlResult identities = Run({"info", "--port", a, "--port", silent, "--json"});
    EXPECT_EQ(identities.exitCode, 1);
    EXPECT_EQ(QJsonDocument::fromJson(Lines(identities.out).value(0).toUtf8())
                  .object()["serialNumber"]
                  .toInt(),
              11);
}

// Two instruments with one serial number would share a file: the one given later is not
// written and says so; the pattern may name the port instead.
TEST_F(ProductionLine, ReadNamesEachFileByThePattern) {
    const QString a = Add("ttyA", "no-pace,serial=7");
    const QString b = Add("ttyB", "no-pace,serial=7");
    const QString c = Add("ttyC", "no-pace,serial=9");
    const QString pattern = Path("{serial}.qxc");
    const CtlResult r = Run({"read", "--port", a, "--port", b, "--port", c, "-o", pattern});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0],
              a + ": done, serial number 7: saved to " + Path("7.qxc") +
                  "; the instrument holds the same parameters as the standard parameters");
    EXPECT_EQ(lines[1], b + ": failed, serial number 7: read but not saved: " + Path("7.qxc") +
                            " is the output of " + a + " as well, which got it first");
    EXPECT_TRUE(lines[2].startsWith(c + ": done, serial number 9: saved to " + Path("9.qxc")));
    EXPECT_TRUE(QFile::exists(Path("9.qxc")));
    EXPECT_EQ(History().size(), 3) << "every completed read is recorded";

    const CtlResult byPort = Run(
        {"read", "--port", a, "--port", b, "--base", Path("line.qxc"), "-o", Path("{port}.qxc")});
    EXPECT_EQ(byPort.exitCode, 0) << byPort.out.toStdString();
    EXPECT_TRUE(QFile::exists(Path("ttyA.qxc")) && QFile::exists(Path("ttyB.qxc")));

    const CtlResult oneName = Run({"read", "--port", a, "--port", b, "-o", Path("one.qxc")});
    EXPECT_EQ(oneName.exitCode, 2);
    EXPECT_TRUE(oneName.err.contains("{serial}"));
    EXPECT_FALSE(QFile::exists(Path("one.qxc")));
}

TEST_F(ProductionLine, DiffTellsEachInstrument) {
    const QString a = Add("ttyA", "no-pace,serial=1");
    const QString b = Add("ttyB", "no-pace,serial=2");
    ASSERT_EQ(Run({"write", Path("line.qxc"), "--port", a}).exitCode, 0);
    const CtlResult r = Run({"diff", Path("line.qxc"), "--port", a, "--port", b});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_EQ(lines[0],
              a + ": done, serial number 1: holds the same parameters as " + Path("line.qxc"));
    EXPECT_TRUE(lines[1].startsWith(b + ": differs, serial number 2: 1 parameter differs from "))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("12.5")) << lines[1].toStdString();
}

// The request characters of a trace, in order.
QByteArray Traced(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray commands;
    static const QRegularExpression request("PC->QX: 0000  04 01 .. .. 02 (..)");
    for (auto it = request.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();)
        commands += static_cast<char>(it.next().captured(1).toInt(nullptr, 16));
    return commands;
}

struct Interrupted {
    int exitCode;
    QStringList lines;
};

// Runs `args` on two instruments and sends SIGINT once the first has sent `momentA` and the
// second `momentB`, each held back long enough for the signal to come while it waits.
Interrupted InterruptAt(const QString& home, const TempDir& dir, QStringList args, const QString& a,
                        char momentA, const QString& b, char momentB) {
    args << "--port" << a << "--port" << b << "--answer-delay"
         << "3000"
         << "--trace" << dir.Path("t");
    const QString log =
        args.first() == "write" ? "t/Q720_WriteLog-%1.txt" : "t/Q720_ReadLog-%1.txt";
    QProcess p;
    StartCtl(p, args, home, dir.Path("data"));
    EXPECT_TRUE(p.waitForStarted(20000));
    QElapsedTimer waited;
    waited.start();
    while (!(Traced(dir.Path(log.arg("ttyA"))).contains(momentA) &&
             Traced(dir.Path(log.arg("ttyB"))).contains(momentB)) &&
           waited.elapsed() < 20000 && p.state() == QProcess::Running)
        QThread::msleep(10);
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), Lines(QString::fromLocal8Bit(p.readAllStandardOutput()))};
}

// SIGINT while one instrument is being written and the other still tells its identity: the
// begun write runs to its store, the other is not started, and the lines say so.
TEST_F(ProductionLine, InterruptLetsABegunWriteReachItsStore) {
    const QString a = Add("ttyA", "no-pace,serial=1,fault=delay:D:1:1000");
    const QString b = Add("ttyB", "no-pace,serial=2,fault=delay:=:1:1500");
    const Interrupted r = InterruptAt(home_, dir_, {"write", Path("line.qxc")}, a, 'D', b, '=');
    EXPECT_EQ(r.exitCode, 130);
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_TRUE(r.lines[0].startsWith(a + ": done, serial number 1: ")) << r.lines[0].toStdString();
    EXPECT_EQ(r.lines[1], b + ": not started, serial number 2: stopped by SIGINT: nothing had "
                              "been sent");
    EXPECT_EQ(Traced(Path("t/Q720_WriteLog-ttyA.txt")), "<:=8BDFHHJL@");
    EXPECT_EQ(Traced(Path("t/Q720_WriteLog-ttyB.txt")), "<:=");
    EXPECT_EQ(StoredFactor(0), 12.5);
    EXPECT_EQ(Stores(1), 0);
    EXPECT_EQ(History().size(), 1);
}

// An instrument unplugged while its parameters are being written fails on its own line; the
// other is written all the same.
TEST_F(ProductionLine, AnInstrumentUnpluggedMidWriteFailsAlone) {
    const QString a = Add("ttyA", "no-pace,serial=1,fault=delay:D:1:1000");
    const QString b = Add("ttyB", "no-pace,serial=2");
    QProcess p;
    StartCtl(p, {"write", Path("line.qxc"), "--port", a, "--port", b, "--trace", Path("t")}, home_,
             Path("data"));
    ASSERT_TRUE(p.waitForStarted(20000));
    QElapsedTimer waited;
    waited.start();
    while (!Traced(Path("t/Q720_WriteLog-ttyA.txt")).contains('D') && waited.elapsed() < 20000 &&
           p.state() == QProcess::Running)
        QThread::msleep(10);
    Instrument(0).Stop();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    const QStringList lines = Lines(QString::fromLocal8Bit(p.readAllStandardOutput()));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(a + ": failed, serial number 1: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(b + ": done, serial number 2: ")) << lines[1].toStdString();
    EXPECT_EQ(StoredFactor(1), 12.5);
    EXPECT_EQ(History().size(), 1);
}

// A read stopped part way saves nothing, whatever the pattern would have named.
TEST_F(ProductionLine, InterruptedReadsSaveNothing) {
    const QString a = Add("ttyA", "no-pace,serial=1,fault=delay:A:1:1000");
    const QString b = Add("ttyB", "no-pace,serial=2,fault=delay:=:1:1000");
    const Interrupted r =
        InterruptAt(home_, dir_, {"read", "-o", Path("{serial}.qxc")}, a, 'A', b, '=');
    EXPECT_EQ(r.exitCode, 130);
    ASSERT_EQ(r.lines.size(), 2);
    for (const QString& line : r.lines)
        EXPECT_TRUE(line.contains(": failed, serial number " +
                                  QString(line.contains(a) ? "1" : "2") +
                                  ": stopped by SIGINT: the parameters were not read completely; "
                                  "nothing has been saved"))
            << line.toStdString();
    EXPECT_FALSE(QFile::exists(Path("1.qxc")) || QFile::exists(Path("2.qxc")));
    EXPECT_TRUE(History().isEmpty());
}

} // namespace
} // namespace q720::sim
