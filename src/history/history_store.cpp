#include "history/history_store.h"

#include "model/string_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QVariant>
#include <atomic>

namespace q720 {

namespace {

constexpr char kDriver[] = "QSQLITE";
constexpr int kSchemaVersion = 1;

// SQLite's primary result codes that mean the file itself is no (intact) database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

bool IsDamage(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

QString Reason(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

// WAL keeps its index in shared memory, which only works among programs on one machine; on a
// network share the rollback journal and the file system's locks are what SQLite can trust.
bool OnNetworkFileSystem(const QString& folder) {
    const QByteArray type = QStorageInfo(folder).fileSystemType().toLower();
    for (const char* remote : {"nfs", "cifs", "smb", "9p", "afs", "sshfs", "davfs", "ncpfs"})
        if (type.contains(remote))
            return true;
    return false;
}

QSqlDatabase Database(const QString& connection) {
    return QSqlDatabase::database(connection, false);
}

} // namespace

QString OperationKey(HistoryOperation operation) {
    switch (operation) {
    case HistoryOperation::ReadParameters:
        return QStringLiteral("read");
    case HistoryOperation::WriteParameters:
        return QStringLiteral("write");
    case HistoryOperation::SerialNumberChange:
        return QStringLiteral("serial-number");
    case HistoryOperation::CalibrationSave:
        return QStringLiteral("calibration");
    }
    return QString::number(static_cast<int>(operation));
}

QString OperationText(HistoryOperation operation) {
    switch (operation) {
    case HistoryOperation::ReadParameters:
        return LoadText(IDS_HISTORY_READ);
    case HistoryOperation::WriteParameters:
        return LoadText(IDS_HISTORY_WRITE);
    case HistoryOperation::SerialNumberChange:
        return LoadText(IDS_HISTORY_SERIAL_NUMBER);
    case HistoryOperation::CalibrationSave:
        return LoadText(IDS_HISTORY_CALIBRATION);
    }
    return QString::number(static_cast<int>(operation));
}

HistoryStore::HistoryStore(int busyTimeoutMs) : busyTimeoutMs_(busyTimeoutMs) {
    // A connection belongs to one store (and so to one thread), never shared.
    static std::atomic<int> next{0};
    connection_ = QStringLiteral("q720history-%1").arg(next++);
}

HistoryStore::~HistoryStore() {
    Close();
}

bool HistoryStore::IsOpen() const {
    return QSqlDatabase::contains(connection_) && Database(connection_).isOpen();
}

void HistoryStore::Close() {
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        QSqlDatabase db = Database(connection_);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

void HistoryStore::Fail(int textId, const QString& reason) {
    error_ = LoadText(textId).arg(QDir::toNativeSeparators(path_), reason);
}

bool HistoryStore::Open(const QString& path) {
    Close();
    path_ = QFileInfo(path).absoluteFilePath();
    error_.clear();
    notice_.clear();
    if (path.isEmpty()) {
        Fail(IDS_HISTORY_CANNOT_OPEN, QStringLiteral("no file named"));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver))) {
        Fail(IDS_HISTORY_CANNOT_OPEN, LoadText(IDS_HISTORY_NO_DRIVER));
        return false;
    }
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath())) {
        Fail(IDS_HISTORY_CANNOT_OPEN, QStringLiteral("the folder %1 cannot be created")
                                          .arg(QDir::toNativeSeparators(info.absolutePath())));
        return false;
    }
    if (info.exists() && !info.isFile()) {
        Fail(IDS_HISTORY_CANNOT_OPEN, LoadText(IDS_NOT_A_REGULAR_FILE).arg(path_));
        return false;
    }
    switch (OpenFile()) {
    case Outcome::Ok:
        return true;
    case Outcome::Failed:
        Close();
        return false;
    case Outcome::Damaged:
        break;
    }
    const QString reason = error_;
    Close();
    if (!SetAside(reason))
        return false;
    if (OpenFile() == Outcome::Ok)
        return true;
    Close();
    return false;
}

