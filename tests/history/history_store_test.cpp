/*
 * Checks HistoryStore and HistoryRecorder on real SQLite files in temporary folders. It covers
 * where a setting puts the database, that records come back whole and newest first, and behaviour
 * under concurrent writers, locks, read-only files and folders, damaged files and files that are
 * no history. A store opens for Access::Record by default or for Access::Look. Looking must
 * create, write and rename nothing, while a recorder that meets a damaged history moves it aside
 * and starts a new one. Permission tests act as the nobody user through ActingAs, so they also
 * hold for root.
 */
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "model/config_file.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace q720;
using q720::test::TempDir;

namespace {

// Each record carries a stored CConfig whose machine factor is the given number, so later tests
// can tell records apart by loading the parameters back.
HistoryRecord MakeRecord(HistoryOperation operation, int32_t serial, double machineFactor) {
    CConfig config;
    config.machineFactor = machineFactor;
    HistoryRecord r;
    r.operation = operation;
    r.model = "Q7x1";
    r.serialNumber = serial;
    r.firmware = 1.23;
    r.program = "q720ctl";
    r.file = "/plant/line-3.qxc";
    r.parameters = StoreConfig(config);
    return r;
}

// Keeps the list order, so tests can compare the newest-first order directly.
std::vector<int64_t> Ids(const std::vector<HistoryRecord>& records) {
    std::vector<int64_t> ids;
    for (const HistoryRecord& r : records)
        ids.push_back(r.id);
    return ids;
}

// Gives empty bytes for a file that cannot be opened, so a missing file compares like an empty
// one.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A history of `count` records at `path`, closed, so that its file holds all of them.
QByteArray MakeHistory(const QString& path, int count) {
    HistoryStore store;
    EXPECT_TRUE(store.Open(path)) << store.Error().toStdString();
    for (int i = 0; i < count; ++i) {
        // Record i has serial i and machine factor i, so the oldest record has factor 0.
        HistoryRecord r = MakeRecord(HistoryOperation::ReadParameters, i, i);
        EXPECT_TRUE(store.Record(r)) << store.Error().toStdString();
    }
    store.Close();
    return FileBytes(path);
}

QStringList Entries(const QString& folder) {
    // Hidden entries are listed as well, so any file a store leaves beside the history is counted.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Runs as another user until destroyed, so that root meets file permissions too.
class ActingAs {
public:
    // For a user other than root nothing is switched and Ok holds, since file permissions already
    // apply. For root the effective user becomes uid, and Ok tells whether seteuid succeeded.
    explicit ActingAs(uid_t uid) { ok_ = ::geteuid() != 0 || ::seteuid(uid) == 0; }
    // Returns to the real user, and aborts the process if that fails, since every later test would
    // otherwise run with the wrong rights.
    ~ActingAs() {
        if (::geteuid() != ::getuid() && ::seteuid(::getuid()) != 0)
            std::abort();
    }
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};
constexpr uid_t kNobody = 65534;

} // namespace

// The same setting names the same file from whatever folder the program was started in.
TEST(HistoryLocation, RelativeSettingsLiveInTheDataFolder) {
    TempDir dir;
    QSettings store(dir.Path("settings.ini"), QSettings::IniFormat);
    // The data folder is the one that holds the default database.
    const QString data = QFileInfo(DefaultHistoryDatabasePath()).path();
    const QString home = QDir::homePath();
    const std::pair<const char*, QString> cases[] = {
        {"", DefaultHistoryDatabasePath()},
        {"team.sqlite", data + "/team.sqlite"},
        {" plant/../line 3.sqlite ", data + "/line 3.sqlite"},
        {"~/records/h.sqlite", home + "/records/h.sqlite"},
        {"/srv/q720/h.sqlite", "/srv/q720/h.sqlite"},
        {"~other/h.sqlite", data + "/~other/h.sqlite"},
    };
    const QString started = QDir::currentPath();
    // Runs every case from the starting folder and from the temporary one; equal results show the
    // current folder plays no part.
    for (const QString& folder : {started, dir.Path("")}) {
        QDir::setCurrent(folder);
        for (const auto& [setting, expected] : cases) {
            SCOPED_TRACE(setting);
            store.setValue("Settings/HistoryDatabase", QString::fromUtf8(setting));
            EXPECT_EQ(HistoryDatabasePath(store), expected);
        }
    }
    // Restores the current folder for later tests; EXPECT rather than ASSERT above lets the loop
    // always reach this line.
    QDir::setCurrent(started);
}

TEST(HistoryDatabase, RecordsComeBackNewestFirstAndWhole) {
    TempDir dir;
    // Neither folder exists yet, and Open makes both.
    const QString path = dir.Path("sub/folder/history.sqlite");
    std::vector<int64_t> ids;
    {
        HistoryStore store;
        ASSERT_TRUE(store.Open(path)) << store.Error().toStdString();
        EXPECT_TRUE(store.Notice().isEmpty());
        for (auto [operation, serial, factor] :
             {std::tuple{HistoryOperation::ReadParameters, 1001, 1.5},
              std::tuple{HistoryOperation::WriteParameters, 1002, 2.5},
              std::tuple{HistoryOperation::WriteParameters, 1001, 3.5},
              std::tuple{HistoryOperation::CalibrationSave, 1001, 4.5}}) {
            HistoryRecord r = MakeRecord(operation, serial, factor);
            ASSERT_TRUE(store.Record(r)) << store.Error().toStdString();
            // Record fills in the id of the new row.
            ids.push_back(r.id);
        }
    }
    HistoryStore store;
    ASSERT_TRUE(store.Open(path)) << "records outlive the program that made them";
    const auto all = store.List();
    ASSERT_TRUE(all);
    // Newest first: the record made last comes first.
    EXPECT_EQ(Ids(*all), (std::vector<int64_t>{ids[3], ids[2], ids[1], ids[0]}));
    const auto one = store.List(1001);
    ASSERT_TRUE(one);
    // Serial 1001 keeps the first, third and fourth records.
    EXPECT_EQ(Ids(*one), (std::vector<int64_t>{ids[3], ids[2], ids[0]}));
    EXPECT_TRUE(store.List(999)->empty());
    // Only Load brings the parameters.
    EXPECT_TRUE(one->front().parameters.isEmpty()) << "a listing leaves the parameters out";

    const auto loaded = store.Load(ids[2]);
    ASSERT_TRUE(loaded) << store.Error().toStdString();
    EXPECT_EQ(loaded->operation, HistoryOperation::WriteParameters);
    EXPECT_EQ(loaded->model, "Q7x1");
    EXPECT_EQ(loaded->serialNumber, 1001);
    EXPECT_DOUBLE_EQ(loaded->firmware, 1.23);
    EXPECT_EQ(loaded->program, "q720ctl");
    EXPECT_EQ(loaded->file, "/plant/line-3.qxc");
    // The store stamps the time when recording, in UTC; this checks it lies within a minute of
    // now.
    EXPECT_LE(qAbs(loaded->time.secsTo(QDateTime::currentDateTimeUtc())), 60);
    CConfig config;
    ASSERT_EQ(LoadConfig(loaded->parameters, config).status, ConfigLoadResult::Status::Ok);
    EXPECT_EQ(config.machineFactor, 3.5);

    // One past the newest id names no record.
    EXPECT_FALSE(store.Load(ids[3] + 1));
    EXPECT_EQ(store.Error(),
              QString("The commissioning history holds no record %1.").arg(ids[3] + 1));
}

TEST(HistoryDatabase, ARecordWithEmptyTextsGoesIn) {
    TempDir dir;
    HistoryStore store;
    ASSERT_TRUE(store.Open(dir.Path("history.sqlite")));
    HistoryRecord bare;
    // Model, program, file and parameters stay empty.
    bare.operation = HistoryOperation::SerialNumberChange;
    bare.serialNumber = 17;
    ASSERT_TRUE(store.Record(bare)) << store.Error().toStdString();
    const auto loaded = store.Load(bare.id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->operation, HistoryOperation::SerialNumberChange);
    EXPECT_TRUE(loaded->program.isEmpty() && loaded->file.isEmpty() && loaded->model.isEmpty());
}

TEST(HistoryDatabase, TwoWritersAtOnceBothSucceed) {
    TempDir dir;
    const QString path = dir.Path("history.sqlite");
    constexpr int kEach = 40;
    // Both start on a file that does not exist yet, so they also race to create it.
    std::vector<std::string> failures[2];
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            HistoryStore store;
            if (!store.Open(path)) {
                failures[w].push_back(store.Error().toStdString());
                return;
            }
            for (int i = 0; i < kEach; ++i) {
                HistoryRecord r = MakeRecord(HistoryOperation::ReadParameters, 100 + w, i);
                if (!store.Record(r))
                    failures[w].push_back(store.Error().toStdString());
            }
        });
    for (std::thread& t : writers)
        t.join();
    // GoogleTest evaluates the streamed message only on failure, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(failures[0].empty()) << failures[0].front();
    EXPECT_TRUE(failures[1].empty()) << failures[1].front();

    HistoryStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_EQ(store.List()->size(), 2u * kEach);
    for (int32_t serial : {100, 101}) {
        // Each writer's records in its own order: the factor counts up as the ids do.
        const auto records = store.List(serial);
        ASSERT_EQ(records->size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i) {
            CConfig config;
            // List gives newest first, so index kEach − 1 − i holds the i-th record written, whose
            // factor is i: with 40 records, i = 0 reads index 39.
            LoadConfig(store.Load((*records)[kEach - 1 - i].id)->parameters, config);
            EXPECT_EQ(config.machineFactor, i);
        }
    }
}

