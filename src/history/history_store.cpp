#include "history/history_store.h"

#include "history/local_schema.h"
#include "history/record_identity.h"
#include "history/record_pages.h"
#include "model/safe_path.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace q720 {

// What is at the database's path, looked at without SQLite.
struct HistoryStore::Probe {
    enum class Kind { Missing, Empty, Database, Other, NotRegular, Unreadable };
    Kind kind = Kind::Missing;
    Identity identity;
    QString reason; // why it could not be read
};

namespace {

constexpr char kDriver[] = "QSQLITE";

// SQLite's primary result codes.
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

// The first 16 bytes of every SQLite database, its NUL included. A file that starts otherwise
// was never one (a configuration file named by mistake) and is nobody's to rename.
constexpr char kSqliteHeader[] = "SQLite format 3";
constexpr int kHeaderSize = 16;
static_assert(sizeof(kSqliteHeader) == kHeaderSize);

// Opening a big history (its check) or setting a damaged one aside (its check again) takes a
// while; other programs wait for it.
constexpr int kFolderWaitMs = 10000;
// Other programs may set the file aside or start a new one between our looks at it.
constexpr int kOpenAttempts = 3;

int PrimaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : 0;
}

// The file itself is no (intact) database.
bool IsDamage(const QSqlError& error) {
    const int code = PrimaryCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

QString Reason(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QCoreApplication::translate("q720::HistoryStore", "unknown error")
                          : text;
}

// Whether this program may write it: SQLite meets the effective user's rights.
bool Writable(const QString& path) {
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

// SQLite gives the -wal and -shm files the database's mode. A program that met the database
// read-only leaves them so, and SQLite then keeps every later connection read-only, even once
// the database can be written again: give them back the owner's write right.
void RestoreJournalModes(const QString& path) {
#ifdef Q_OS_UNIX
    if (!Writable(path))
        return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const QByteArray name = QFile::encodeName(path + QLatin1String(suffix));
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && (st.st_mode & S_IWUSR) == 0)
            ::chmod(name.constData(), (st.st_mode & 07777) | S_IWUSR);
    }
#else
    Q_UNUSED(path);
#endif
}

// SQLite's "attempt to write a readonly database" when the database itself can be written: the
// journal file that cannot be is the one to name.
QString ReadOnlyReason(const QString& path, const QSqlError& error) {
    if (PrimaryCode(error) == kSqliteReadOnly && Writable(path))
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString journal = path + QLatin1String(suffix);
            if (QFileInfo::exists(journal) && !Writable(journal))
                return QStringLiteral("%1 cannot be written")
                    .arg(QDir::toNativeSeparators(journal));
        }
    return Reason(error);
}

// SQLite keeps POSIX locks on a database it has open, and the system drops all of a program's
// locks on a file as soon as the program closes any descriptor of it. So a file this program has
// open in SQLite (in any store, on any thread) is never opened here by hand: it was checked when
// it was opened, and its identity is all there is to know. One mutex orders the looks by hand
// with the opening and closing of connections.
std::recursive_mutex& FilesMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// The files with a connection open, by device and inode, under FilesMutex().
std::map<std::pair<uint64_t, uint64_t>, int>& OpenFiles() {
    static std::map<std::pair<uint64_t, uint64_t>, int> files;
    return files;
}

// Renames in place, never by copying (as the toolkit's rename falls back to), which would open
// the database by hand. Empty, or why not.
QString Rename(const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return qt_error_string(errno);
#else
    QFile file(from);
    return file.rename(to) ? QString() : file.errorString();
#endif
}

// Programs open a history holding its folder shared, and one sets a damaged history aside
// holding it alone: no program then opens the damaged file (and starts SQLite's -wal and -shm
// files for it, which the new history would take for its own) while it is moved away. The lock
// is on the folder, never on the database, whose POSIX locks SQLite keeps and any close of a
// descriptor of ours for that file would drop.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False with Error() set only when other programs hold it longer than `waitMs`. A folder or
    // file system that takes no lock is no failure: the file's identity is still checked.
    bool Acquire(const QString& database, bool alone, int waitMs);
    const QString& Error() const { return error_; }

