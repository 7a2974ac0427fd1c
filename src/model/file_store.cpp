#include "model/file_store.h"

#include "model/string_table.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#else
#include <QFileInfo>
#include <QSaveFile>
#endif

namespace q720 {

#ifdef Q_OS_UNIX

namespace {

// Longest chain of links the kernel follows (its own limit, ELOOP beyond).
constexpr int kMaxLinkHops = 40;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

bool SetSystemError(QString* error, int code) {
    if (error)
        *error = qt_error_string(code);
    return false;
}

bool SetError(QString* error, int id, const QByteArray& path) {
    if (error)
        *error = LoadText(id).arg(QFile::decodeName(path));
    return false;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks): a link in a sticky,
// world-writable folder is followed only for its owner or when the folder's owner made it.
// Checked here because the save resolves the last link itself, where the kernel never looks.
bool KernelWouldFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == geteuid())
        return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return folder.st_uid == link.st_uid;
}

// Where a save through `path` lands: the path itself, or the file its links lead to. Links in
// the folders on the way are the kernel's to check; it does when the path is used.
bool ResolveTarget(QByteArray& path, QString* error) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat link {};
        if (::lstat(path.constData(), &link) != 0)
            return errno == ENOENT || SetSystemError(error, errno);
        if (!S_ISLNK(link.st_mode))
            return true;
        const QByteArray folder = FolderOf(path);
        struct stat folderStat {};
        if (::stat(folder.constData(), &folderStat) != 0)
            return SetSystemError(error, errno);
        if (!KernelWouldFollow(link, folderStat))
            return SetError(error, IDS_LINK_NOT_FOLLOWED, path);
        QByteArray target(static_cast<qsizetype>(link.st_size > 0 ? link.st_size : 4096) + 1, 0);
        const ssize_t n = ::readlink(path.constData(), target.data(), target.size());
        if (n < 0)
            return SetSystemError(error, errno);
        target.truncate(n);
        path = target.startsWith('/') ? target : folder + '/' + target;
    }
    return SetSystemError(error, ELOOP);
}

mode_t NewFileMode() {
    // The mode any program's new file gets; umask can only be read by setting it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::optional<QByteArray> FileStore::Read(const QString& path) const {
    // Without O_NONBLOCK opening a FIFO waits for a writer that may never come.
    Fd fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QByteArray bytes;
    char chunk[64 * 1024];
    while (bytes.size() < kMaxReadSize) {
        const ssize_t n = ::read(
            fd.get(), chunk,
            static_cast<size_t>(std::min<qint64>(sizeof chunk, kMaxReadSize - bytes.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

bool FileStore::Write(const QString& path, const QByteArray& bytes, QString* error) {
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return SetSystemError(error, ENOENT);
    if (!ResolveTarget(target, error))
        return false;
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return SetSystemError(error, errno);
    if (exists && !S_ISREG(old.st_mode))
        return SetError(error, IDS_NOT_A_REGULAR_FILE, target);

    // A short name of its own, so that a file whose name is as long as names go can be saved.
    const QByteArray folder = FolderOf(target);
    QByteArray temp = folder + "/.q720-XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return SetSystemError(error, errno);
    const auto fail = [&](int code) {
        ::unlink(temp.constData());
        return SetSystemError(error, code);
    };

    if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        // Root saving a user's file leaves it the user's; anyone else cannot give it away and
        // ends up owning the new file, as with any editor.
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0 && geteuid() == 0)
            return fail(errno);
    }
    if (::fchmod(fd.get(), exists ? (old.st_mode & 07777) : NewFileMode()) != 0)
        return fail(errno);

    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = WriteChunk(fd.get(), bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        done += n;
    }
    if (SyncFile(fd.get()) != 0)
        return fail(errno);
    if (::close(fd.release()) != 0)
        return fail(errno);
    if (Replace(temp.constData(), target.constData()) != 0)
        return fail(errno);
    // The new name reaches the disk with its folder; not every file system can sync a folder.
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

qint64 FileStore::WriteChunk(int fd, const char* data, qint64 size) {
    return ::write(fd, data, static_cast<size_t>(size));
}

int FileStore::SyncFile(int fd) {
    return ::fsync(fd);
}

int FileStore::Replace(const char* from, const char* to) {
    return ::rename(from, to);
}

#else // not Q_OS_UNIX: the toolkit's save file, without the write seams

std::optional<QByteArray> FileStore::Read(const QString& path) const {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kMaxReadSize);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool FileStore::Write(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    const bool done =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!done && error)
        *error = file.errorString();
    return done;
}

qint64 FileStore::WriteChunk(int, const char*, qint64) {
    return -1;
}

int FileStore::SyncFile(int) {
    return -1;
}

int FileStore::Replace(const char*, const char*) {
    return -1;
}

#endif

} // namespace q720