TEST(HistoryDatabase, ALockedDatabaseFailsTheRecordClearlyAndKeepsNoPart) {
    TempDir dir;
    const QString path = dir.Path("history.sqlite");
    HistoryStore store(100);
    ASSERT_TRUE(store.Open(path));
    {
        // Another program in the middle of a long transaction.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "holder");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, so the store's write must fail while
        // the lock is held.
        ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));
        HistoryRecord r = MakeRecord(HistoryOperation::WriteParameters, 7, 1);
        // The record fails instead of waiting, and the error carries SQLite's own text.
        EXPECT_FALSE(store.Record(r));
        EXPECT_EQ(store.Error(), QString("The history database %1 cannot be written: database is "
                                         "locked")
                                     .arg(path));
        EXPECT_TRUE(hold.exec("ROLLBACK"));
        other.close();
    }
    // The connection objects must be out of scope before their name is removed, which is why the
    // block above exists.
    QSqlDatabase::removeDatabase("holder");
    // The failed record left no row behind.
    EXPECT_TRUE(store.List()->empty());
    HistoryRecord r = MakeRecord(HistoryOperation::WriteParameters, 7, 1);
    EXPECT_TRUE(store.Record(r)) << "the next record goes in once the lock is gone";
}

TEST(HistoryDatabase, AReadOnlyDatabaseIsReportedAndLeftAsItWas) {
    TempDir dir;
    const QString folder = dir.Path("shared");
    const QString path = folder + "/history.sqlite";
    {
        HistoryStore store;
        ASSERT_TRUE(store.Open(path));
        HistoryRecord r = MakeRecord(HistoryOperation::ReadParameters, 5, 1);
        ASSERT_TRUE(store.Record(r));
    }
    const QByteArray before = FileBytes(path);
    ASSERT_FALSE(before.isEmpty());
    // Others must be able to pass through the temporary folder, or nobody could not reach the
    // history at all.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path(".")).constData(), 0755), 0);
    // The file becomes readable but not writable, and the folder gets no new file such as a
    // journal.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        ActingAs nobody(kNobody);
        ASSERT_TRUE(nobody.Ok());
        QStringList told;
        // The recorder reports through the callback rather than failing the operation, and told
        // gathers each message.
        HistoryRecorder recorder(path, "q720", [&](const QString& text) { told << text; });
        CDeviceInfo device;
        device.serialNumber = 5;
        EXPECT_FALSE(recorder.Record(HistoryOperation::WriteParameters, device, CConfig{}, {}));
        EXPECT_FALSE(recorder.Record(HistoryOperation::WriteParameters, device, CConfig{}, {}));
        // A second failure gives no second message.
        ASSERT_EQ(told.size(), 1) << "one warning, not one per operation";
        EXPECT_TRUE(told[0].startsWith("The operation was done, but it could not be added to the "
                                       "commissioning history.\n-> The history database " +
                                       path))
            << told[0].toStdString();
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Bytes and folder contents stay unchanged: the failed recording left no journal, -wal or -shm
    // file.
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"history.sqlite"});
}