private:
    QString error_;
#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    std::unique_ptr<QLockFile> lock_;
#endif
};

#ifdef Q_OS_UNIX

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderLock::Acquire(const QString& database, bool alone, int waitMs) {
    const QString folder = QFileInfo(database).absolutePath();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK) {
            ::close(fd);
            return true;
        }
        if (waited.hasExpired(waitMs)) {
            ::close(fd);
            error_ = QCoreApplication::translate("q720::HistoryStore",
                                                 "another program holds its folder %1 too long")
                         .arg(QDir::toNativeSeparators(folder));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fd_ = fd;
    return true;
}

#else

FolderLock::~FolderLock() = default;

bool FolderLock::Acquire(const QString& database, bool alone, int waitMs) {
    if (!alone)
        return true;
    lock_ = std::make_unique<QLockFile>(database + QLatin1String(".lock"));
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(waitMs) || lock_->error() != QLockFile::LockFailedError)
        return true;
    error_ = QCoreApplication::translate("q720::HistoryStore", "another program holds %1 too long")
                 .arg(QDir::toNativeSeparators(database + QLatin1String(".lock")));
    return false;
}

#endif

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

QString DamagedWhileLooking(const QString& reason) {
    return QCoreApplication::translate(
               "q720::HistoryStore",
               "it is damaged (%1); it is set aside when the next operation is recorded")
        .arg(reason);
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
    return empty_ || (QSqlDatabase::contains(connection_) && Database(connection_).isOpen());
}

void HistoryStore::Close() {
    empty_ = false;
    if (!QSqlDatabase::contains(connection_))
        return;
    const std::lock_guard<std::recursive_mutex> files(FilesMutex());
    {
        QSqlDatabase db = Database(connection_);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    if (!(opened_ == Identity{})) {
        const auto open = OpenFiles().find({opened_.device, opened_.inode});
        if (open != OpenFiles().end() && --open->second == 0)
            OpenFiles().erase(open);
        opened_ = {};
    }
}

void HistoryStore::Fail(int textId, const QString& reason) {
    error_ = LoadText(textId).arg(QDir::toNativeSeparators(path_), reason);
}

HistoryStore::Probe HistoryStore::Examine(const QString& path) {
    const std::lock_guard<std::recursive_mutex> files(FilesMutex());
    Probe probe;
    char header[kHeaderSize] = {};
    qint64 got = 0;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        if (errno != ENOENT) {
            probe.kind = Probe::Kind::Unreadable;
            probe.reason = qt_error_string(errno);
        }
        return probe;
    }
    probe.identity = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    if (!S_ISREG(st.st_mode)) {
        probe.kind = Probe::Kind::NotRegular;
        return probe;
    }
    if (st.st_size == 0) {
        probe.kind = Probe::Kind::Empty;
        return probe;
    }
    if (OpenFiles().count({probe.identity.device, probe.identity.inode})) {
        probe.kind = Probe::Kind::Database;
        return probe;
    }
    // Without blocking: a FIFO put under the name meanwhile must not hold the program.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        probe.kind = errno == ENOENT ? Probe::Kind::Missing : Probe::Kind::Unreadable;
        probe.reason = qt_error_string(errno);
        return probe;
    }
    while (got < kHeaderSize) {
        const ssize_t n = ::read(fd, header + got, size_t(kHeaderSize - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            probe.kind = Probe::Kind::Unreadable;
            probe.reason = qt_error_string(errno);
        }
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (probe.kind == Probe::Kind::Unreadable)
        return probe;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return probe;
    if (!info.isFile()) {
        probe.kind = Probe::Kind::NotRegular;
        return probe;
    }
    if (info.size() == 0) {
        probe.kind = Probe::Kind::Empty;
        return probe;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        probe.kind = Probe::Kind::Unreadable;
        probe.reason = file.errorString();
        return probe;
    }
    got = file.read(header, kHeaderSize);
#endif
    probe.kind = got == kHeaderSize && std::memcmp(header, kSqliteHeader, kHeaderSize) == 0
                     ? Probe::Kind::Database
                     : Probe::Kind::Other;
    return probe;
}

bool HistoryStore::IsDatabaseFile(const QString& file, const QString& database) {
    const QString name = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    const QString base = QDir::cleanPath(QFileInfo(database).absoluteFilePath());
    const Probe target = Examine(name);
    const bool known = target.kind != Probe::Kind::Missing &&
                       target.kind != Probe::Kind::Unreadable && target.identity.inode != 0;
    const QString canonical = QFileInfo(name).canonicalFilePath();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString candidate = base + QLatin1String(suffix);
        if (name == candidate)
            return true;
        if (known && Examine(candidate).identity == target.identity)
            return true;
        if (!canonical.isEmpty() && QFileInfo(candidate).canonicalFilePath() == canonical)
            return true;
    }
    return false;
}

