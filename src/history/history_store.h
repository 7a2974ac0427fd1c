#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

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
};

// The history database. Each record goes in as one transaction; several programs may record
// into the same file at once (WAL on a local disk, a busy time-out everywhere). A file that is
// not a database, or a damaged one, is renamed aside and a new one started. Every failure leaves
// a message in Error(); nothing throws.
class HistoryStore {
public:
    // How long a statement waits for another program's transaction before it gives up.
    static constexpr int kBusyTimeoutMs = 3000;

    explicit HistoryStore(int busyTimeoutMs = kBusyTimeoutMs);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    // Opens the database, creating it and its folder when missing. False with Error() set. When a
    // damaged file was set aside, Notice() says so (Open still succeeds with the new file).
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const;
    const QString& Path() const { return path_; }

    // Adds the record; its id and time are set here (the time when left invalid). False, with
    // nothing stored, on failure.
    bool Record(HistoryRecord& record);
    // Newest first, without the parameters; one serial number's records when given.
    std::optional<std::vector<HistoryRecord>> List(std::optional<int32_t> serialNumber = {});
    // One record with its parameters; nullopt when there is none or it cannot be read.
    std::optional<HistoryRecord> Load(int64_t id);

    const QString& Error() const { return error_; }
    const QString& Notice() const { return notice_; }

private:
    enum class Outcome { Ok, Failed, Damaged };
    Outcome OpenFile();
    Outcome PrepareSchema();
    bool SetAside(const QString& reason);
    bool Insert(HistoryRecord& record, bool& damaged);
    void Fail(int textId, const QString& reason);

    int busyTimeoutMs_;
    QString connection_;
    QString path_;
    QString error_;
    QString notice_;
};

} // namespace q720