TEST(HistoryDatabase, AFolderThatCannotBeWrittenGetsOneMessage) {
    TempDir dir;
    const QString folder = dir.Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path(".")).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ActingAs nobody(kNobody);
    ASSERT_TRUE(nobody.Ok());
    // One path lies in the folder itself; the other needs a folder "new" that cannot be made
    // there.
    for (const QString& path : {folder + "/history.sqlite", folder + "/new/history.sqlite"}) {
        HistoryStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_TRUE(
            store.Error().startsWith("The history database " + path + " cannot be opened: "))
            << store.Error().toStdString();
    }
    // Still acting as nobody, this checks that the folder stayed empty, so no subfolder was made
    // either.
    EXPECT_TRUE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

namespace {

struct DamageCase {
    const char* name;
    // Turns the bytes of a history with a hundred records into the damaged file.
    std::function<QByteArray(const QByteArray&)> damage;
};

class DamagedHistory : public ::testing::TestWithParam<DamageCase> {};

// Overwrites a page of old records in the middle of the table: neither the first page nor the
// way down to where a new record goes meets it.
QByteArray OverwriteOldRecords(const QByteArray& b) {
    // SQLite keeps the page size big-endian in header bytes 16 and 17.
    const int pageSize = (uchar(b[16]) << 8) | uchar(b[17]);
    std::vector<int> tableLeaves;
    // Starts at the second page because the first begins with the 100-byte file header; a page
    // whose first byte is 0x0D is a table leaf, which holds rows.
    for (int at = pageSize; at + pageSize <= b.size(); at += pageSize)
        if (b[at] == 0x0D)
            tableLeaves.push_back(at);
    // Fewer than five leaves would put the middle page too near the pages the store meets first.
    if (tableLeaves.size() < 5) {
        ADD_FAILURE() << "too few pages of records: " << tableLeaves.size();
        return b;
    }
    QByteArray damaged = b;
    // Fills the middle leaf with 0xA5, so only a read of every row meets the damage.
    damaged.replace(tableLeaves[tableLeaves.size() / 2], pageSize,
                    QByteArray(pageSize, char(0xA5)));
    return damaged;
}

} // namespace

