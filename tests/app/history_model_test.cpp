// The History window reads its rows as they are scrolled to, and the database keeps a serial
// number's records: the rows shown must be those, and their texts, that the window showed when
// it held the whole list (made here as it made them, from the records the store lists).
#include "app/history_window.h"
#include "entry/formats.h"
#include "entry/printable_text.h"
#include "history/history_store.h"
#include "model/codepage.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::TempDir;

namespace {

// Many pages of rows, of serial numbers 1, 2 and 3 in turn.
constexpr int kRecords = 3000;

QString MakeHistory(const TempDir& dir) {
    const QString path = dir.Path("history.sqlite");
    {
        HistoryStore store;
        EXPECT_TRUE(store.Open(path)) << store.Error().toStdString();
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QString(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
            INSERT INTO records (recorded_at, operation, model, serial_number, firmware, program,
                                 file, parameters)
            SELECT strftime('%Y-%m-%dT%H:%M:%fZ', 1616893200 + (i - %1 / 2) * 60, 'unixepoch'),
                   1 + i % 4, CASE i % 2 WHEN 0 THEN X'51377831' ELSE X'5137809F' END,
                   1 + (i - 1) % 3, CASE i % 3 WHEN 0 THEN -1.0 ELSE 1.24 END, 'q720',
                   '/plant/' || char(10) || 'line ' || i || '.qxc', X''
            FROM n)")
                               .arg(kRecords)))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("fill");
    return path;
}

// A row's texts as the window showed them when it held every record.
QStringList ShownBefore(const HistoryRecord& r) {
    return {QString::number(r.id),
            r.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            OperationText(r.operation),
            PrintableText(FromCp1252(r.model)),
            QString::number(r.serialNumber),
            r.firmware < 0 ? QString() : FormatFixed(r.firmware, 2),
            PrintableText(r.program),
            PrintableText(QDir::toNativeSeparators(r.file))};
}

QStringList Shown(const QAbstractItemModel& model, int row) {
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

TEST(HistoryRows, AreTheWholeListsRowsFetchedAsScrolledTo) {
    TempDir dir;
    const QString path = MakeHistory(dir);
    HistoryStore store;
    ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look));
    for (const std::optional<int32_t> serial : {std::optional<int32_t>(), {2}}) {
        SCOPED_TRACE(serial.value_or(0));
        const std::vector<HistoryRecord> whole = *store.List(serial);
        HistoryModel model;
        ASSERT_TRUE(model.Show(store, serial));
        EXPECT_LT(model.rowCount(), int(whole.size())) << "a page, not all of them";
        while (model.canFetchMore({}))
            model.fetchMore({});
        ASSERT_EQ(model.rowCount(), int(whole.size()));
        // Down, then back up to rows whose page was let go meanwhile, then at random.
        std::vector<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.push_back(row);
        for (int row = model.rowCount() - 1; row >= 0; row -= 97)
            rows.push_back(row);
        for (int i = 0; i < 200; ++i)
            rows.push_back((i * 7919) % model.rowCount());
        for (const int row : rows) {
            ASSERT_EQ(Shown(model, row), ShownBefore(whole[size_t(row)])) << "row " << row;
            ASSERT_EQ(model.IdAt(row), whole[size_t(row)].id);
        }
    }
}

// The view asks for more as it reaches the end of what it has; the count is the database's.
TEST(HistoryRows, TheWindowFetchesMoreAsItScrollsAndFiltersInTheDatabase) {
    TempDir dir;
    const QString path = MakeHistory(dir);
    HistoryStore store;
    ASSERT_TRUE(store.Open(path, HistoryStore::Access::Look));
    HistoryWindow window(store);
    window.show();
    QApplication::processEvents();
    QAbstractItemModel& rows = *window.Rows().model();
    EXPECT_EQ(window.Status().text(), QString("%1 records").arg(kRecords));
    const int first = rows.rowCount();
    EXPECT_LT(first, kRecords);
    window.Rows().scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(rows.rowCount(), first);

    QTest::keyClicks(&window.Filter(), "3");
    EXPECT_EQ(window.Status().text(), QString("%1 records").arg(kRecords / 3));
    ASSERT_GT(rows.rowCount(), 0);
    EXPECT_EQ(rows.index(0, HistoryModel::Record).data().toString(), QString::number(kRecords));
    EXPECT_EQ(rows.index(0, HistoryModel::SerialNumber).data().toString(), "3");
    EXPECT_EQ(window.Rows().currentIndex().row(), 0) << "the newest is chosen";
}
