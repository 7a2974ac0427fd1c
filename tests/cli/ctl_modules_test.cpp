// The report and the history are modules of q720ctl, loaded only by the commands that use them:
// what each command loads, and what a command says when its module is missing or broken.

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using q720::test::TempDir;

namespace {

// Outcome of one q720ctl run; `loaded` stays empty unless the run was traced, because RunCtl
// empties the trace folder before every run.
struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList loaded; // file names of the shared objects the dynamic loader loaded
};

// Only file names are compared, because the loader trace gives full paths and RunCtl reduces every
// match to its file name as well.
const QString kReportModule = QFileInfo(QStringLiteral(Q720CTL_REPORT_MODULE)).fileName();
const QString kHistoryModule = QFileInfo(QStringLiteral(Q720CTL_HISTORY_MODULE)).fileName();

// Runs a q720ctl with settings and history of the test's own; with `traceLoads`, the glibc
// loader writes every object it loads (at start, or through dlopen) to files in `dir`.
CtlRun RunCtl(const QString& program, const QStringList& args, const TempDir& dir,
              bool traceLoads = false) {
    // Starting from the caller's environment keeps whatever the program needs to start, while the
    // config and data folders point into `dir`, so a run neither reads the user's settings nor
    // records into the user's history.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.Path("config"));
    env.insert("XDG_DATA_HOME", dir.Path("data"));
    const QString trace = dir.Path("loads");
    // A trace left by an earlier run with the same `dir` is removed first, so an untraced run
    // reports nothing loaded and a traced run reports only its own objects.
    QDir(trace).removeRecursively();
    if (traceLoads) {
        QDir().mkpath(trace);
        // LD_DEBUG=files makes the loader log each object it maps, and LD_DEBUG_OUTPUT sends that
        // log to files rather than to stderr, so `err` still holds only what q720ctl wrote.
        env.insert("LD_DEBUG", "files");
        env.insert("LD_DEBUG_OUTPUT", trace + "/ld"); // the loader adds .PID
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A hung command fails the test after 20 s instead of blocking the suite; exit code and output
    // are read either way.
    EXPECT_TRUE(p.waitForFinished(20000));
    CtlRun run{p.exitCode(),
               QString::fromLocal8Bit(p.readAllStandardOutput()),
               QString::fromLocal8Bit(p.readAllStandardError()),
               {}};
    // Group 1 is the object's path, taken both from objects pulled in at start ("needed by") and
    // from those opened later ("dynamically loaded by"). For example,
    // "file=/usr/lib/libQt6Core.so.6 [0];  needed by q720ctl" adds "libQt6Core.so.6".
    static const QRegularExpression mapped(
        QStringLiteral(R"(file=(\S+) \[\d+\];\s+(needed by|dynamically loaded by))"));
    // Each traced process writes its own file with its PID appended, so every file in the folder
    // is read.
    for (const QFileInfo& f : QDir(trace).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (auto it = mapped.globalMatch(QString::fromLocal8Bit(file.readAll())); it.hasNext();)
            run.loaded << QFileInfo(it.next().captured(1)).fileName();
    }
    return run;
}

QString Ctl() {
    return QStringLiteral(Q720_BIN_DIR "/q720ctl");
}

// One row of the table below: `loads` names which of the four watched objects the command must
// load, and every watched object it does not name must stay unloaded.
struct LoadCase {
    const char* name;
    QStringList args; // {file}: a configuration file; {out}: a new file in the test's folder
    QStringList loads;
};

// Makes gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class WhatACommandLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(WhatACommandLoads, OnlyTheModulesAndToolkitPartsItUses) {
#ifndef __GLIBC__
    GTEST_SKIP() << "reads the glibc loader's LD_DEBUG output";
#endif
    TempDir dir;
    const QString file = dir.Path("a.qxc");
    // The configuration is made in an untraced run; the traced run below clears the trace folder
    // first, so only the command under test is counted.
    ASSERT_EQ(RunCtl(Ctl(), {"new", file}, dir).exitCode, 0);
    QStringList args = GetParam().args;
    args.replaceInStrings(QStringLiteral("{file}"), file);
    args.replaceInStrings(QStringLiteral("{out}"), dir.Path("out"));

    const CtlRun run = RunCtl(Ctl(), args, dir, true);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Core is loaded by every run, so its absence means the trace was not written or the pattern
    // no longer matches; without this check every comparison below would pass with an empty list.
    ASSERT_TRUE(run.loaded.contains(QStringLiteral("libQt6Core.so.6")))
        << "the loader reported: " << run.loaded.join(' ').toStdString();
    // Loading a watched object that the case does not list fails just as missing one it lists
    // does.
    for (const QString& heavy : {QStringLiteral("libQt6Gui.so.6"), QStringLiteral("libQt6Sql.so.6"),
                                 kReportModule, kHistoryModule})
        EXPECT_EQ(run.loaded.contains(heavy), GetParam().loads.contains(heavy))
            << heavy.toStdString() << " among " << run.loaded.join(' ').toStdString();
}

