// A team's shared history on a real PostgreSQL server (tests/support/pg_server.h): records of
// several PCs forwarded once each, whatever happens to the server or the forwarding on the way,
// and every database the history must not use refused with nothing lost.
#include "history/history_forwarder.h"
#include "history/history_store.h"
#include "history/local_schema.h"
#include "history/record_identity.h"
#include "history/shared_history.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::PgServer;
using q720::test::TempDir;

namespace {

// Each test gets a database of its own on the shared server, so counts and listings see only that
// test's records.
class SharedHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = PgServer::Get();
        // Skips only when the server gives a reason; no server and no reason is a failure,
        // reported with Failure().
        if (!server_ && !PgServer::SkipReason().isEmpty())
            GTEST_SKIP() << PgServer::SkipReason().toStdString();
        ASSERT_TRUE(server_) << PgServer::Failure().toStdString();
        database_ = server_->NewDatabase();
    }

    // Points at this test's database as the given role. A URI that does not parse fails the test
    // but still returns an empty target, so the caller gets a value.
    SharedTarget Target(const QString& role = QString::fromLatin1(PgServer::kRole)) const {
        QString error;
        const auto target = SharedTarget::Parse(server_->Uri(database_, role), error);
        EXPECT_TRUE(target) << error.toStdString();
        return target.value_or(SharedTarget{});
    }

    // Records `count` reads of instrument `serial` made on `pc` into the local history `path`.
    static void Record(const QString& path, const QString& pc, int serial, int count) {
        // Opened and closed within each call, so the records are in the file before any forwarding
        // opens it; an ASSERT here ends only this helper.
        HistoryStore store;
        ASSERT_TRUE(store.Open(path)) << store.Error().toStdString();
        for (int i = 0; i < count; ++i) {
            HistoryRecord r;
            r.serialNumber = serial;
            r.model = "Q720";
            r.program = "q720ctl";
            r.parameters = QByteArray("parameters of ") + pc.toUtf8();
            r.pc = pc;
            r.user = "engineer";
            ASSERT_TRUE(store.Record(r)) << store.Error().toStdString();
        }
    }

    // `count` records in one transaction, as a long history holds them.
    static void Fill(const QString& path, int count) {
        {
            // Opening through HistoryStore first leaves the file with the records table and the
            // uid column the raw insert below writes.
            HistoryStore store;
            ASSERT_TRUE(store.Open(path)) << store.Error().toStdString();
        }
        {
            // The connection and query live in their own block, so both are destroyed before
            // removeDatabase is called for the "fill" connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The recursive CTE counts i from 1 to count in one statement, so all rows go in one
            // transaction, each with serial i; the later count of distinct uids relies on the
            // identity SQL giving each row its own value.
            ASSERT_TRUE(q.exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                    " INSERT INTO records (recorded_at, operation, model, serial_number, firmware,"
                    " program, file, parameters, uid) SELECT '2025-01-01T00:00:00.000Z', 1, X'51',"
                    " i, 1.0, 'q720', '', X'01', %2 FROM n")
                    .arg(count)
                    .arg(NewIdentitySql())));
        }
        QSqlDatabase::removeDatabase("fill");
    }

    // Look access, and -1 when the count can't be read, so a failure never matches a real count.
    static int64_t Waiting(const QString& path) {
        HistoryStore store;
        EXPECT_TRUE(store.Open(path, HistoryStore::Access::Look));
        return store.WaitingCount().value_or(-1);
    }

    int64_t SharedCount() const {
        // Counted over the admin connection, apart from SharedHistory, so the check does not
        // depend on the code under test.
        return server_->AdminValue(database_, "SELECT count(*) FROM q720_records").toLongLong();
    }

    // Every record on the server, newest first, read a page of `page` at a time.
    std::vector<HistoryRecord> SharedRecords(int page = 2) const {
        // Reads through SharedHistory as the default role; a failed page records the failure and
        // returns what was gathered so far.
        SharedHistory shared;
        EXPECT_TRUE(shared.Open(Target())) << shared.Error().toStdString();
        std::vector<HistoryRecord> all;
        SharedHistory::Position position;
        for (;;) {
            // {} gives no serial, so every instrument; with the default page of 2, six records
            // take three full pages and one empty one.
            const auto records = shared.Page({}, position, page);
            EXPECT_TRUE(records) << shared.Error().toStdString();
            if (!records || records->empty())
                return all;
            all.insert(all.end(), records->begin(), records->end());
        }
    }

    PgServer* server_ = nullptr;
    QString database_;
};

} // namespace

