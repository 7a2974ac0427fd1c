#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace q720 {

// Reads and writes whole files. A write goes to a temporary file beside the target that
// replaces it only once it is complete and on the disk, so a failed save leaves the previous
// file byte for byte as it was.
class FileStore {
public:
    virtual ~FileStore() = default;

    // Far beyond any configuration file; a larger file is read only this far.
    static constexpr qint64 kMaxReadSize = 64 * 1024 * 1024;

    // nullopt when the file cannot be opened or read, or is not a regular file (a FIFO or a
    // device could keep the reader waiting for ever).
    std::optional<QByteArray> Read(const QString& path) const;
    // On failure `error` (when given) says why, in words for the user: the system's reason, or
    // why a symbolic link was not followed.
    bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

protected:
    // The steps of a write that a real disk can fail; a test overrides one to fail it. Each
    // returns as the system call does and sets errno on failure.
    virtual qint64 WriteChunk(int fd, const char* data, qint64 size);
    virtual int SyncFile(int fd);
    virtual int Replace(const char* from, const char* to);
};

// For every program at start: a file-size limit (ulimit -f) then fails a write with "File too
// large", which is reported like a full disk, instead of killing the program without a word.
void IgnoreFileSizeSignal();

} // namespace q720