HistoryStore::Outcome HistoryStore::OpenFile() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connection_);
    db.setDatabaseName(path_);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
    if (!db.open()) {
        Fail(IDS_HISTORY_CANNOT_OPEN, Reason(db.lastError()));
        return Outcome::Failed;
    }
    return PrepareSchema();
}

HistoryStore::Outcome HistoryStore::PrepareSchema() {
    QSqlDatabase db = Database(connection_);
    QSqlQuery q(db);
    // The first read of the file: a file that is not a database fails here.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        error_ = Reason(q.lastError());
        if (IsDamage(q.lastError()))
            return Outcome::Damaged;
        Fail(IDS_HISTORY_CANNOT_OPEN, error_);
        return Outcome::Failed;
    }
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    q.finish();
    if (!tables.isEmpty() && !tables.contains(QLatin1String("records"))) {
        // Someone else's database: never set aside, never written into.
        Fail(IDS_HISTORY_CANNOT_OPEN, LoadText(IDS_HISTORY_FOREIGN));
        return Outcome::Failed;
    }
    if (tables.isEmpty()) {
        // Chosen when the file is made; a busy or read-only file keeps the mode it has.
        const bool network = OnNetworkFileSystem(QFileInfo(path_).absolutePath());
        q.exec(network ? QStringLiteral("PRAGMA journal_mode=DELETE")
                       : QStringLiteral("PRAGMA journal_mode=WAL"));
        q.finish();
        // Two programs may create it at once: the schema goes in as one transaction that
        // the second one finds done.
        const QStringList schema = {
            QStringLiteral("BEGIN IMMEDIATE"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS records ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " recorded_at TEXT NOT NULL,"
                           " operation INTEGER NOT NULL,"
                           " model BLOB NOT NULL,"
                           " serial_number INTEGER NOT NULL,"
                           " firmware REAL NOT NULL,"
                           " program TEXT NOT NULL,"
                           " file TEXT NOT NULL,"
                           " parameters BLOB NOT NULL)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS records_by_serial"
                           " ON records (serial_number, id)"),
            QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion),
            QStringLiteral("COMMIT"),
        };
        for (const QString& statement : schema) {
            if (q.exec(statement))
                continue;
            const QSqlError error = q.lastError();
            q.finish();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            error_ = Reason(error);
            if (IsDamage(error))
                return Outcome::Damaged;
            Fail(IDS_HISTORY_CANNOT_WRITE, error_);
            return Outcome::Failed;
        }
    }
    return Outcome::Ok;
}

bool HistoryStore::SetAside(const QString& reason) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path_, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path_, stamp).arg(n);
    QFile file(path_);
    if (!file.rename(aside)) {
        error_ = LoadText(IDS_HISTORY_CANNOT_SET_ASIDE)
                     .arg(QDir::toNativeSeparators(path_), reason, file.errorString());
        return false;
    }
    // The journal files belong to the damaged file: they go with it, or would spoil the new one.
    for (const char* suffix : {"-wal", "-journal"})
        if (QFileInfo::exists(path_ + QLatin1String(suffix)))
            QFile::rename(path_ + QLatin1String(suffix), aside + QLatin1String(suffix));
    QFile::remove(path_ + QLatin1String("-shm"));
    notice_ = LoadText(IDS_HISTORY_SET_ASIDE)
                  .arg(QDir::toNativeSeparators(path_), reason, QDir::toNativeSeparators(aside));
    return true;
}

bool HistoryStore::Record(HistoryRecord& record) {
    error_.clear();
    notice_.clear();
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_WRITE, QStringLiteral("it is not open"));
        return false;
    }
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTimeUtc();
    bool damaged = false;
    if (Insert(record, damaged))
        return true;
    if (!damaged)
        return false;
    // Damage found only now, past the first page: start anew and record there.
    const QString reason = error_;
    Close();
    if (!SetAside(reason) || OpenFile() != Outcome::Ok) {
        Close();
        return false;
    }
    return Insert(record, damaged);
}