bool HistoryStore::Open(const QString& path, Access access) {
    Close();
    access_ = access;
    path_ = QFileInfo(path).absoluteFilePath();
    error_.clear();
    notice_.clear();
    if (path.isEmpty()) {
        Fail(IDS_HISTORY_CANNOT_OPEN,
             QCoreApplication::translate("q720::HistoryStore", "no file named"));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver))) {
        Fail(IDS_HISTORY_CANNOT_OPEN, LoadText(IDS_HISTORY_NO_DRIVER));
        return false;
    }
    // The path rules of every file the programs write: a link another user planted in a shared
    // folder would put this user's records into that user's history. SQLite gets the path
    // without links, so its journal files stand beside the database itself.
    QByteArray resolved;
    QString why;
    if (!ResolveSafePath(path_, resolved, &why)) {
        Fail(IDS_HISTORY_CANNOT_OPEN, why);
        return false;
    }
    path_ = QFile::decodeName(resolved);
    checkWhole_ = access_ == Access::Record;
    const QFileInfo info(path_);
    if (access_ == Access::Record && !QDir().mkpath(info.absolutePath())) {
        Fail(IDS_HISTORY_CANNOT_OPEN,
             QCoreApplication::translate("q720::HistoryStore", "the folder %1 cannot be created")
                 .arg(QDir::toNativeSeparators(info.absolutePath())));
        return false;
    }
    return OpenChecked();
}

bool HistoryStore::OpenChecked() {
    QString reason;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        Outcome outcome = Outcome::Failed;
        {
            FolderLock shared;
            if (!shared.Acquire(path_, false, kFolderWaitMs)) {
                Fail(IDS_HISTORY_CANNOT_OPEN, shared.Error());
                return false;
            }
            outcome = OpenOnce();
            if (outcome == Outcome::Ok)
                return true;
            // Closed while still holding the folder: SQLite tidies a closed database's journal
            // files by their names, which must not belong to a new history yet.
            reason = error_;
            Close();
        }
        if (outcome == Outcome::Failed)
            return false;
        if (access_ == Access::Look) {
            Fail(IDS_HISTORY_CANNOT_READ, DamagedWhileLooking(reason));
            return false;
        }
        if (!SetAside(reason))
            return false;
    }
    error_ = LoadText(IDS_HISTORY_CANNOT_SET_ASIDE)
                 .arg(QDir::toNativeSeparators(path_), reason,
                      QCoreApplication::translate("q720::HistoryStore",
                                                  "it changed while it was checked"));
    return false;
}