TEST_F(SharedHistoryTest, RecordsOfTwoPcsAreListedTogetherEachOnce) {
    TempDir homeA, homeB;
    const QString a = homeA.Path("history.sqlite"), b = homeB.Path("history.sqlite");
    // pc-a ends with 3 records of serial 111 and pc-b with 3 of 222, six in all, recorded in an
    // interleaved order.
    Record(a, "pc-a", 111, 2);
    Record(b, "pc-b", 222, 3);
    Record(a, "pc-a", 111, 1);
    for (const QString& path : {a, b}) {
        const ForwardResult result = ForwardWaiting(path, Target());
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.waiting, 0);
    }
    // Forwarding again sends nothing.
    EXPECT_EQ(ForwardWaiting(a, Target()).forwarded, 0);

    const std::vector<HistoryRecord> all = SharedRecords();
    ASSERT_EQ(all.size(), 6u);
    QSet<QString> identities;
    for (size_t i = 0; i < all.size(); ++i) {
        identities.insert(all[i].identity);
        EXPECT_EQ(all[i].user, "engineer");
        // Only pc-a records serial 111, so the serial tells which PC each listed record must name.
        EXPECT_EQ(all[i].pc, all[i].serialNumber == 111 ? "pc-a" : "pc-b");
        if (i > 0) {
            EXPECT_GE(all[i - 1].time, all[i].time); // newest first
        }
    }
    // Six distinct identities: no record arrived twice, and none was merged with another.
    EXPECT_EQ(identities.size(), 6);

    SharedHistory shared;
    ASSERT_TRUE(shared.Open(Target()));
    EXPECT_EQ(shared.Count(222), 3);
    SharedHistory::Position position;
    const auto serialB = shared.Page(222, position, 10);
    ASSERT_TRUE(serialB);
    EXPECT_EQ(serialB->size(), 3u);
    // Upper-cased, so Load must find an identity whatever its letter case.
    const auto loaded = shared.Load(all.front().identity.toUpper());
    ASSERT_TRUE(loaded) << shared.Error().toStdString();
    // Parameters were built from the PC name, so this ties the loaded parameters to the loaded
    // record's PC.
    EXPECT_EQ(loaded->parameters, QByteArray("parameters of ") + loaded->pc.toUtf8());
}

TEST_F(SharedHistoryTest, RecordsWaitWhileTheServerIsDownAndGoOnceItIsBack) {
    TempDir home;
    const QString path = home.Path("history.sqlite");
    Record(path, "pc", 1, 2);
    ASSERT_TRUE(ForwardWaiting(path, Target()).error.isEmpty());

    // Gone away between its connection and the records.
    SharedHistory open;
    // Connected before the server stops, so Forward fails on a connection that had worked, not
    // while connecting.
    ASSERT_TRUE(open.Open(Target()));
    ASSERT_TRUE(server_->Stop());
    // Two records were forwarded already; these three are the only ones waiting.
    Record(path, "pc", 1, 3);
    HistoryStore local;
    ASSERT_TRUE(local.Open(path));
    const auto waiting = local.Waiting(0, 100);
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(open.Forward(*waiting));
    EXPECT_TRUE(open.Error().contains("cannot be reached")) << open.Error().toStdString();
    // Closed before ForwardWaiting opens the same file.
    local.Close();

    const ForwardResult down = ForwardWaiting(path, Target());
    EXPECT_TRUE(down.error.contains("cannot be reached")) << down.error.toStdString();
    // The failed run reports three still waiting, and the file itself agrees: nothing was marked
    // as sent.
    EXPECT_EQ(down.waiting, 3);
    EXPECT_EQ(Waiting(path), 3);

    ASSERT_TRUE(server_->Start());
    const ForwardResult back = ForwardWaiting(path, Target());
    EXPECT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    EXPECT_EQ(back.forwarded, 3);
    // Two from before and three now give 5; the run after that sends nothing and the count stays
    // 5.
    EXPECT_EQ(SharedCount(), 5);
    EXPECT_EQ(ForwardWaiting(path, Target()).forwarded, 0);
    EXPECT_EQ(SharedCount(), 5);
}

