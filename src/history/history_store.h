#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class QSqlError;
class QVariant;

namespace q720 {

// What was done with the instrument. The values are stored in the database: never renumber.
enum class HistoryOperation : uint8_t {
    ReadParameters = 1,
    WriteParameters = 2,
    SerialNumberChange = 3,
    CalibrationSave = 4,
};

// The operation as scripts name it ("read", "write", "serial-number", "calibration") and as
// people read it ("Read Parameters", ...).
QString OperationKey(HistoryOperation operation);
QString OperationText(HistoryOperation operation);

// One completed operation: when, what, on which instrument, with which file, and the whole
// parameter set as the bytes of a configuration file.
struct HistoryRecord {
    int64_t id = 0;
    QDateTime time; // UTC
    HistoryOperation operation = HistoryOperation::ReadParameters;
    QByteArray model; // the device record's model text (Windows-1252)
    int32_t serialNumber = 0;
    double firmware = -1.0;
    QString program; // "q720" or "q720ctl"
    QString file;    // empty when no file was involved
    QByteArray parameters;
    // Who made it, and its identity across PCs (record_identity.h). Records made before these
    // were kept have an empty PC and user.
    QString identity;
    QString pc;
    QString user;
};

// The history database. Each record goes in as one transaction; several programs may record
// into the same file at once (WAL on a local disk, a busy time-out everywhere). Only an SQLite
// database is ever opened: any other file is refused and left as it is. A database that fails
// its check when opened for recording is renamed aside and a new one started; looking, which
// reads only what it shows, reports the damage it meets. Every failure leaves a message in
// Error(); nothing throws.
class HistoryStore {
public:
    // How long a statement waits for another program's transaction before it gives up.
    static constexpr int kBusyTimeoutMs = 3000;

    // Look opens read-only and never creates, repairs or renames anything: a missing or empty
    // file is an empty history. Record may create the file and its folder, and sets aside a
    // damaged database.
    // Forward is Record without the check of the whole file when it is opened: forwarding reads
    // only the records that wait and marks them, and the recording that made them checked it.
    enum class Access { Record, Look, Forward };

    explicit HistoryStore(int busyTimeoutMs = kBusyTimeoutMs);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens and checks the database. False with Error() set. When a damaged file was set aside,
    // Notice() says so (Open still succeeds with the new file).
    bool Open(const QString& path, Access access = Access::Record);
    void Close();
    bool IsOpen() const;
    const QString& Path() const { return path_; }

    // Adds the record; its id and time are set here (the time when left invalid). False, with
    // nothing stored, on failure (always when opened to look).
    bool Record(HistoryRecord& record);
    // Newest first, without the parameters; one serial number's records when given.
    std::optional<std::vector<HistoryRecord>> List(std::optional<int32_t> serialNumber = {});
    // The next records older than the record `olderThan`, newest first, at most `count` and
    // without the parameters; one serial number's records when given. Each page is one short
    // query, so a reader that takes its time between pages holds no lock on the database.
    static constexpr int64_t kFromTheNewest = std::numeric_limits<int64_t>::max();
    std::optional<std::vector<HistoryRecord>> Page(std::optional<int32_t> serialNumber,
                                                   int64_t olderThan, int count);
    // How many records there are; one serial number's when given.
    std::optional<int64_t> Count(std::optional<int32_t> serialNumber = {});
    // One record with its parameters; nullopt when there is none or it cannot be read.
    std::optional<HistoryRecord> Load(int64_t id);
    std::optional<HistoryRecord> Load(const QString& identity);

    // Whether pages carry each record's identity, PC and user (a team's listing shows them).
    void ReadIdentities(bool read) { readIdentities_ = read; }

    // Forwarding to a shared history. The records not forwarded yet that follow the record
    // `after`, oldest first, at most `count`, with their parameters (a record that lost its
    // identity to an older program gets one first; recording only).
    std::optional<std::vector<HistoryRecord>> Waiting(int64_t after, int count);
    // Marks these records forwarded, in one transaction.
    bool MarkForwarded(const std::vector<int64_t>& ids);
    // How many records wait to be forwarded.
    std::optional<int64_t> WaitingCount();

    const QString& Error() const { return error_; }
    const QString& Notice() const { return notice_; }

    // Whether `file` is the database at `database` or one of its journal files, under any name
    // (a link counts): writing it would destroy the history.
    static bool IsDatabaseFile(const QString& file, const QString& database);

private:
    enum class Outcome { Ok, Failed, Damaged };
    struct Identity {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Probe;
    static Probe Examine(const QString& path);

    bool OpenChecked();
    Outcome OpenOnce();
    bool MayReadAsItStands() const;
    Outcome OpenFile(bool asItStands);
    Outcome OpenConnection(bool asItStands);
    Outcome PrepareSchema();
    Outcome QuickCheck();
    Outcome SqlFailure(int textId, const QSqlError& error);
    void ReadFailure(const QSqlError& error);
    bool SetAside(const QString& reason);
    bool Insert(HistoryRecord& record, bool& damaged);
    Outcome Migrate();
    bool Execute(const QStringList& statements, int textId);
    std::optional<HistoryRecord> LoadWhere(const QString& condition, const QVariant& value,
                                           const QString& shown);
    void Fail(int textId, const QString& reason);

    int busyTimeoutMs_;
    Access access_ = Access::Record;
    QString connection_;
    QString path_;
    QString error_;
    QString notice_;
    int lastSqliteCode_ = 0;
    // Recording checks the whole file when it opens it. Looking reads only what it shows, which
    // on a big history is far less, and tells the damage it meets there.
    bool checkWhole_ = true;
    // Looking at a history that is not there yet: no connection, no records.
    bool empty_ = false;
    // PRAGMA user_version of the open file: looking reads an older history as it stands.
    int schemaVersion_ = 0;
    bool readIdentities_ = false;
    // The file found damaged must still be the one at path_ when it is set aside.
    Identity identity_;
    // The file the connection has open, known to every store of this program.
    Identity opened_;
};

} // namespace q720
