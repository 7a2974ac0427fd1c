#include "history/record_pages.h"

#include "history/recorded_time.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>
#include <string>

#ifdef Q720_HAVE_SQLITE3
#include <dlfcn.h>
#include <sqlite3.h>
#include <typeinfo>
#endif

namespace q720 {

QString IdentityColumns(int version, bool withParameters) {
    const QString parameters =
        withParameters ? QStringLiteral(", parameters") : QStringLiteral(", NULL");
    return parameters + (version >= 2 ? QStringLiteral(", uid, pc, user_name")
                                      : QStringLiteral(", NULL, '', ''"));
}

HistoryRecord RecordFromQuery(const QSqlQuery& q, bool withParameters, bool withIdentity) {
    HistoryRecord r;
    r.id = q.value(0).toLongLong();
    r.time = ParseRecordedTime(q.value(1).toString());
    r.operation = static_cast<HistoryOperation>(q.value(2).toInt());
    r.model = q.value(3).toByteArray();
    r.serialNumber = q.value(4).toInt();
    r.firmware = q.value(5).toDouble();
    r.program = q.value(6).toString();
    r.file = q.value(7).toString();
    if (withParameters)
        r.parameters = q.value(8).toByteArray();
    if (withIdentity) {
        r.identity = q.value(9).toString();
        r.pc = q.value(10).toString();
        r.user = q.value(11).toString();
    }
    return r;
}

namespace {

bool ReadThroughDriver(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                       std::vector<HistoryRecord>& records, QSqlError& error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& value : values)
        q.addBindValue(value);
    if (!q.exec()) {
        error = q.lastError();
        return false;
    }
    const bool withIdentity = q.record().count() > 8;
    while (q.next())
        records.push_back(RecordFromQuery(q, false, withIdentity));
    error = q.lastError();
    return !error.isValid();
}

#ifdef Q720_HAVE_SQLITE3

// Whether the driver's SQLite is the library linked here: its functions, as the driver's plugin
// finds them, are ours. Another copy of SQLite (one built into the plugin) must never be handed
// a connection of the driver's.
bool DriverRunsOurSqlite(const QSqlDriver& driver) {
    Dl_info info{};
    if (::dladdr(&typeid(driver), &info) == 0 || !info.dli_fname)
        return false;
    void* plugin = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin)
        return false;
    const bool ours = ::dlsym(plugin, "sqlite3_step") == reinterpret_cast<void*>(&sqlite3_step);
    ::dlclose(plugin);
    return ours;
}

sqlite3* OurSqliteHandle(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    static const bool ours = DriverRunsOurSqlite(*driver);
    return ours ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}

// Text as the driver reads it: SQLite's own conversion to UTF-16.
QStringView Text16(sqlite3_stmt* statement, int column) {
    const void* text = sqlite3_column_text16(statement, column);
    return QStringView(static_cast<const char16_t*>(text),
                       sqlite3_column_bytes16(statement, column) / qsizetype(sizeof(char16_t)));
}

// Text as SQLite stores it, when the toolkit decodes it exactly as SQLite's own conversion
// does: valid UTF-8 without a byte order mark in front. Nothing otherwise.
std::optional<QUtf8StringView> Utf8(sqlite3_stmt* statement, int column) {
    const QByteArrayView bytes(
        reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
        sqlite3_column_bytes(statement, column));
    const bool byteOrderMark = bytes.size() >= 3 && uchar(bytes[0]) == 0xEF &&
                               uchar(bytes[1]) == 0xBB && uchar(bytes[2]) == 0xBF;
    if (byteOrderMark || !bytes.isValidUtf8())
        return std::nullopt;
    return QUtf8StringView(bytes.data(), bytes.size());
}

// A text column over a page of rows. Rows in a row mostly hold the same text (the program, a
// file): then the previous row's string is shared, not made again.
class TextColumn {
public:
    explicit TextColumn(int column) : column_(column) {}

