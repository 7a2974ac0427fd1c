/*
 * Keeps a team's shared history in PostgreSQL through Qt's QPSQL driver, under a connection name
 * of each store's own. Open connects with a SharedTarget's settings and runs PrepareSchema. In one
 * transaction under an advisory lock, PrepareSchema accepts a database holding this schema,
 * refuses a newer or foreign one, or creates the tables in an empty one. Forward inserts batches,
 * Page walks records newest first from a keyset position, Count counts them and Load fetches one
 * by identity. Failures go through Failed or QueryFailed, which put a translated message naming
 * target_.shown into error_ and return false.
 */
#include "history/shared_history.h"

#include "history/record_pages.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace q720 {

namespace {

constexpr char kDriver[] = "QPSQL";
// Serialises the first programs that meet an empty database: one makes the tables.
constexpr int kSchemaLock = 720720;

QString Reason(const QSqlError& error) {
    // The server's own text is preferred; simplified() folds its line breaks into one line for a
    // message.
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    text = text.simplified();
    return text.isEmpty() ? QCoreApplication::translate("q720::SharedHistory", "unknown error")
                          : text;
}

// libpq's words for a login the server refused, as against a server that is not there.
bool IsRefusedLogin(const QString& reason) {
    // Plain substring tests on libpq's English messages; a reason in other words counts as an
    // unreachable server.
    for (const char* words : {"authentication failed", "no password supplied", "pg_hba.conf",
                              "password authentication", "role \""})
        if (reason.contains(QLatin1String(words)))
            return true;
    return false;
}

// The listing's columns in the order of the local history's (record_pages.h), the position's
// time and sequence after them.
constexpr char kColumns[] =
    "SELECT local_id,"
    " to_char(recorded_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'),"
    " operation, model, serial_number, firmware, program, file, %1, uid::text, pc, user_name,"
    " seq FROM q720_records";

} // namespace

SharedHistory::SharedHistory() {
    // The atomic counter keeps two stores, even on different threads, from sharing a Qt connection
    // name.
    static std::atomic<int> next{0};
    connection_ = QStringLiteral("q720shared-%1").arg(next++);
}

SharedHistory::~SharedHistory() {
    Close();
}

bool SharedHistory::IsOpen() const {
    // Asked with open set to false, so checking never tries to connect.
    return QSqlDatabase::contains(connection_) &&
           QSqlDatabase::database(connection_, false).isOpen();
}

void SharedHistory::Close() {
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        // The scope ends this handle before removeDatabase, which Qt warns about while a
        // QSqlDatabase for the name is still alive.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

bool SharedHistory::Failed(int textId, const QString& reason) {
    // The loaded text takes the shown address as %1 and the reason as %2.
    error_ = LoadText(textId).arg(target_.shown, reason);
    return false;
}

bool SharedHistory::QueryFailed(int textId, const QSqlQuery& query) {
    const QString reason = Reason(query.lastError());
    // A server gone away mid-way says so through the connection.
    const bool gone = !IsOpen() || query.lastError().type() == QSqlError::ConnectionError;
    return Failed(gone ? IDS_SHARED_UNREACHABLE : textId, reason);
}

bool SharedHistory::Open(const SharedTarget& target) {
    // Closing first lets a store be reopened, since addDatabase below needs the name free.
    Close();
    target_ = target;
    error_.clear();
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
        return Failed(IDS_SHARED_UNREACHABLE, LoadText(IDS_SHARED_NO_DRIVER));
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connection_);
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setUserName(target.user);
        db.setDatabaseName(target.database);
        db.setConnectOptions(target.options);
        if (!db.open())
            reason = Reason(db.lastError());
    }
    // Reason never returns an empty text, so a non-empty reason means exactly that the open
    // failed.
    if (!reason.isEmpty()) {
        Close();
        return Failed(IsRefusedLogin(reason) ? IDS_SHARED_LOGIN_REFUSED : IDS_SHARED_UNREACHABLE,
                      reason);
    }
    if (PrepareSchema())
        return true;
    // Closed again so IsOpen reports false after a refused schema.
    Close();
    return false;
}

