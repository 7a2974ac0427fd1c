// q720ctl history prints a long history while it reads it, a page at a time: every record once,
// newest first, and byte for byte what the listing printed when it made all of it at once
// (made here as it was made then, with Qt's own conversions of the records the driver reads).
#include "cli/ctl_process.h"
#include "entry/formats.h"
#include "entry/printable_text.h"
#include "history/history_store.h"
#include "model/codepage.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::TempDir;
using q720::test::TimeZone;

namespace {

// More than three of the pages a listing reads at a time, and one serial number's records (a
// third of them) more than one.
constexpr int kRecords = 3200;
constexpr int kPage = 1000;

// Records a minute apart across the change to summer time in Europe, with the texts a listing
// must escape (control characters, DEL, C1, quotes, backslashes) and others it must pass on
// (accents, an emoji), models in Windows-1252, and firmware as -1 (none), whole or huge.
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
        EXPECT_TRUE(q.exec("BEGIN"));
        EXPECT_TRUE(q.exec(QString(R"(
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
            INSERT INTO records (recorded_at, operation, model, serial_number, firmware, program,
                                 file, parameters)
            SELECT CASE i WHEN 7 THEN '2021-03-28 01:00:00'
                   ELSE strftime('%Y-%m-%dT%H:%M:%fZ',
                                 1616893200 + (i - %1 / 2) * 60 + i % 1000 / 1000.0, 'unixepoch')
                   END,
                   1 + i % 5,
                   CASE i % 4 WHEN 0 THEN X'51377831' WHEN 1 THEN X'5137809F'
                              WHEN 2 THEN X'' ELSE X'0A1B41' END,
                   10000000 + i % 3,
                   CASE i % 5 WHEN 0 THEN -1.0 WHEN 1 THEN 1.0 WHEN 2 THEN 1.24 WHEN 3 THEN 1e25
                              ELSE 0.1 END,
                   CASE i % 2 WHEN 0 THEN 'q720' ELSE 'q7"20\ctl' END,
                   '/plant/' || char(10) || 'x' || char(127) || char(150) || char(27) || ' é ' ||
                       char(128512) || '"' || i || '.qxc',
                   X''
            FROM n)")
                               .arg(kRecords)))
            << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("COMMIT"));
    }
    QSqlDatabase::removeDatabase("fill");
    return path;
}

// The records as the driver reads them, one at a time, newest first.
std::vector<HistoryRecord> Records(const QString& path, std::optional<int32_t> serial) {
    HistoryStore store;
    EXPECT_TRUE(store.Open(path, HistoryStore::Access::Look));
    std::vector<HistoryRecord> records;
    for (int64_t id = kRecords; id >= 1; --id) {
        auto r = store.Load(id);
        EXPECT_TRUE(r) << store.Error().toStdString();
        if (r && (!serial || r->serialNumber == *serial))
            records.push_back(*r);
    }
    return records;
}

// As q720ctl writes any text: control characters escaped, line by line.
QByteArray Printed(const QString& text) {
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        line = PrintableText(line);
    return lines.join('\n').toLocal8Bit();
}

QByteArray TextListing(const std::vector<HistoryRecord>& records) {
    const auto line = [](const QStringList& c) {
        return QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8\n")
            .arg(c[0].rightJustified(6), c[1].leftJustified(19), c[2].leftJustified(16),
                 c[3].leftJustified(6), c[4].rightJustified(8), c[5].rightJustified(8),
                 c[6].leftJustified(7), c[7]);
    };
    QString out =
        line({"ID", "Time", "Operation", "Type", "Serial", "Firmware", "Program", "File"});
    for (const HistoryRecord& r : records)
        out += line({QString::number(r.id),
                     r.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     OperationText(r.operation), PrintableText(FromCp1252(r.model)),
                     QString::number(r.serialNumber),
                     r.firmware < 0 ? QString() : FormatFixed(r.firmware, 2),
                     PrintableText(r.program), PrintableText(QDir::toNativeSeparators(r.file))});
    return Printed(out);
}

QByteArray JsonListing(const std::vector<HistoryRecord>& records) {
    QJsonArray array;
    for (const HistoryRecord& r : records)
        array.append(QJsonObject{
            {"id", qint64(r.id)},
            {"time", r.time.toUTC().toString(Qt::ISODateWithMs)},
            {"operation", OperationKey(r.operation)},
            {"model", FromCp1252(r.model)},
            {"serialNumber", r.serialNumber},
            {"firmware", r.firmware},
            {"program", r.program},
            {"file", r.file},
        });
    return Printed(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
}

// The first line where two listings differ, for a readable failure.
std::string FirstDifference(const QByteArray& printed, const QByteArray& expected) {
    const QList<QByteArray> a = printed.split('\n');
    const QList<QByteArray> b = expected.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return "line " + std::to_string(i + 1) + ":\n  printed  " + a.value(i).toStdString() +
                   "\n  expected " + b.value(i).toStdString();
    return {};
}

} // namespace

TEST(HistoryListing, PrintsEveryRecordOfALongHistoryAsItDidWhole) {
    const TimeZone summerTimeChanges("Europe/Berlin");
    TempDir dir;
    const QString path = MakeHistory(dir);
    for (const std::optional<int32_t> serial : {std::optional<int32_t>(), {10000001}}) {
        const std::vector<HistoryRecord> records = Records(path, serial);
        ASSERT_GT(records.size(), size_t(serial ? kPage : 3 * kPage));
        for (const bool json : {false, true}) {
            QStringList args{"history", "--database", path};
            if (serial)
                args << "--serial" << QString::number(*serial);
            if (json)
                args << "--json";
            SCOPED_TRACE(args.join(' ').toStdString());
            QProcess ctl;
            q720::test::StartCtl(ctl, args);
            ASSERT_TRUE(ctl.waitForFinished(60000));
            EXPECT_EQ(ctl.exitCode(), 0) << ctl.readAllStandardError().toStdString();
            const QByteArray printed = ctl.readAllStandardOutput();
            const QByteArray expected = json ? JsonListing(records) : TextListing(records);
            EXPECT_TRUE(printed == expected) << FirstDifference(printed, expected);
        }
    }
}