HistoryStore::Outcome HistoryStore::OpenOnce() {
    // No look by hand at the file while SQLite opens it and until it is known to be open here.
    const std::lock_guard<std::recursive_mutex> files(FilesMutex());
    empty_ = false;
    lastSqliteCode_ = 0;
    const Probe probe = Examine(path_);
    identity_ = probe.identity;
    switch (probe.kind) {
    case Probe::Kind::NotRegular:
        Fail(IDS_HISTORY_CANNOT_OPEN, LoadText(IDS_NOT_A_REGULAR_FILE).arg(path_));
        return Outcome::Failed;
    case Probe::Kind::Unreadable:
        Fail(IDS_HISTORY_CANNOT_OPEN, probe.reason);
        return Outcome::Failed;
    case Probe::Kind::Other:
        Fail(IDS_HISTORY_CANNOT_OPEN,
             QCoreApplication::translate("q720::HistoryStore", "it is not an SQLite database"));
        return Outcome::Failed;
    case Probe::Kind::Missing:
    case Probe::Kind::Empty:
        // Only recording starts a history.
        if (access_ == Access::Look) {
            empty_ = true;
            return Outcome::Ok;
        }
        break;
    case Probe::Kind::Database:
        break;
    }
    if (access_ == Access::Look) {
        const Outcome outcome = OpenFile(false);
        if (outcome != Outcome::Failed || !MayReadAsItStands())
            return outcome;
        Close();
        return OpenFile(true);
    }
    RestoreJournalModes(path_);
    const Outcome outcome = OpenFile(false);
    if (outcome == Outcome::Ok && probe.kind != Probe::Kind::Database)
        identity_ = opened_; // made just now
    return outcome;
}

// A reader of a WAL database needs its -shm index and makes one when there is none, which a
// folder it may not write does not allow. The file is then read as it stands on the disk, which
// holds every record unless a program left a journal or WAL frames beside it: then it is not.
bool HistoryStore::MayReadAsItStands() const {
    if (lastSqliteCode_ != kSqliteReadOnly && lastSqliteCode_ != kSqliteCantOpen)
        return false;
    if (Writable(QFileInfo(path_).absolutePath()) ||
        QFileInfo::exists(path_ + QLatin1String("-journal")))
        return false;
    const QFileInfo wal(path_ + QLatin1String("-wal"));
    return !wal.exists() || wal.size() == 0;
}

HistoryStore::Outcome HistoryStore::SqlFailure(int textId, const QSqlError& error) {
    lastSqliteCode_ = PrimaryCode(error);
    if (IsDamage(error)) {
        error_ = Reason(error);
        return Outcome::Damaged;
    }
    Fail(textId, Reason(error));
    return Outcome::Failed;
}

void HistoryStore::ReadFailure(const QSqlError& error) {
    lastSqliteCode_ = PrimaryCode(error);
    if (access_ == Access::Look && IsDamage(error))
        Fail(IDS_HISTORY_CANNOT_READ, DamagedWhileLooking(Reason(error)));
    else
        Fail(IDS_HISTORY_CANNOT_READ, Reason(error));
}

HistoryStore::Outcome HistoryStore::OpenFile(bool asItStands) {
    const Outcome outcome = OpenConnection(asItStands);
#ifdef Q_OS_UNIX
    struct stat st {};
    if (QSqlDatabase::contains(connection_) &&
        ::stat(QFile::encodeName(path_).constData(), &st) == 0) {
        opened_ = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
        ++OpenFiles()[{opened_.device, opened_.inode}];
    }
#endif
    return outcome;
}

HistoryStore::Outcome HistoryStore::OpenConnection(bool asItStands) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connection_);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_);
    if (access_ == Access::Look) {
        QUrl url = QUrl::fromLocalFile(path_);
        url.setQuery(asItStands ? QStringLiteral("mode=ro&immutable=1")
                                : QStringLiteral("mode=ro"));
        db.setDatabaseName(QString::fromLatin1(url.toEncoded()));
        options += QStringLiteral(";QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY");
    } else {
        db.setDatabaseName(path_);
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        lastSqliteCode_ = PrimaryCode(db.lastError());
        Fail(IDS_HISTORY_CANNOT_OPEN, Reason(db.lastError()));
        return Outcome::Failed;
    }
    return PrepareSchema();
}