bool SharedHistory::PrepareSchema() {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // The error is taken from q before the rollback. The rollback runs on a fresh query and also
    // releases the advisory lock.
    const auto failed = [&](int textId) {
        QueryFailed(textId, q);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    // Waits here while another program is making the tables, then sees them complete.
    if (!q.exec(QStringLiteral("BEGIN")) ||
        !q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLock)))
        return failed(IDS_SHARED_CANNOT_READ);
    // Only the connection's current schema counts; tables in other schemas neither block nor
    // satisfy the check.
    if (!q.exec(QStringLiteral("SELECT table_name::text FROM information_schema.tables"
                               " WHERE table_schema = current_schema()")))
        return failed(IDS_SHARED_CANNOT_READ);
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    if (tables.contains(QLatin1String("q720_schema"))) {
        if (!q.exec(QStringLiteral("SELECT max(version) FROM q720_schema")) || !q.next())
            return failed(IDS_SHARED_CANNOT_READ);
        const int version = q.value(0).toInt();
        // The transaction only read, so ending it just releases the lock; its result is not
        // checked.
        q.exec(QStringLiteral("COMMIT"));
        if (version > kSchemaVersion) {
            error_ = LoadText(IDS_SHARED_NEWER).arg(target_.shown).arg(version).arg(kSchemaVersion);
            return false;
        }
        // An older version, or a q720_schema with no rows (max gives NULL, read as 0), is refused
        // as foreign: no migration is made here.
        if (version == kSchemaVersion && tables.contains(QLatin1String("q720_records")))
            return true;
        error_ = LoadText(IDS_SHARED_FOREIGN).arg(target_.shown);
        return false;
    }
    // Tables without q720_schema belong to something else; the database is left untouched.
    if (!tables.isEmpty()) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        error_ = LoadText(IDS_SHARED_FOREIGN).arg(target_.shown);
        return false;
    }
    // Every statement, up to the final COMMIT, runs in the locked transaction, so a failure rolls
    // all of it back and a waiting program sees all the tables or none.
    const QStringList schema = {
        QStringLiteral("CREATE TABLE q720_schema (version integer NOT NULL)"),
        QStringLiteral("INSERT INTO q720_schema (version) VALUES (%1)").arg(kSchemaVersion),
        QStringLiteral("CREATE TABLE q720_records ("
                       " seq bigserial PRIMARY KEY,"
                       " uid uuid NOT NULL UNIQUE,"
                       " recorded_at timestamptz NOT NULL,"
                       " operation smallint NOT NULL,"
                       " model bytea NOT NULL,"
                       " serial_number integer NOT NULL,"
                       " firmware double precision NOT NULL,"
                       " program text NOT NULL,"
                       " file text NOT NULL,"
                       " parameters bytea NOT NULL,"
                       " pc text NOT NULL,"
                       " user_name text NOT NULL,"
                       " local_id bigint NOT NULL,"
                       " forwarded_at timestamptz NOT NULL DEFAULT now())"),
        QStringLiteral("CREATE INDEX q720_records_by_time ON q720_records (recorded_at, seq)"),
        QStringLiteral("CREATE INDEX q720_records_by_serial"
                       " ON q720_records (serial_number, recorded_at, seq)"),
        QStringLiteral("COMMIT"),
    };
    for (const QString& statement : schema)
        if (!q.exec(statement))
            return failed(IDS_SHARED_CANNOT_WRITE);
    return true;
}

