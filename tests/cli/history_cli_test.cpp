// q720ctl's history commands against files that are no history or must not become one, hostile
// recorded names, and programs meeting one damaged history at once.
#include "cli/ctl_process.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace q720;
using q720::test::Ctl;
using q720::test::CtlResult;
using q720::test::TempDir;

namespace {

// Lists every name in the folder, hidden ones included but without . and .., so that comparing the
// list before and after a command catches any file it made or renamed.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A history with one record (a read of serial number 815), made as an operation makes it.
QString RecordOneRead(const QString& home, const QString& file) {
    const CtlResult r = Ctl({"read", "--simulate=no-pace,serial=815", "-o", file}, home);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // No history warning on standard error shows that the read really added its record, so the
    // listing below must hold exactly that one.
    EXPECT_FALSE(r.err.contains("history")) << r.err.toStdString();
    const CtlResult listed = Ctl({"history", "--json"}, home);
    const QJsonArray records = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    EXPECT_EQ(records.size(), 1) << listed.err.toStdString();
    // The id comes back as text so it can be passed straight to `history show`.
    return QString::number(records[0].toObject()["id"].toInt());
}

} // namespace

// Looking never makes, renames or replaces a file, whatever the name given.
TEST(HistoryCli, LookingLeavesAnyFileAsItIs) {
    TempDir made;
    ASSERT_EQ(Ctl({"new", made.Path("plant.qxc")}).exitCode, 0);
    RecordOneRead(test::SettingsWithHistory(made, made.Path("history.sqlite")),
                  made.Path("read.qxc"));
    // A genuine history, made by a real read, used only as raw bytes for the damaged case below.
    const QByteArray history = made.ReadAll("history.sqlite");
    ASSERT_FALSE(history.isEmpty());
    struct Case {
        const char* name;
        QByteArray bytes;
        QString listed; // what `history` says on standard error, empty when it lists
    };
    // A configuration file and a text file that merely mentions SQLite must be refused as no
    // database; an empty file lists as an empty history; the damaged copy keeps its first 4096
    // bytes and overwrites the rest with 'x', so it is recognised but cannot be read.
    const Case cases[] = {
        {"plant.qxc", made.ReadAll("plant.qxc"), "it is not an SQLite database"},
        {"notes.txt", "SQLite is a database\n", "it is not an SQLite database"},
        {"empty.sqlite", "", ""},
        {"damaged.sqlite", history.left(4096) + QByteArray(history.size() - 4096, 'x'),
         "cannot be read: it is damaged ("},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        dir.Write(k.name, k.bytes);
        const QString file = dir.Path(k.name);
        // Taken before any command runs, so every command below is held against the same folder
        // contents.
        const QStringList before = Entries(dir.Path("."));
        for (const QStringList& args : {QStringList{"history", "--database", file},
                                        QStringList{"history", "--json", "--database", file},
                                        QStringList{"history", "show", "1", "--database", file}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const CtlResult r = Ctl(args);
            // `show` asks for record 1, so on the empty history it fails with exit code 1 while
            // both listings succeed with 0.
            const bool show = args[1] == "show";
            if (k.listed.isEmpty()) {
                EXPECT_EQ(r.exitCode, show ? 1 : 0) << r.err.toStdString();
                if (show) {
                    EXPECT_EQ(r.err, "q720ctl: The commissioning history holds no record 1.\n");
                }
            } else {
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_TRUE(r.err.startsWith("q720ctl: The history database " + file))
                    << r.err.toStdString();
                EXPECT_TRUE(r.err.contains(k.listed)) << r.err.toStdString();
                EXPECT_EQ(r.out, "");
            }
            // A byte-for-byte comparison proves that no command wrote into the file, not even into
            // the empty one, which must not be turned into a history.
            EXPECT_TRUE(dir.ReadAll(k.name) == k.bytes);
            // A reader of an SQLite file may leave SQLite's own -wal and -shm beside it.
            EXPECT_EQ(Entries(dir.Path(".")).filter(QRegularExpression("^(?!.*-(wal|shm)$)")),
                      before);
        }
    }
}

// A configuration file named as the history by mistake stays what it is.
TEST(HistoryCli, RecordingIntoAFileThatIsNoHistoryLeavesItAlone) {
    TempDir dir;
    const QString plant = dir.Path("plant.qxc");
    ASSERT_EQ(Ctl({"new", plant}).exitCode, 0);
    const QByteArray bytes = dir.ReadAll("plant.qxc");
    // The settings name plant.qxc as the history, yet the read itself must still succeed with exit
    // code 0.
    const CtlResult r = Ctl({"read", "--simulate=no-pace", "-o", dir.Path("out.qxc")},
                            test::SettingsWithHistory(dir, plant));
    EXPECT_EQ(r.exitCode, 0);
    // Exactly one line mentions history: the warning, joined by "->" to the reason the file was
    // refused.
    EXPECT_EQ(r.err.split('\n').filter("history"),
              QStringList{"q720ctl: The operation was done, but it could not be added to the "
                          "commissioning history. -> The history database " +
                          plant + " cannot be opened: it is not an SQLite database"});
    EXPECT_EQ(dir.ReadAll("plant.qxc"), bytes);
    // Besides the settings folder, only the read's output and the untouched configuration exist,
    // so no history, -wal or -shm file was created.
    EXPECT_EQ(Entries(dir.Path(".")), (QStringList{"home", "out.qxc", "plant.qxc"}));
}

// -o naming the history, under its own name or another one, would replace the records.
TEST(HistoryCli, ShowNeverSavesOverTheHistory) {
    TempDir dir;
    const QString database = dir.Path("team/history.sqlite");
    const QString home = test::SettingsWithHistory(dir, database);
    const QString id = RecordOneRead(home, dir.Path("read.qxc"));
    // Joins the database and its -wal with '|' so that a change to either one alters the result.
    const auto files = [&] {
        return dir.ReadAll("team/history.sqlite") + '|' + dir.ReadAll("team/history.sqlite-wal");
    };
    const QByteArray history = files();
    // A hard link shares the database's file, so refusing it takes more than comparing path text.
    ASSERT_EQ(::link(QFile::encodeName(database).constData(),
                     QFile::encodeName(dir.Path("hard.qxc")).constData()),
              0);
    ASSERT_TRUE(QFile::link(database, dir.Path("soft.qxc")));
    QDir().mkpath(dir.Path("elsewhere"));
    // Each target reaches the history: directly, through a detour via .., through a hard link,
    // through a symbolic link, or as its -wal file; each must be refused with exit code 2 and
    // leave both files unchanged.
    for (const QString& target : {database, dir.Path("elsewhere/../team/history.sqlite"),
                                  dir.Path("hard.qxc"), dir.Path("soft.qxc"), database + "-wal"}) {
        SCOPED_TRACE(target.toStdString());
        const CtlResult r = Ctl({"history", "show", id, "-o", target}, home);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("would overwrite the history database " + database))
            << r.err.toStdString();
        EXPECT_TRUE(files() == history);
    }
    // A target that is not the history is saved normally, and it equals the file the read wrote,
    // so `show` saves the recorded parameters.
    const CtlResult saved = Ctl({"history", "show", id, "-o", dir.Path("before.qxc")}, home);
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(dir.ReadAll("before.qxc"), dir.ReadAll("read.qxc"));
}