bool HistoryStore::Insert(HistoryRecord& record, bool& damaged) {
    QSqlDatabase db = Database(connection_);
    const auto fail = [&](QSqlQuery& q) {
        const QSqlError error = q.lastError();
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        damaged = IsDamage(error);
        error_ = Reason(error);
        if (!damaged)
            Fail(IDS_HISTORY_CANNOT_WRITE, error_);
        return false;
    };
    // IMMEDIATE takes the write lock at once, so two writers queue up on the busy time-out
    // instead of one of them failing on a lock upgrade.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(begin);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO records (recorded_at, operation, model, serial_number,"
                             " firmware, program, file, parameters)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(record.time.toUTC().toString(Qt::ISODateWithMs));
    q.addBindValue(static_cast<int>(record.operation));
    q.addBindValue(record.model.isNull() ? QByteArray("") : record.model);
    q.addBindValue(record.serialNumber);
    q.addBindValue(record.firmware);
    q.addBindValue(record.program.isNull() ? QString(QLatin1String("")) : record.program);
    q.addBindValue(record.file.isNull() ? QString(QLatin1String("")) : record.file);
    q.addBindValue(record.parameters.isNull() ? QByteArray("") : record.parameters);
    if (!q.exec())
        return fail(q);
    const int64_t id = q.lastInsertId().toLongLong();
    q.finish();
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT")))
        return fail(commit);
    record.id = id;
    return true;
}

namespace {

HistoryRecord ReadRow(const QSqlQuery& q, bool withParameters) {
    HistoryRecord r;
    r.id = q.value(0).toLongLong();
    r.time = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
    r.operation = static_cast<HistoryOperation>(q.value(2).toInt());
    r.model = q.value(3).toByteArray();
    r.serialNumber = q.value(4).toInt();
    r.firmware = q.value(5).toDouble();
    r.program = q.value(6).toString();
    r.file = q.value(7).toString();
    if (withParameters)
        r.parameters = q.value(8).toByteArray();
    return r;
}

const char kColumns[] =
    "SELECT id, recorded_at, operation, model, serial_number, firmware, program, file";

} // namespace

std::optional<std::vector<HistoryRecord>> HistoryStore::List(std::optional<int32_t> serialNumber) {
    error_.clear();
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_READ, QStringLiteral("it is not open"));
        return std::nullopt;
    }
    QSqlQuery q(Database(connection_));
    q.setForwardOnly(true);
    q.prepare(QLatin1String(kColumns) + QStringLiteral(" FROM records") +
              (serialNumber ? QStringLiteral(" WHERE serial_number = ?") : QString()) +
              QStringLiteral(" ORDER BY id DESC"));
    if (serialNumber)
        q.addBindValue(*serialNumber);
    if (!q.exec()) {
        Fail(IDS_HISTORY_CANNOT_READ, Reason(q.lastError()));
        return std::nullopt;
    }
    std::vector<HistoryRecord> records;
    while (q.next())
        records.push_back(ReadRow(q, false));
    if (q.lastError().isValid()) {
        Fail(IDS_HISTORY_CANNOT_READ, Reason(q.lastError()));
        return std::nullopt;
    }
    return records;
}

std::optional<HistoryRecord> HistoryStore::Load(int64_t id) {
    error_.clear();
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_READ, QStringLiteral("it is not open"));
        return std::nullopt;
    }
    QSqlQuery q(Database(connection_));
    q.setForwardOnly(true);
    q.prepare(QLatin1String(kColumns) + QStringLiteral(", parameters FROM records WHERE id = ?"));
    q.addBindValue(static_cast<qlonglong>(id));
    if (!q.exec()) {
        Fail(IDS_HISTORY_CANNOT_READ, Reason(q.lastError()));
        return std::nullopt;
    }
    if (!q.next()) {
        if (q.lastError().isValid())
            Fail(IDS_HISTORY_CANNOT_READ, Reason(q.lastError()));
        else
            error_ = LoadText(IDS_HISTORY_NO_RECORD).arg(id);
        return std::nullopt;
    }
    return ReadRow(q, true);
}

} // namespace q720
