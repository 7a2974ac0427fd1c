#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QSaveFile;

namespace q720 {

// Reads and writes whole files. A write goes to a temporary file that replaces the old one only
// once it is complete, so a failed save leaves the previous file as it was.
class FileStore {
public:
    virtual ~FileStore() = default;

    // Far beyond any configuration file; a larger file is read only this far.
    static constexpr qint64 kMaxReadSize = 64 * 1024 * 1024;

    // nullopt when the file cannot be opened or read.
    std::optional<QByteArray> Read(const QString& path) const;
    bool Write(const QString& path, const QByteArray& bytes);

protected:
    // One chunk of a write; a test overrides it to fail half way.
    virtual qint64 WriteChunk(QSaveFile& file, const char* data, qint64 size);
};

} // namespace q720