// Programs started together on a damaged history: one sets it aside, and every one records into
// the new history; none sets that aside in turn, none loses its record.
TEST(HistoryCli, ProgramsMeetingADamagedHistoryAllRecordIntoOneNewOne) {
    constexpr int kPrograms = 6;
    TempDir made;
    RecordOneRead(test::SettingsWithHistory(made, made.Path("history.sqlite")),
                  made.Path("first.qxc"));
    const QByteArray history = made.ReadAll("history.sqlite");
    // The damaged copy below keeps 4096 bytes and needs more than that to overwrite.
    ASSERT_GT(history.size(), 4096);
    const QByteArray damaged = history.left(4096) + QByteArray(history.size() - 4096, 'x');
    // Each round uses a fresh folder with the same damaged history, so the race between the
    // programs is met four times.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const QString home = test::SettingsWithHistory(dir, dir.Path("history.sqlite"));
        dir.Write("history.sqlite", damaged);

        QProcess programs[kPrograms];
        // All six start before any is waited on, each reading its own serial number, 1 to 6, into
        // its own file.
        for (int p = 0; p < kPrograms; ++p)
            q720::test::StartCtl(programs[p],
                                 {"read", QString("--simulate=no-pace,serial=%1").arg(p + 1), "-o",
                                  dir.Path(QString("read%1.qxc").arg(p + 1))},
                                 home);
        QStringList told;
        for (QProcess& p : programs) {
            ASSERT_TRUE(p.waitForFinished(20000));
            EXPECT_EQ(p.exitCode(), 0);
            // Only lines mentioning history are kept, pooled from every program, to count how many
            // programs reported the damage.
            told << QString::fromLocal8Bit(p.readAllStandardError()).split('\n').filter("history");
        }
        const QStringList aside = QDir(dir.Path(".")).entryList({"history.sqlite.damaged-*"});
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        EXPECT_TRUE(dir.ReadAll(aside[0]) == damaged);
        // Exactly one program reports the damaged history; the others record into the new one
        // without a history message.
        ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
        EXPECT_TRUE(told[0].contains("was damaged")) << told[0].toStdString();

        const CtlResult listed = Ctl({"history", "--json"}, home);
        QList<int> serials;
        for (const QJsonValue& r : QJsonDocument::fromJson(listed.out.toUtf8()).array())
            serials << r.toObject()["serialNumber"].toInt();
        // Records are sorted because their order depends on which program finished first; serial
        // numbers 1 to 6, each once, mean no record was lost, and 815, which the damaged copy
        // held, is absent.
        std::sort(serials.begin(), serials.end());
        EXPECT_EQ(serials, (QList<int>{1, 2, 3, 4, 5, 6})) << listed.err.toStdString();
    }
}

