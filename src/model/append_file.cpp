/*
 * Writes records to the end of a file through a raw descriptor held in fd_. Open sets fd_, Append
 * and Truncate use it, and Close and the destructor release it. On Unix, Open resolves the path
 * through ResolveSafePath and opens it without following a final link or waiting on a FIFO. It
 * keeps only a regular file and then turns blocking back on. Append writes in a loop and cuts the
 * file back to its old end when a write fails. On Windows the same calls map to _wopen, _chsize_s
 * and a single _write, and followLastLink is not used.
 */
#include "model/append_file.h"

#include "model/safe_path.h"
#include "model/string_table.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#endif

namespace q720 {

namespace {
// Stores the message only when the caller gave somewhere to put it, and returns false in both
// cases so callers can end with return Fail(...).
bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}
} // namespace

AppendFile::~AppendFile() {
    Close();
}

void AppendFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    // Reset even when fd_ was already -1, so Close may run twice and Open can call it before every
    // open.
    fd_ = -1;
}

#ifdef Q_OS_UNIX

bool AppendFile::Open(const QString& path, QString* error, bool followLastLink) {
    Close();
    QByteArray target;
    if (followLastLink) {
        if (!ResolveSafePath(path, target, error))
            return false;
    } else {
        // Only the folder part is resolved, and the last name is added back untouched so that
        // O_NOFOLLOW decides on it. For example, "logs/t.csv" resolves "logs", "t.csv" resolves
        // "." and "/t.csv" resolves "/".
        const QByteArray native = QFile::encodeName(path);
        const qsizetype slash = native.lastIndexOf('/');
        const QString folder = slash < 0    ? QStringLiteral(".")
                               : slash == 0 ? QStringLiteral("/")
                                            : QFile::decodeName(native.left(slash));
        if (!ResolveSafePath(folder, target, error))
            return false;
        target += '/' + native.mid(slash + 1);
    }
    // Without O_NONBLOCK a FIFO would wait for a reader; O_NOFOLLOW keeps a link made since the
    // path was resolved from being followed.
    const int fd = ::open(
        target.constData(),
        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fail(error,
                    errno == ELOOP ? LoadText(IDS_LINK_REFUSED).arg(path) : SystemErrorText(errno));
    struct stat st {};
    // O_NONBLOCK lets a FIFO or a device open at once, so anything other than a regular file is
    // closed again here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(error, LoadText(IDS_NOT_A_REGULAR_FILE).arg(path));
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    fd_ = fd;
    return true;
}

bool AppendFile::Truncate(QString* error) {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0)
        return Fail(error, SystemErrorText(fd_ < 0 ? EBADF : errno));
    return true;
}

bool AppendFile::Append(const QByteArray& record, QString* error) {
    if (fd_ < 0)
        return Fail(error, SystemErrorText(EBADF));
    // The file's end before this record, the point it is cut back to if the record cannot be
    // written whole. For example, in a 100-byte file, a 40-byte record of which 25 bytes land
    // before the disk fills is cut back to 100 bytes.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    qint64 done = 0;
    while (done < record.size()) {
        const ssize_t n =
            ::write(fd_, record.constData() + done, static_cast<size_t>(record.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes makes no progress, so it is reported as EIO instead of being
        // retried.
        if (n <= 0) {
            const int code = n < 0 ? errno : EIO;
            if (end >= 0 && ::ftruncate(fd_, end) != 0) {
                // Nothing more to do: the reason of the write is the one to tell.
            }
            return Fail(error, SystemErrorText(code));
        }
        done += n;
    }
    return true;
}

#else

// followLastLink is not used on Windows; _O_BINARY keeps the record's bytes, newlines included,
// exactly as given.
bool AppendFile::Open(const QString& path, QString* error, bool) {
    Close();
    const int fd = ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                            _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, 0666);
    if (fd < 0)
        return Fail(error, SystemErrorText(errno));
    fd_ = fd;
    return true;
}

bool AppendFile::Truncate(QString* error) {
    if (fd_ < 0 || ::_chsize_s(fd_, 0) != 0)
        return Fail(error, SystemErrorText(EBADF));
    return true;
}

// A single _write; any count other than the record's size is treated as a failure.
bool AppendFile::Append(const QByteArray& record, QString* error) {
    if (fd_ < 0 ||
        ::_write(fd_, record.constData(), static_cast<unsigned>(record.size())) != record.size())
        return Fail(error, SystemErrorText(errno));
    return true;
}

#endif

} // namespace q720