HistoryStore::Outcome HistoryStore::PrepareSchema() {
    QSqlDatabase db = Database(connection_);
    QSqlQuery q(db);
    // The first read of the file: a file that is not a database fails here.
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return SqlFailure(IDS_HISTORY_CANNOT_OPEN, q.lastError());
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    q.finish();
    if (!tables.isEmpty() && !tables.contains(QLatin1String("records"))) {
        // Someone else's database: never set aside, never written into.
        Fail(IDS_HISTORY_CANNOT_OPEN, LoadText(IDS_HISTORY_FOREIGN));
        return Outcome::Failed;
    }
    if (!tables.isEmpty()) {
        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return SqlFailure(IDS_HISTORY_CANNOT_OPEN, q.lastError());
        schemaVersion_ = q.value(0).toInt();
        q.finish();
        const Outcome checked = checkWhole_ ? QuickCheck() : Outcome::Ok;
        if (checked != Outcome::Ok || access_ == Access::Look ||
            schemaVersion_ >= kLocalSchemaVersion)
            return checked;
        return Migrate();
    }
    if (access_ == Access::Look) {
        empty_ = true;
        return Outcome::Ok;
    }
    // Chosen when the file is made; a busy or read-only file keeps the mode it has.
    const bool network = OnNetworkFileSystem(QFileInfo(path_).absolutePath());
    q.exec(network ? QStringLiteral("PRAGMA journal_mode=DELETE")
                   : QStringLiteral("PRAGMA journal_mode=WAL"));
    q.finish();
    // Two programs may create it at once: the schema goes in as one transaction that the
    // second one finds done.
    if (!Execute(LocalSchemaStatements(), IDS_HISTORY_CANNOT_WRITE))
        return Outcome::Failed;
    schemaVersion_ = kLocalSchemaVersion;
    return Outcome::Ok;
}

// Runs the statements as one transaction; nothing of them stays when one fails.
bool HistoryStore::Execute(const QStringList& statements, int textId) {
    QSqlDatabase db = Database(connection_);
    QSqlQuery q(db);
    for (const QString& statement :
         QStringList{QStringLiteral("BEGIN IMMEDIATE")} + statements + QStringList{"COMMIT"}) {
        if (q.exec(statement))
            continue;
        const QSqlError error = q.lastError();
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        SqlFailure(textId, error);
        return false;
    }
    return true;
}

// An older history is brought to the current schema in place, in one transaction: a failure
// leaves it as it was, every record with it. Two programs may meet it at once; the second finds
// the work done once it has the write lock.
HistoryStore::Outcome HistoryStore::Migrate() {
    QSqlDatabase db = Database(connection_);
    QSqlQuery q(db);
    const auto failed = [&](const QSqlError& error) {
        q.finish();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return SqlFailure(IDS_HISTORY_CANNOT_WRITE, error);
    };
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed(q.lastError());
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return failed(q.lastError());
    const int now = q.value(0).toInt();
    q.finish();
    for (const QString& statement :
         now >= kLocalSchemaVersion ? QStringList{} : LocalMigrationStatements(now))
        if (!q.exec(statement))
            return failed(q.lastError());
    if (!q.exec(QStringLiteral("COMMIT")))
        return failed(q.lastError());
    schemaVersion_ = kLocalSchemaVersion;
    return Outcome::Ok;
}

// Damage anywhere in the file, not only where the next record would go: a record added to a
// damaged file would be lost with it, and every later listing would fail. quick_check reads
// every page once, which is what opening a history may cost; integrity_check would also
// compare each index with its table.
HistoryStore::Outcome HistoryStore::QuickCheck() {
    QSqlQuery q(Database(connection_));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return SqlFailure(IDS_HISTORY_CANNOT_READ, q.lastError());
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    if (q.lastError().isValid())
        return SqlFailure(IDS_HISTORY_CANNOT_READ, q.lastError());
    if (problems == QStringList{QStringLiteral("ok")})
        return Outcome::Ok;
    QString first = problems.value(0).simplified();
    first.remove(QStringLiteral("*** in database main ***"));
    first = first.trimmed();
    error_ = first.isEmpty() ? QCoreApplication::translate("q720::HistoryStore", "its check fails")
                             : first;
    return Outcome::Damaged;
}