// A recorded file name is the user's: a line break or an escape sequence in it must not forge a
// record line or drive the terminal in a text listing. JSON escapes by itself.
TEST(HistoryCli, ControlCharactersInRecordedTextsAreEscapedInTextListings) {
    TempDir dir;
    const QString home = test::SettingsWithHistory(dir, dir.Path("history.sqlite"));
    // The name starts with a line break followed by text shaped like a listing row, and ends with
    // an escape sequence.
    const QString forged = "\n    99  2020-01-01 00:00:00  Write Parameters  Q7x1      4711"
                           "      1.24  q720ctl  forged.qxc\x1b[2J";
    const QString file = dir.Path("read" + forged);
    const QString id = RecordOneRead(home, file);
    // The expected printed form: the line break appears as \n and the escape character as \x1b,
    // both as literal backslash text.
    const QString escaped = dir.Path("read\\n    99  2020-01-01 00:00:00  Write Parameters  "
                                     "Q7x1      4711      1.24  q720ctl  forged.qxc\\x1b[2J");

    const CtlResult listed = Ctl({"history"}, home);
    EXPECT_EQ(listed.exitCode, 0);
    // A header and exactly one row mean that the line break in the name did not start a second,
    // forged row.
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << listed.out.toStdString();
    // The row ends with the read's serial number 815, firmware 1.24 and program q720ctl, then the
    // escaped name.
    EXPECT_TRUE(lines[1].endsWith("  815      1.24  q720ctl  " + escaped))
        << lines[1].toStdString();

    const CtlResult shown = Ctl({"history", "show", id}, home);
    EXPECT_EQ(shown.exitCode, 0);
    // `show` prints the escaped name on the single File line.
    EXPECT_TRUE(shown.out.contains(
        QRegularExpression("\nFile +" + QRegularExpression::escape(escaped) + "\n")))
        << shown.out.toStdString();
    // The raw escape character must not reach the terminal at all.
    EXPECT_FALSE(shown.out.contains('\x1b'));

    const CtlResult json = Ctl({"history", "--json"}, home);
    // JSON gives back the name exactly as recorded, since JSON escapes control characters itself.
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toObject()["file"].toString(),
              file);
}