// Each module comes with its toolkit library: the report with Gui, the history with Sql.
const QStringList kReport{"libQt6Gui.so.6", kReportModule};
const QStringList kHistory{"libQt6Sql.so.6", kHistoryModule};

// A read and a diff against the simulated instrument are recorded, so they load the history, while
// a diff of two files loads none of the four watched objects.
INSTANTIATE_TEST_SUITE_P(
    Commands, WhatACommandLoads,
    testing::Values(
        LoadCase{"Show", {"show", "{file}"}, {}},
        LoadCase{"ShowJson", {"show", "--json", "{file}"}, {}},
        LoadCase{"New", {"new", "{out}"}, {}},
        LoadCase{"Set", {"set", "{file}", "machineFactor=2", "-o", "{out}"}, {}},
        LoadCase{"Check", {"check", "{file}"}, {}},
        LoadCase{"DiffOfTwoFiles", {"diff", "{file}", "{file}"}, {}},
        LoadCase{"Help", {"--help"}, {}}, LoadCase{"Info", {"info", "--simulate=no-pace"}, {}},
        LoadCase{"Measure", {"measure", "--simulate=no-pace", "--count", "1"}, {}},
        LoadCase{"Report", {"report", "{file}", "-o", "{out}"}, kReport},
        LoadCase{"History", {"history"}, kHistory},
        LoadCase{"RecordedRead", {"read", "--simulate=no-pace", "-o", "{out}"}, kHistory},
        LoadCase{
            "RecordedDiffWithTheInstrument", {"diff", "{file}", "--simulate=no-pace"}, kHistory}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// A q720ctl copied into a folder of its own, with what its module folder holds set by the test.
class CopiedCtl {
public:
    // The module folder keeps the same position relative to the copy that the built module folder
    // has relative to Q720_BIN_DIR. For example, a built folder of Q720_BIN_DIR/../lib/q720ctl
    // gives dir/lib/q720ctl. The copy then finds only what Put writes there, and the expected
    // messages name paths under `dir`.
    explicit CopiedCtl(const TempDir& dir) : program_(dir.Path("bin/q720ctl")) {
        QDir().mkpath(dir.Path("bin"));
        EXPECT_TRUE(QFile::copy(Ctl(), program_));
        // Both modules are taken to share one folder, and the history module's path gives it.
        const QString builtModules = QFileInfo(QStringLiteral(Q720CTL_HISTORY_MODULE)).path();
        modules_ = QDir::cleanPath(
            dir.Path("bin/") + QDir(QStringLiteral(Q720_BIN_DIR)).relativeFilePath(builtModules));
    }
    const QString& Program() const { return program_; }
    QString Module(const QString& name) const { return modules_ + "/" + name; }
    // Truncate replaces earlier content, so the same name can be planted again with other bytes.
    void Put(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(modules_);
        QFile f(Module(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void PutCopyOf(const QString& name, const QString& built) const {
        QFile f(built);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Put(name, f.readAll());
    }

private:
    QString program_;
    QString modules_;
};

TEST(MissingModules, OnlyTheCommandsThatNeedThemFailAndSaySo) {
    TempDir dir;
    // Nothing is put, so the module folder does not exist and both modules are missing.
    const CopiedCtl ctl(dir);
    const QString file = dir.Path("a.qxc"), pdf = dir.Path("a.pdf"), read = dir.Path("read.qxc");
    const QString noReport = "q720ctl: the configuration report is not available: its module " +
                             ctl.Module(kReportModule) + " is missing\n";
    const QString noHistory = "q720ctl: the commissioning history is not available: its module " +
                              ctl.Module(kHistoryModule) + " is missing\n";

    // Commands that need no module must succeed with nothing on stderr.
    for (const QStringList& args : {QStringList{"new", file}, QStringList{"show", file},
                                    QStringList{"check", file}, QStringList{"diff", file, file}}) {
        const CtlRun run = RunCtl(ctl.Program(), args, dir);
        EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_EQ(run.err, "") << args.join(' ').toStdString();
    }

    CtlRun run = RunCtl(ctl.Program(), {"report", file, "-o", pdf}, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, noReport);
    // The report stops before writing its output file.
    EXPECT_FALSE(QFile::exists(pdf));

    for (const QStringList& args : {QStringList{"history"}, QStringList{"history", "show", "1"}}) {
        run = RunCtl(ctl.Program(), args, dir);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(run.err, noHistory) << args.join(' ').toStdString();
    }

    // The read has completed when it is recorded: a history that cannot be had costs one line,
    // as one that cannot be written does, and the read stands.
    run = RunCtl(ctl.Program(), {"read", "--simulate=no-pace", "-o", read}, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(read));
    // Exactly one notice about the history, with exit code 0 and the output file present.
    EXPECT_EQ(run.err.count(noHistory), 1) << run.err.toStdString();
}

TEST(MissingModules, ABrokenOrForeignModuleIsRefusedWithAMessage) {
    TempDir dir;
    const CopiedCtl ctl(dir);
    const QString file = dir.Path("a.qxc");
    ASSERT_EQ(RunCtl(ctl.Program(), {"new", file}, dir).exitCode, 0);

    // Two kinds of bad file: plain text, and an empty file.
    ctl.Put(kReportModule, "not a library");
    ctl.Put(kHistoryModule, QByteArray());
    CtlRun run = RunCtl(ctl.Program(), {"report", file, "-o", dir.Path("a.pdf")}, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("q720ctl: the configuration report is not available: its "
                                   "module cannot be loaded: "))
        << run.err.toStdString();
    // The loader's reason follows on the same line, and the message is still one line.
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    run = RunCtl(ctl.Program(), {"history"}, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith("q720ctl: the commissioning history is not available: its "
                                   "module cannot be loaded: "))
        << run.err.toStdString();

    // Each module under the other's name: a library, but without the entry asked for.
    ctl.PutCopyOf(kReportModule, QStringLiteral(Q720CTL_HISTORY_MODULE));
    ctl.PutCopyOf(kHistoryModule, QStringLiteral(Q720CTL_REPORT_MODULE));
    run = RunCtl(ctl.Program(), {"report", file, "-o", dir.Path("a.pdf")}, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "q720ctl: the configuration report is not available: its module " +
                           ctl.Module(kReportModule) + " is no module of q720ctl\n");
    run = RunCtl(ctl.Program(), {"history"}, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "q720ctl: the commissioning history is not available: its module " +
                           ctl.Module(kHistoryModule) + " is no module of q720ctl\n");
    // Neither refused report leaves a PDF behind.
    EXPECT_FALSE(QFile::exists(dir.Path("a.pdf")));
}

} // namespace