bool HistoryStore::SetAside(const QString& reason) {
    FolderLock alone;
    if (!alone.Acquire(path_, true, kFolderWaitMs)) {
        error_ = LoadText(IDS_HISTORY_CANNOT_SET_ASIDE)
                     .arg(QDir::toNativeSeparators(path_), reason, alone.Error());
        return false;
    }
    // Programs meeting the same damaged file at once all come here: the first sets it aside and
    // starts a new history, which the others must leave alone. Only the very file found damaged,
    // found damaged again now, is set aside; otherwise the caller opens what is there now.
    const Probe now = Examine(path_);
    if (now.kind != Probe::Kind::Database || !(now.identity == identity_))
        return true;
    {
        HistoryStore again(busyTimeoutMs_);
        again.access_ = Access::Look;
        again.path_ = path_;
        if (again.OpenOnce() != Outcome::Damaged)
            return true;
    }

    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.damaged-%2").arg(path_, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.damaged-%2-%3").arg(path_, stamp).arg(n);
    // The journal files belong to the damaged file and would spoil a new one. They go first,
    // while the damaged file still holds the name, so that no new history is started beside
    // them; an empty one holds nothing worth keeping.
    for (const char* suffix : {"-wal", "-journal"}) {
        const QFileInfo journal(path_ + QLatin1String(suffix));
        if (journal.size() > 0)
            Rename(journal.filePath(), aside + QLatin1String(suffix));
        else if (journal.exists())
            QFile::remove(journal.filePath());
    }
    QFile::remove(path_ + QLatin1String("-shm"));
    if (const QString failure = Rename(path_, aside); !failure.isEmpty()) {
        error_ = LoadText(IDS_HISTORY_CANNOT_SET_ASIDE)
                     .arg(QDir::toNativeSeparators(path_), reason, failure);
        return false;
    }
    notice_ = LoadText(IDS_HISTORY_SET_ASIDE)
                  .arg(QDir::toNativeSeparators(path_), reason, QDir::toNativeSeparators(aside));
    return true;
}

