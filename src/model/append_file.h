#pragma once

#include <QByteArray>
#include <QString>

namespace q720 {

// A file that grows by whole records: a communication trace, measure data as CSV. It is
// opened as every file the programs write is: no link another user planted in a shared folder
// is followed, a FIFO never holds the program up, and only a regular file is written. A record
// that cannot be written whole (a full disk, a file size limit) is taken back again, so the
// file always ends with the last whole record.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Creates the file when it is missing, or continues it. False with `error` (in words for the
    // user) when it cannot be opened. `followLastLink` false refuses a link as the last name
    // even where it could be followed, for a file a script names that must be the file itself.
    bool Open(const QString& path, QString* error = nullptr, bool followLastLink = true);
    // Cuts an opened file to nothing, for a file that starts afresh.
    bool Truncate(QString* error = nullptr);
    bool Append(const QByteArray& record, QString* error = nullptr);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace q720
