// Reading the history a page at a time: listings and the History window read this way, so a
// history of any length costs them a page, and a reader that takes its time holds no lock.
#include "history/history_store.h"
#include "support/temp_dir.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::TempDir;

namespace {

// Runs SQL on the database through a connection of its own, as another program would.
void Execute(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase("raw");
}

// A history made by the store (its schema), filled with `count` records in one transaction:
// serial numbers 1, 2, 3 in turn.
QString MakeHistory(const TempDir& dir, int count) {
    const QString path = dir.Path("history.sqlite");
    {
        HistoryStore store;
        EXPECT_TRUE(store.Open(path)) << store.Error().toStdString();
    }
    if (count > 0)
        Execute(path, {"BEGIN",
                       QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < %1) INSERT INTO records (recorded_at, operation, model, "
                               "serial_number, firmware, program, file, parameters) SELECT "
                               "strftime('%Y-%m-%dT%H:%M:%fZ', 1600000000 + i * 60, 'unixepoch'), "
                               "1, X'51377831', 1 + (i - 1) % 3, 1.24, 'q720', 'line.qxc', X'' "
                               "FROM n")
                           .arg(count),
                       "COMMIT"});
    return path;
}

std::vector<int64_t> Ids(const std::vector<HistoryRecord>& records) {
    std::vector<int64_t> ids;
    for (const HistoryRecord& r : records)
        ids.push_back(r.id);
    return ids;
}

// Every page in turn, `size` records each.
std::vector<int64_t> PageByPage(HistoryStore& store, std::optional<int32_t> serial, int size) {
    std::vector<int64_t> ids;
    for (int64_t olderThan = HistoryStore::kFromTheNewest;;) {
        const auto page = store.Page(serial, olderThan, size);
        EXPECT_TRUE(page) << store.Error().toStdString();
        if (!page || page->empty())
            return ids;
        EXPECT_LE(page->size(), size_t(size));
        for (const HistoryRecord& r : *page)
            ids.push_back(r.id);
        olderThan = page->back().id;
    }
}

} // namespace

TEST(HistoryPages, GiveEveryRecordOnceNewestFirst) {
    TempDir dir;
    const QString path = MakeHistory(dir, 250);
    HistoryStore store;
    ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look));
    for (const std::optional<int32_t> serial : {std::optional<int32_t>(), {2}, {4}}) {
        std::vector<int64_t> expected;
        for (int64_t id = 250; id >= 1; --id)
            if (!serial || (id - 1) % 3 + 1 == *serial)
                expected.push_back(id);
        for (const int size : {1, 7, 100, 1000}) {
            SCOPED_TRACE(testing::Message()
                         << "serial " << serial.value_or(0) << ", pages of " << size);
            EXPECT_EQ(PageByPage(store, serial, size), expected);
        }
        EXPECT_EQ(Ids(*store.List(serial)), expected);
        EXPECT_EQ(store.Count(serial), int64_t(expected.size()));
    }
}

// A page read directly from SQLite must hold what the toolkit's driver reads: texts in any
// script, with a byte order mark or bytes that are no UTF-8, and values another program stored
// with other types.
TEST(HistoryPages, HoldWhatTheDriverReads) {
    TempDir dir;
    const QString path = MakeHistory(dir, 0);
    const char* const rows[] = {
        "'2021-03-28T01:00:00.000Z', 2, X'5137809F', 42, -1.0, 'q720ctl', 'Prüfstand/😀.qxc'",
        "'2021-03-28T01:00:00.000Z', 2, X'', 43, 1.5, 'q720', char(65279) || 'bom.qxc'",
        "'2021-03-28T01:00:00.000Z', 1, X'41', 43, 1.5, 'q720', CAST(X'61FF62C3' AS TEXT)",
        "'2021-03-28 01:00:00', 3, X'41', 44, 2.0, 'q720', ''",
        "'not a time', 4, 'text, not bytes', 45, 2.0, 'q720', 'a.qxc'",
        "'2021-03-28T01:00:00.000Z', 9, X'41', 46, 'none', 'q720', 'b.qxc'",
        "CAST(X'32303231FF' AS TEXT), 1, X'41', 47, 1.24, 12, 'c.qxc'",
    };
    QStringList statements{"BEGIN"};
    for (const char* row : rows)
        statements << QString("INSERT INTO records (recorded_at, operation, model, serial_number, "
                              "firmware, program, file, parameters) VALUES (%1, X'')")
                          .arg(row);
    statements << "COMMIT";
    Execute(path, statements);

    HistoryStore store;
    ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look));
    for (const int size : {1, 3, 100}) {
        SCOPED_TRACE(size);
        std::vector<HistoryRecord> read;
        for (int64_t olderThan = HistoryStore::kFromTheNewest;;) {
            auto page = store.Page({}, olderThan, size);
            ASSERT_TRUE(page) << store.Error().toStdString();
            if (page->empty())
                break;
            olderThan = page->back().id;
            read.insert(read.end(), page->begin(), page->end());
        }
        ASSERT_EQ(read.size(), std::size(rows));
        for (const HistoryRecord& r : read) {
            SCOPED_TRACE(r.id);
            // One record by id goes through the driver.
            const auto loaded = store.Load(r.id);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(r.time.isValid(), loaded->time.isValid());
            if (loaded->time.isValid()) {
                EXPECT_EQ(r.time, loaded->time);
            }
            EXPECT_EQ(r.operation, loaded->operation);
            EXPECT_EQ(r.model, loaded->model);
            EXPECT_EQ(r.serialNumber, loaded->serialNumber);
            EXPECT_EQ(r.firmware, loaded->firmware);
            EXPECT_EQ(r.program, loaded->program);
            EXPECT_EQ(r.file, loaded->file);
        }
    }
}

// A history on a network share has no WAL: a reader inside a read transaction would keep every
// program from recording for as long as it takes with its pages (a listing piped into a pager).
TEST(HistoryPages, AReaderBetweenPagesLetsOthersRecord) {
    TempDir dir;
    const QString path = MakeHistory(dir, 30);
    Execute(path, {"PRAGMA journal_mode=DELETE"});
    HistoryStore look;
    ASSERT_TRUE(look.Open(path, HistoryStore::Access::Look));
    const auto first = look.Page({}, HistoryStore::kFromTheNewest, 10);
    ASSERT_TRUE(first && first->size() == 10u) << look.Error().toStdString();

    HistoryStore recording(100);
    ASSERT_TRUE(recording.Open(path)) << recording.Error().toStdString();
    HistoryRecord r;
    r.serialNumber = 99;
    EXPECT_TRUE(recording.Record(r)) << recording.Error().toStdString();

    const auto next = look.Page({}, first->back().id, 10);
    ASSERT_TRUE(next) << look.Error().toStdString();
    EXPECT_EQ(next->front().id, 20) << "the pages go on where they were";
}