bool HistoryStore::Record(HistoryRecord& record) {
    error_.clear();
    notice_.clear();
    if (access_ == Access::Look) {
        Fail(IDS_HISTORY_CANNOT_WRITE,
             QCoreApplication::translate("q720::HistoryStore", "it is open only to look"));
        return false;
    }
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_WRITE,
             QCoreApplication::translate("q720::HistoryStore", "it is not open"));
        return false;
    }
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTimeUtc();
    // Another program may have set the file aside since it was opened here (the desktop program
    // keeps it open): the record goes into the history under the name now.
    if (!(Examine(path_).identity == identity_)) {
        Close();
        if (!OpenChecked())
            return false;
    }
    bool damaged = false;
    if (Insert(record, damaged))
        return true;
    if (!damaged)
        return false;
    // Damage that appeared since the history was opened: start anew and record there.
    const QString reason = error_;
    Close();
    if (!SetAside(reason) || !OpenChecked())
        return false;
    if (Insert(record, damaged))
        return true;
    if (damaged)
        Fail(IDS_HISTORY_CANNOT_WRITE, error_);
    return false;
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
            Fail(IDS_HISTORY_CANNOT_WRITE, ReadOnlyReason(path_, error));
        return false;
    };
    // IMMEDIATE takes the write lock at once, so two writers queue up on the busy time-out
    // instead of one of them failing on a lock upgrade.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(begin);
    QSqlQuery q(db);
    if (record.identity.isEmpty())
        record.identity = NewRecordIdentity();
    if (record.pc.isNull())
        record.pc = ThisPc();
    if (record.user.isNull())
        record.user = ThisUser();
    q.prepare(QStringLiteral("INSERT INTO records (recorded_at, operation, model, serial_number,"
                             " firmware, program, file, parameters, uid, pc, user_name)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(record.time.toUTC().toString(Qt::ISODateWithMs));
    q.addBindValue(static_cast<int>(record.operation));
    q.addBindValue(record.model.isNull() ? QByteArray("") : record.model);
    q.addBindValue(record.serialNumber);
    q.addBindValue(record.firmware);
    q.addBindValue(record.program.isNull() ? QString(QLatin1String("")) : record.program);
    q.addBindValue(record.file.isNull() ? QString(QLatin1String("")) : record.file);
    q.addBindValue(record.parameters.isNull() ? QByteArray("") : record.parameters);
    q.addBindValue(record.identity);
    q.addBindValue(record.pc.isNull() ? QString(QLatin1String("")) : record.pc);
    q.addBindValue(record.user.isNull() ? QString(QLatin1String("")) : record.user);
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

// Records a whole listing reads at a time.
constexpr int kListPage = 1000;

} // namespace

std::optional<std::vector<HistoryRecord>> HistoryStore::List(std::optional<int32_t> serialNumber) {
    std::vector<HistoryRecord> records;
    for (int64_t olderThan = kFromTheNewest;;) {
        auto page = Page(serialNumber, olderThan, kListPage);
        if (!page)
            return std::nullopt;
        records.insert(records.end(), std::make_move_iterator(page->begin()),
                       std::make_move_iterator(page->end()));
        if (page->size() < size_t(kListPage))
            return records;
        olderThan = records.back().id;
    }
}

std::optional<std::vector<HistoryRecord>> HistoryStore::Page(std::optional<int32_t> serialNumber,
                                                             int64_t olderThan, int count) {
    error_.clear();
    if (empty_)
        return std::vector<HistoryRecord>{};
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_READ,
             QCoreApplication::translate("q720::HistoryStore", "it is not open"));
        return std::nullopt;
    }
    // Both the table (by id) and the index (serial_number, id) give the records in this order
    // from where the last page ended, without a sort.
    const QString sql = QLatin1String(kRecordColumns) +
                        (readIdentities_ ? IdentityColumns(schemaVersion_, false) : QString()) +
                        QStringLiteral(" FROM records WHERE id < ?") +
                        (serialNumber ? QStringLiteral(" AND serial_number = ?") : QString()) +
                        QStringLiteral(" ORDER BY id DESC LIMIT ?");
    QVariantList values{qlonglong(olderThan)};
    if (serialNumber)
        values << *serialNumber;
    values << count;
    std::vector<HistoryRecord> records;
    records.reserve(size_t(std::max(count, 0)));
    QSqlError error;
    if (!ReadRecords(Database(connection_), sql, values, records, error)) {
        ReadFailure(error);
        return std::nullopt;
    }
    return records;
}