TEST_P(DamagedHistory, IsLeftAloneByLookingAndSetAsideByRecording) {
    TempDir dir;
    const QString path = dir.Path("history.sqlite");
    // A hundred records give OverwriteOldRecords enough table pages.
    const QByteArray damaged = GetParam().damage(MakeHistory(path, 100));
    dir.Write("history.sqlite", damaged);

    HistoryStore look;
    // The damage may show on opening or only on listing, and either failure passes.
    EXPECT_FALSE(look.Open(path, HistoryStore::Access::Look) && look.List());
    EXPECT_TRUE(look.Error().startsWith("The history database " + path +
                                        " cannot be read: it is "
                                        "damaged ("))
        << look.Error().toStdString();
    look.Close();
    // Looking left the bytes as they were.
    EXPECT_TRUE(FileBytes(path) == damaged);
    // SQLite's own -wal and -shm files may stay beside it, as after any reader.
    EXPECT_EQ(Entries(dir.Path(".")).filter(QRegularExpression("^(?!history\\.sqlite-(wal|shm)$)")),
              QStringList{"history.sqlite"});

    QStringList told;
    HistoryRecorder recorder(path, "q720", [&](const QString& text) { told << text; });
    CDeviceInfo device;
    device.serialNumber = 42;
    // Recording succeeds on a damaged history by first setting it aside.
    EXPECT_TRUE(recorder.Record(HistoryOperation::ReadParameters, device, CConfig{}, {}));

    const QStringList aside = QDir(dir.Path(".")).entryList({"history.sqlite.damaged-*"});
    // Exactly one copy was set aside, named after the history with ".damaged-" and a suffix.
    ASSERT_EQ(aside.size(), 1) << Entries(dir.Path(".")).join(' ').toStdString();
    EXPECT_TRUE(FileBytes(dir.Path(aside[0])) == damaged) << "the damaged file is kept as it was";
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("The history database " + path + " was damaged ("));
    EXPECT_TRUE(told[0].endsWith("It has been set aside as " + dir.Path(aside[0]) +
                                 " and a new one started."))
        << told[0].toStdString();

    HistoryStore store;
    ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look)) << store.Error().toStdString();
    const auto records = store.List();
    ASSERT_TRUE(records) << store.Error().toStdString();
    // The new history holds only the record just made, serial 42.
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->front().serialNumber, 42);
}