    QString Read(sqlite3_stmt* statement) {
        const std::optional<QUtf8StringView> utf8 = Utf8(statement, column_);
        if (!utf8) {
            text_ = Text16(statement, column_).toString();
            return text_;
        }
        if (text_.isNull() || QAnyStringView::compare(text_, *utf8) != 0)
            text_ = utf8->toString();
        return text_;
    }

private:
    int column_;
    QString text_;
};

// The record in the statement's row, or false when a value is not of the type the history
// stores there (a file another program wrote into), which the driver converts its own way.
bool TypicalRecord(sqlite3_stmt* s, const HistoryRecord* previous, TextColumn& program,
                   TextColumn& file, HistoryRecord& r) {
    const auto is = [s](int column, int type) { return sqlite3_column_type(s, column) == type; };
    if (!is(0, SQLITE_INTEGER) || !is(1, SQLITE_TEXT) || !is(2, SQLITE_INTEGER) ||
        !is(3, SQLITE_BLOB) || !is(4, SQLITE_INTEGER) || !is(5, SQLITE_FLOAT) ||
        !is(6, SQLITE_TEXT) || !is(7, SQLITE_TEXT))
        return false;
    r.id = sqlite3_column_int64(s, 0);
    if (const auto time = Utf8(s, 1))
        r.time = ParseRecordedTime(*time);
    else
        r.time = ParseRecordedTime(Text16(s, 1));
    r.operation = static_cast<HistoryOperation>(int(sqlite3_column_int64(s, 2)));
    const QByteArrayView model(static_cast<const char*>(sqlite3_column_blob(s, 3)),
                               sqlite3_column_bytes(s, 3));
    r.model = previous && QByteArrayView(previous->model) == model ? previous->model
                                                                   : model.toByteArray();
    r.serialNumber = int(sqlite3_column_int64(s, 4));
    r.firmware = sqlite3_column_double(s, 5);
    r.program = program.Read(s);
    r.file = file.Read(s);
    if (sqlite3_column_count(s) > 11) {
        // Identity, PC and user, after the parameters' place; an identity may be missing.
        const auto text = [s](int column) {
            return sqlite3_column_type(s, column) == SQLITE_NULL ? QString()
                                                                 : Text16(s, column).toString();
        };
        r.identity = text(9);
        r.pc = text(10);
        r.user = text(11);
    }
    return true;
}

enum class Direct { Read, Failed, Atypical };

Direct ReadDirectly(sqlite3* db, const QString& sql, const QVariantList& values,
                    std::vector<HistoryRecord>& records, QSqlError& error) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    for (int i = 0; code == SQLITE_OK && i < values.size(); ++i)
        code = sqlite3_bind_int64(statement, i + 1, values[i].toLongLong());
    Direct outcome = Direct::Read;
    TextColumn program(6);
    TextColumn file(7);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement);
        if (code != SQLITE_ROW)
            break;
        const HistoryRecord* previous = records.empty() ? nullptr : &records.back();
        HistoryRecord r;
        if (!TypicalRecord(statement, previous, program, file, r)) {
            outcome = Direct::Atypical;
            break;
        }
        records.push_back(std::move(r));
    }
    if (outcome == Direct::Read && code != SQLITE_DONE) {
        outcome = Direct::Failed;
        error =
            QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db)),
                      QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db)));
    }
    sqlite3_finalize(statement);
    return outcome;
}

#endif

} // namespace

bool ReadRecords(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                 std::vector<HistoryRecord>& records, QSqlError& error) {
#ifdef Q720_HAVE_SQLITE3
    if (sqlite3* handle = OurSqliteHandle(db)) {
        const size_t before = records.size();
        switch (ReadDirectly(handle, sql, values, records, error)) {
        case Direct::Read:
            return true;
        case Direct::Failed:
            return false;
        case Direct::Atypical:
            records.resize(before);
            break;
        }
    }
#endif
    return ReadThroughDriver(db, sql, values, records, error);
}

} // namespace q720