std::optional<int64_t> HistoryStore::Count(std::optional<int32_t> serialNumber) {
    error_.clear();
    if (empty_)
        return 0;
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_READ,
             QCoreApplication::translate("q720::HistoryStore", "it is not open"));
        return std::nullopt;
    }
    QSqlQuery q(Database(connection_));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM records") +
              (serialNumber ? QStringLiteral(" WHERE serial_number = ?") : QString()));
    if (serialNumber)
        q.addBindValue(*serialNumber);
    if (!q.exec() || !q.next()) {
        ReadFailure(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

std::optional<HistoryRecord> HistoryStore::Load(int64_t id) {
    return LoadWhere(QStringLiteral("id = ?"), qlonglong(id), QString::number(id));
}

std::optional<HistoryRecord> HistoryStore::Load(const QString& identity) {
    // Identities are written in lower case; one typed in upper case is the same record.
    return LoadWhere(QStringLiteral("uid = ?"), identity.toLower(), identity);
}

std::optional<HistoryRecord> HistoryStore::LoadWhere(const QString& condition,
                                                     const QVariant& value, const QString& shown) {
    error_.clear();
    if (empty_ || (schemaVersion_ < 2 && condition.startsWith(QLatin1String("uid")))) {
        error_ = LoadText(IDS_HISTORY_NO_RECORD).arg(shown);
        return std::nullopt;
    }
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_READ,
             QCoreApplication::translate("q720::HistoryStore", "it is not open"));
        return std::nullopt;
    }
    QSqlQuery q(Database(connection_));
    q.setForwardOnly(true);
    q.prepare(QLatin1String(kRecordColumns) + IdentityColumns(schemaVersion_, true) +
              QStringLiteral(" FROM records WHERE ") + condition);
    q.addBindValue(value);
    if (!q.exec()) {
        ReadFailure(q.lastError());
        return std::nullopt;
    }
    if (!q.next()) {
        if (q.lastError().isValid())
            ReadFailure(q.lastError());
        else
            error_ = LoadText(IDS_HISTORY_NO_RECORD).arg(shown);
        return std::nullopt;
    }
    return RecordFromQuery(q, true, true);
}

std::optional<std::vector<HistoryRecord>> HistoryStore::Waiting(int64_t after, int count) {
    error_.clear();
    if (empty_)
        return std::vector<HistoryRecord>{};
    if (!IsOpen() || access_ == Access::Look) {
        Fail(IDS_HISTORY_CANNOT_READ,
             QCoreApplication::translate("q720::HistoryStore", "it is not open to record"));
        return std::nullopt;
    }
    QSqlDatabase db = Database(connection_);
    // Records an older program added without an identity get theirs before they leave.
    QSqlQuery fill(db);
    if (!fill.exec(QStringLiteral("UPDATE records SET uid = %1 WHERE uid IS NULL")
                       .arg(NewIdentitySql()))) {
        ReadFailure(fill.lastError());
        return std::nullopt;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QLatin1String(kRecordColumns) + IdentityColumns(schemaVersion_, true) +
              QStringLiteral(" FROM records WHERE forwarded = 0 AND id > ? ORDER BY id LIMIT ?"));
    q.addBindValue(qlonglong(after));
    q.addBindValue(count);
    std::vector<HistoryRecord> records;
    if (!q.exec()) {
        ReadFailure(q.lastError());
        return std::nullopt;
    }
    while (q.next())
        records.push_back(RecordFromQuery(q, true, true));
    if (q.lastError().isValid()) {
        ReadFailure(q.lastError());
        return std::nullopt;
    }
    return records;
}

bool HistoryStore::MarkForwarded(const std::vector<int64_t>& ids) {
    error_.clear();
    if (ids.empty())
        return true;
    QStringList numbers;
    numbers.reserve(qsizetype(ids.size()));
    for (const int64_t id : ids)
        numbers << QString::number(id);
    return Execute({QStringLiteral("UPDATE records SET forwarded = 1 WHERE id IN (%1)")
                        .arg(numbers.join(QLatin1Char(',')))},
                   IDS_HISTORY_CANNOT_WRITE);
}

std::optional<int64_t> HistoryStore::WaitingCount() {
    error_.clear();
    if (empty_)
        return 0;
    if (!IsOpen()) {
        Fail(IDS_HISTORY_CANNOT_READ,
             QCoreApplication::translate("q720::HistoryStore", "it is not open"));
        return std::nullopt;
    }
    // An older history forwarded nothing yet: all of it waits.
    QSqlQuery q(Database(connection_));
    q.setForwardOnly(true);
    if (!q.exec(schemaVersion_ < 2
                    ? QStringLiteral("SELECT COUNT(*) FROM records")
                    : QStringLiteral("SELECT COUNT(*) FROM records WHERE forwarded = 0")) ||
        !q.next()) {
        ReadFailure(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

} // namespace q720