// OnlyTheHeaderLeft keeps the 16-byte SQLite format string and pads it with text. CutShort keeps
// the first third of the file.
INSTANTIATE_TEST_SUITE_P(
    HistoryStore, DamagedHistory,
    ::testing::Values(
        DamageCase{"OnlyTheHeaderLeft",
                   [](const QByteArray& b) { return b.left(16) + QByteArray(5000, 'x'); }},
        DamageCase{"PagesAfterTheFirstOverwritten",
                   [](const QByteArray& b) {
                       // Keeps the first 4096 bytes and overwrites all the rest.
                       return b.left(4096) + QByteArray(b.size() - 4096, char(0xA5));
                   }},
        DamageCase{"OldRecordsOverwritten", OverwriteOldRecords},
        DamageCase{"CutShort", [](const QByteArray& b) { return b.left(b.size() / 3); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Named by mistake (a configuration file, a text): nobody's to rename or write into.
TEST(HistoryDatabase, AFileThatIsNoSqliteDatabaseIsRefusedAndLeftAlone) {
    TempDir made;
    const QByteArray history = MakeHistory(made.Path("history.sqlite"), 3);
    // None of these starts with a valid SQLite header: a CConfig file, plain text, a history whose
    // 100-byte header is zeroed, and 13 bytes too short to be a header. Unlike a damaged history,
    // each is refused and never set aside.
    const std::pair<const char*, QByteArray> files[] = {
        {"configuration file", StoreConfig(CConfig{})},
        {"text", QByteArray(5000, 'x')},
        {"header overwritten", QByteArray(100, '\0') + history.mid(100)},
        {"shorter than a header", "SQLite format"},
    };
    // Each file is tried in both access modes, each time in a fresh folder.
    for (const auto& [name, bytes] : files)
        for (const HistoryStore::Access access :
             {HistoryStore::Access::Record, HistoryStore::Access::Look}) {
            SCOPED_TRACE(std::string(name) +
                         (access == HistoryStore::Access::Look ? ", look" : ", record"));
            TempDir dir;
            const QString path = dir.Path("plant.qxc");
            dir.Write("plant.qxc", bytes);
            HistoryStore store;
            EXPECT_FALSE(store.Open(path, access));
            EXPECT_EQ(store.Error(), "The history database " + path +
                                         " cannot be opened: it is not an SQLite "
                                         "database");
            EXPECT_TRUE(store.Notice().isEmpty());
            EXPECT_TRUE(FileBytes(path) == bytes);
            // No journal or other file appears beside it.
            EXPECT_EQ(Entries(dir.Path(".")), QStringList{"plant.qxc"});
        }
}

// A history that is not there yet, or an empty file: an empty listing, and nothing made.
TEST(HistoryDatabase, LookingAtAHistoryNotStartedYetMakesNothing) {
    TempDir dir;
    dir.Write("empty.sqlite", "");
    // Covers a path whose folder does not exist, and an empty file.
    for (const QString& path : {dir.Path("new/history.sqlite"), dir.Path("empty.sqlite")}) {
        SCOPED_TRACE(path.toStdString());
        HistoryStore store;
        ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look)) << store.Error().toStdString();
        ASSERT_TRUE(store.List());
        EXPECT_TRUE(store.List()->empty());
        EXPECT_FALSE(store.Load(1));
        EXPECT_EQ(store.Error(), "The commissioning history holds no record 1.");
        HistoryRecord r = MakeRecord(HistoryOperation::ReadParameters, 1, 1);
        // A store opened to look cannot record.
        EXPECT_FALSE(store.Record(r));
    }
    // Folder "new" was not made, and the empty file stays empty.
    EXPECT_EQ(Entries(dir.Path(".")), QStringList{"empty.sqlite"});
    EXPECT_TRUE(FileBytes(dir.Path("empty.sqlite")).isEmpty());

    HistoryStore store;
    // Opening the same empty file for recording turns it into a history.
    ASSERT_TRUE(store.Open(dir.Path("empty.sqlite"))) << "recording starts the history there";
    HistoryRecord r = MakeRecord(HistoryOperation::ReadParameters, 1, 1);
    EXPECT_TRUE(store.Record(r)) << store.Error().toStdString();
}

TEST(HistoryDatabase, AHistoryInAFolderThatCannotBeWrittenCanBeListed) {
    TempDir dir;
    const QString folder = dir.Path("shared");
    const QString path = folder + "/history.sqlite";
    const QByteArray before = MakeHistory(path, 3);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path(".")).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        ActingAs nobody(kNobody);
        ASSERT_TRUE(nobody.Ok());
        HistoryStore store;
        ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look)) << store.Error().toStdString();
        const auto records = store.List();
        ASSERT_TRUE(records) << store.Error().toStdString();
        ASSERT_EQ(records->size(), 3u);
        // The oldest record is the first one MakeHistory wrote, with serial 0 and factor 0, so its
        // parameters must match a record made with those numbers.
        const auto loaded = store.Load(records->back().id);
        ASSERT_TRUE(loaded) << store.Error().toStdString();
        EXPECT_EQ(loaded->parameters,
                  MakeRecord(HistoryOperation::ReadParameters, 0, 0).parameters);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Listing changed no byte and made no file beside the history.
    EXPECT_TRUE(FileBytes(path) == before);
    EXPECT_EQ(Entries(folder), QStringList{"history.sqlite"});
}