bool SharedHistory::Forward(const std::vector<HistoryRecord>& records) {
    error_.clear();
    if (!IsOpen())
        return Failed(IDS_SHARED_CANNOT_WRITE,
                      QCoreApplication::translate("q720::SharedHistory", "it is not open"));
    // Nothing to send: no transaction is opened.
    if (records.empty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    const auto failed = [&] {
        QueryFailed(IDS_SHARED_CANNOT_WRITE, q);
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!q.exec(QStringLiteral("BEGIN")))
        return failed();
    // One statement a batch: a round trip to the server costs more than the rows.
    QString sql = QStringLiteral(
        "INSERT INTO q720_records (uid, recorded_at, operation, model, serial_number, firmware,"
        " program, file, parameters, pc, user_name, local_id) VALUES ");
    // One group of twelve placeholders per record, joined with ", "; three records give three
    // groups. The bindings below must follow this column order.
    for (size_t i = 0; i < records.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) +
               QStringLiteral("(?::uuid, ?::timestamptz, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A uid already stored is skipped without an error, which makes forwarding again harmless.
    sql += QStringLiteral(" ON CONFLICT (uid) DO NOTHING");
    if (!q.prepare(sql))
        return failed();
    for (const HistoryRecord& r : records) {
        q.addBindValue(r.identity);
        // Sent as ISO text with a 'Z' and cast to timestamptz by the server.
        q.addBindValue(r.time.toUTC().toString(Qt::ISODateWithMs));
        q.addBindValue(static_cast<int>(r.operation));
        // Null values become empty ones because every column is NOT NULL, and a null value would
        // be sent as NULL.
        q.addBindValue(r.model.isNull() ? QByteArray("") : r.model);
        q.addBindValue(r.serialNumber);
        q.addBindValue(r.firmware);
        q.addBindValue(r.program.isNull() ? QString(QLatin1String("")) : r.program);
        q.addBindValue(r.file.isNull() ? QString(QLatin1String("")) : r.file);
        q.addBindValue(r.parameters.isNull() ? QByteArray("") : r.parameters);
        q.addBindValue(r.pc.isNull() ? QString(QLatin1String("")) : r.pc);
        q.addBindValue(r.user.isNull() ? QString(QLatin1String("")) : r.user);
        q.addBindValue(qlonglong(r.id));
    }
    if (!q.exec())
        return failed();
    // Releases the insert's result before COMMIT runs on the same connection.
    q.finish();
    if (!q.exec(QStringLiteral("COMMIT")))
        return failed();
    return true;
}

std::optional<std::vector<HistoryRecord>> SharedHistory::Page(std::optional<int32_t> serialNumber,
                                                              Position& position, int count) {
    error_.clear();
    if (!IsOpen()) {
        Failed(IDS_SHARED_CANNOT_READ,
               QCoreApplication::translate("q720::SharedHistory", "it is not open"));
        return std::nullopt;
    }
    QStringList conditions;
    if (serialNumber)
        conditions << QStringLiteral("serial_number = ?");
    // A row comparison matching ORDER BY recorded_at DESC, seq DESC: only rows strictly before the
    // last one read qualify, and equal times are told apart by seq.
    if (!position.time.isEmpty())
        conditions << QStringLiteral("(recorded_at, seq) < (?::timestamptz, ?)");
    // NULL stands in for the parameters column, so pages do not fetch it yet keep the column
    // positions Load uses. Bind values below follow the order the conditions were added.
    const QString sql = QString::fromLatin1(kColumns).arg(QStringLiteral("NULL")) +
                        (conditions.isEmpty() ? QString()
                                              : QStringLiteral(" WHERE ") +
                                                    conditions.join(QLatin1String(" AND "))) +
                        QStringLiteral(" ORDER BY recorded_at DESC, seq DESC LIMIT %1").arg(count);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(sql);
    if (serialNumber)
        q.addBindValue(*serialNumber);
    if (!position.time.isEmpty()) {
        // The text from column 1 of an earlier page, cast back to timestamptz by the server.
        q.addBindValue(position.time);
        q.addBindValue(qlonglong(position.sequence));
    }
    if (!q.exec()) {
        QueryFailed(IDS_SHARED_CANNOT_READ, q);
        return std::nullopt;
    }
    std::vector<HistoryRecord> records;
    // Guards against a negative count when reserving.
    records.reserve(size_t(std::max(count, 0)));
    while (q.next()) {
        records.push_back(RecordFromQuery(q, false, true));
        // Updated on every row, so it ends on the page's last row; an empty page leaves the
        // position where it was.
        position.time = q.value(1).toString();
        // Column 12 is seq in kColumns.
        position.sequence = q.value(12).toLongLong();
    }
    // Catches an error met while fetching rows after exec succeeded.
    if (q.lastError().isValid()) {
        QueryFailed(IDS_SHARED_CANNOT_READ, q);
        return std::nullopt;
    }
    return records;
}

// Does not check IsOpen: on a closed store the query fails, and QueryFailed reports the server
// unreachable.
std::optional<int64_t> SharedHistory::Count(std::optional<int32_t> serialNumber) {
    error_.clear();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT count(*) FROM q720_records") +
              (serialNumber ? QStringLiteral(" WHERE serial_number = ?") : QString()));
    if (serialNumber)
        q.addBindValue(*serialNumber);
    if (!q.exec() || !q.next()) {
        QueryFailed(IDS_SHARED_CANNOT_READ, q);
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

std::optional<HistoryRecord> SharedHistory::Load(const QString& identity) {
    error_.clear();
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kColumns).arg(QStringLiteral("parameters")) +
              QStringLiteral(" WHERE uid = ?::uuid"));
    q.addBindValue(identity.toLower());
    if (!q.exec()) {
        QueryFailed(IDS_SHARED_CANNOT_READ, q);
        return std::nullopt;
    }
    // No row and no error means the identity is not stored, which gets its own message.
    if (!q.next()) {
        if (q.lastError().isValid())
            QueryFailed(IDS_SHARED_CANNOT_READ, q);
        else
            error_ = LoadText(IDS_SHARED_NO_RECORD).arg(identity);
        return std::nullopt;
    }
    return RecordFromQuery(q, true, true);
}

} // namespace q720