TEST_F(SharedHistoryTest, AForwardingStoppedAfterTheServerTookABatchSendsNothingTwice) {
    TempDir home;
    const QString path = home.Path("history.sqlite");
    // Filled with 1200 records in one statement, as a long history holds them.
    Fill(path, 1200); // more than two batches
    {
        // The server has the first records, but the forwarding ended before it marked them.
        HistoryStore local;
        ASSERT_TRUE(local.Open(path));
        const auto first = local.Waiting(0, 700);
        ASSERT_TRUE(first);
        SharedHistory shared;
        ASSERT_TRUE(shared.Open(Target()));
        // Sent through SharedHistory alone, so the local store never marks these 700 as forwarded.
        ASSERT_TRUE(shared.Forward(*first));
    }
    // All 1200 still wait locally, although the server already holds 700 of them.
    EXPECT_EQ(Waiting(path), 1200);
    // This run sends the 700 again among the rest; a server count of 1200 with 1200 distinct uids
    // shows the repeats were not stored a second time.
    const ForwardResult result = ForwardWaiting(path, Target());
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.waiting, 0);
    EXPECT_EQ(SharedCount(), 1200);
    EXPECT_EQ(server_->AdminValue(database_, "SELECT count(DISTINCT uid) FROM q720_records"),
              "1200");
}

TEST_F(SharedHistoryTest, DatabasesItMustNotUseAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        QStringList setup;
        const char* role;
        const char* message;
    };
    // The stranger role cannot log in; the other two cases log in as the allowed role but find
    // tables the history must not take over.
    const Case cases[] = {
        {"refused login", {}, PgServer::kStranger, "refused the login"},
        {"another program's tables",
         {"CREATE TABLE customers (name text)", "INSERT INTO customers VALUES ('x')"},
         PgServer::kRole,
         "tables of another program"},
        {"a newer schema",
         {"CREATE TABLE q720_schema (version integer NOT NULL)",
          "INSERT INTO q720_schema VALUES (2)", "CREATE TABLE q720_records (uid uuid)"},
         PgServer::kRole,
         "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reassigned so Target() points each case at its own new database.
        database_ = server_->NewDatabase();
        QStringList setup = c.setup;
        // Setup runs under the allowed role, so those tables belong to it and the refusal must
        // come from what they are, not from missing permissions.
        setup.prepend(QStringLiteral("SET ROLE %1").arg(PgServer::kRole));
        ASSERT_TRUE(server_->Admin(database_, setup));
        // Lists the public table names before forwarding, so the comparison afterwards shows
        // nothing was created or dropped.
        const QString tablesBefore = server_->AdminValue(
            database_, "SELECT string_agg(table_name, ',' ORDER BY table_name)"
                       " FROM information_schema.tables WHERE table_schema = 'public'");
        TempDir home;
        const QString path = home.Path("history.sqlite");
        Record(path, "pc", 5, 2);
        const ForwardResult result = ForwardWaiting(path, Target(c.role));
        EXPECT_TRUE(result.error.contains(c.message)) << result.error.toStdString();
        EXPECT_EQ(result.waiting, 2);
        // A refused forward marks nothing: both records still wait in the file.
        EXPECT_EQ(Waiting(path), 2);
        EXPECT_EQ(server_->AdminValue(
                      database_, "SELECT string_agg(table_name, ',' ORDER BY table_name)"
                                 " FROM information_schema.tables WHERE table_schema = 'public'"),
                  tablesBefore);
        // The error text must not contain that string in any case, the refused login included.
        EXPECT_FALSE(result.error.contains("q720-test-password"));
    }
}