// A program that met the database read-only leaves SQLite's -shm file read-only behind.
TEST(HistoryDatabase, RecordingWorksAgainAfterAReadOnlySpell) {
    TempDir dir;
    const QString folder = dir.Path("own");
    const QString path = folder + "/history.sqlite";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.Path(".")).constData(), 0755), 0);
    // The folder belongs to nobody, so the history made as nobody below belongs to nobody too, who
    // may change its rights.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    ActingAs nobody(kNobody);
    ASSERT_TRUE(nobody.Ok());
    MakeHistory(path, 1);
    const QByteArray file = QFile::encodeName(path);

    // The file becomes read-only even for its owner.
    ASSERT_EQ(::chmod(file.constData(), 0444), 0);
    {
        HistoryStore store;
        // Opening for recording still succeeds; only the write fails.
        ASSERT_TRUE(store.Open(path)) << store.Error().toStdString();
        HistoryRecord r = MakeRecord(HistoryOperation::WriteParameters, 2, 2);
        EXPECT_FALSE(store.Record(r));
        HistoryStore look;
        ASSERT_TRUE(look.Open(path, HistoryStore::Access::Look)) << look.Error().toStdString();
        EXPECT_EQ(look.List()->size(), 1u);
    }
    ASSERT_EQ(::chmod(file.constData(), 0644), 0);
    HistoryStore store;
    ASSERT_TRUE(store.Open(path)) << store.Error().toStdString();
    HistoryRecord r = MakeRecord(HistoryOperation::WriteParameters, 3, 3);
    // A new store records despite what the read-only spell left behind.
    EXPECT_TRUE(store.Record(r)) << store.Error().toStdString();
    EXPECT_EQ(store.List()->size(), 2u);
}