// A history of the first version, as the programs made it before records were forwarded.
TEST(LocalHistoryMigration, AFirstVersionHistoryKeepsEveryRecordAndGetsIdentities) {
    // Built by hand as version 1: no identity, PC or user columns, and user_version set to 1.
    TempDir dir;
    const QString path = dir.Path("history.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The second row holds edge values: an empty model and parameters, firmware -1 and an
        // empty file, which must survive the move to the current version.
        for (const char* statement : {
                 "CREATE TABLE records (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " recorded_at TEXT NOT NULL, operation INTEGER NOT NULL, model BLOB NOT NULL,"
                 " serial_number INTEGER NOT NULL, firmware REAL NOT NULL,"
                 " program TEXT NOT NULL, file TEXT NOT NULL, parameters BLOB NOT NULL)",
                 "CREATE INDEX records_by_serial ON records (serial_number, id)",
                 "PRAGMA user_version = 1",
                 "INSERT INTO records VALUES (1, '2024-01-02T03:04:05.006Z', 1, X'5137', 42,"
                 " 1.5, 'q720', '/a.qxc', X'0102')",
                 "INSERT INTO records VALUES (2, '2024-01-03T03:04:05.006Z', 3, X'', 43, -1,"
                 " 'q720ctl', '', X'')",
             })
            ASSERT_TRUE(q.exec(statement)) << statement;
    }
    // Removed only after the block has destroyed the connection and query.
    QSqlDatabase::removeDatabase("v1");

    {
        // Looking leaves it as it is, and counts all of it as waiting.
        HistoryStore look;
        // Look access must read the version-1 file without changing it, and counts both rows as
        // waiting, since none was ever forwarded.
        ASSERT_TRUE(look.Open(path, HistoryStore::Access::Look));
        EXPECT_EQ(look.WaitingCount(), 2);
        look.ReadIdentities(true);
        const auto page = look.Page({}, HistoryStore::kFromTheNewest, 10);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->size(), 2u);
    }
    HistoryStore store;
    // Opened with the default access, which the version check below shows moves the file to the
    // current schema.
    ASSERT_TRUE(store.Open(path)) << store.Error().toStdString();
    const auto first = store.Load(1);
    const auto second = store.Load(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->time, QDateTime::fromString("2024-01-02T03:04:05.006Z", Qt::ISODateWithMs));
    EXPECT_EQ(first->model, QByteArray("Q7"));
    EXPECT_EQ(first->serialNumber, 42);
    EXPECT_EQ(first->firmware, 1.5);
    EXPECT_EQ(first->file, "/a.qxc");
    EXPECT_EQ(first->parameters, QByteArray("\x01\x02"));
    // The stored operation 3 comes back as SerialNumberChange.
    EXPECT_EQ(second->operation, HistoryOperation::SerialNumberChange);
    for (const auto& r : {*first, *second}) {
        EXPECT_TRUE(IsRecordIdentity(r.identity)) << r.identity.toStdString();
        EXPECT_EQ(r.pc, "");   // unknown, not guessed
        EXPECT_EQ(r.user, ""); // unknown, not guessed
    }
    EXPECT_NE(first->identity, second->identity);
    // Each row got an identity of its own, and Load by identity finds the same row as Load by id.
    EXPECT_EQ(store.Load(first->identity)->id, 1);
    // Getting identities does not mark anything as forwarded.
    EXPECT_EQ(store.WaitingCount(), 2);

    HistoryRecord added;
    // An empty record takes id 3 after the two kept rows, and is given this PC's name, which the
    // migrated rows did not get.
    ASSERT_TRUE(store.Record(added));
    EXPECT_EQ(added.id, 3);
    EXPECT_EQ(added.pc, ThisPc());
    EXPECT_EQ(store.WaitingCount(), 3);
    // A separate connection reads user_version straight from the file.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    QSqlQuery version(db);
    ASSERT_TRUE(version.exec("PRAGMA user_version") && version.next());
    EXPECT_EQ(version.value(0).toInt(), kLocalSchemaVersion);
    // Closed and its handle dropped before removeDatabase, so the "check" connection is no longer
    // in use when it is removed.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check");
}