// Each program finds the damage, and the first sets the file aside and starts a new history: the
// others must record into that one, not set it aside in turn.
TEST(HistoryDatabase, ProgramsMeetingOneDamagedHistoryAtOnceSetItAsideOnce) {
    constexpr int kPrograms = 6;
    // Six rounds give the race more chances to show.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const QString path = dir.Path("history.sqlite");
        const QByteArray history = MakeHistory(path, 20);
        // Keeps the first 4096 bytes and turns the rest into text.
        const QByteArray damaged = history.left(4096) + QByteArray(history.size() - 4096, 'x');
        dir.Write("history.sqlite", damaged);

        std::atomic<int> ready{0};
        std::vector<QStringList> told(kPrograms);
        bool recorded[kPrograms] = {};
        std::vector<std::thread> programs;
        for (int p = 0; p < kPrograms; ++p)
            programs.emplace_back([&, p] {
                HistoryRecorder recorder(path, "q720ctl",
                                         [&, p](const QString& text) { told[p] << text; });
                CDeviceInfo device;
                device.serialNumber = 100 + p;
                // Every thread counts itself in and spins until all six are in, so all the records
                // start together.
                for (++ready; ready < kPrograms;)
                    std::this_thread::yield();
                // Each thread writes only its own slot.
                recorded[p] = recorder.Record(HistoryOperation::ReadParameters, device);
            });
        for (std::thread& t : programs)
            t.join();
        for (int p = 0; p < kPrograms; ++p)
            EXPECT_TRUE(recorded[p]) << told[p].join('\n').toStdString();
        const QStringList aside = QDir(dir.Path(".")).entryList({"history.sqlite.damaged-*"});
        // One set-aside file and six records in the new history mean no program set aside a
        // history another had just started.
        ASSERT_EQ(aside.size(), 1) << aside.join(' ').toStdString();
        EXPECT_TRUE(FileBytes(dir.Path(aside[0])) == damaged);
        HistoryStore store;
        ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look)) << store.Error().toStdString();
        EXPECT_EQ(store.List()->size(), size_t(kPrograms));
    }
}

// The desktop program keeps its history open; another program may set it aside meanwhile.
TEST(HistoryDatabase, ARecordGoesIntoTheHistoryThatReplacedTheOneOpened) {
    TempDir dir;
    const QString path = dir.Path("history.sqlite");
    HistoryStore kept;
    ASSERT_TRUE(kept.Open(path));
    HistoryRecord first = MakeRecord(HistoryOperation::ReadParameters, 1, 1);
    ASSERT_TRUE(kept.Record(first));
    // Acts out another program setting the history aside: the -wal goes along with the file, the
    // -shm is dropped, and an empty history is made in its place.
    const QString aside = path + ".damaged-20250101-120000";
    // This rename must succeed, which shows the kept store has a -wal file beside the history.
    ASSERT_TRUE(QFile::rename(path + "-wal", aside + "-wal"));
    ASSERT_TRUE(QFile::remove(path + "-shm"));
    ASSERT_TRUE(QFile::rename(path, aside));
    MakeHistory(path, 0);

    HistoryRecord second = MakeRecord(HistoryOperation::WriteParameters, 2, 2);
    // kept, still opened on the old file, must write into the new history at the path.
    EXPECT_TRUE(kept.Record(second)) << kept.Error().toStdString();
    kept.Close();
    HistoryStore look;
    ASSERT_TRUE(look.Open(path, HistoryStore::Access::Look)) << look.Error().toStdString();
    // Only the second record is found there; the first went aside with the old file.
    ASSERT_EQ(look.List()->size(), 1u);
    EXPECT_EQ(look.List()->front().serialNumber, 2);
}

TEST(HistoryDatabase, AnotherProgramsDatabaseIsRefusedAndLeftAlone) {
    TempDir dir;
    const QString path = dir.Path("other.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        // Makes a valid SQLite database whose only table is none the history uses.
        ASSERT_TRUE(QSqlQuery(db).exec("CREATE TABLE invoices (n INTEGER)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("other");
    const QByteArray before = FileBytes(path);
    HistoryStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_EQ(store.Error(),
              QString("The history database %1 cannot be opened: it is a database of another "
                      "program")
                  .arg(path));
    // The database is refused without a change and without any file made beside it.
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(dir.Path(".")).entryList(QDir::Files), QStringList{"other.sqlite"});
}
