#include "model/file_store.h"

#include "model/string_table.h"

#include "model/safe_path.h"

#include <QFile>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#else
#include <QFileInfo>
#include <QSaveFile>
#endif

#include <csignal>

namespace q720 {

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

#ifdef Q_OS_UNIX

namespace {

// A temporary that a killed save left behind is cleared by a later save once it is this old;
// a save that is still running is far younger.
constexpr time_t kStaleTemporarySeconds = 600;
constexpr char kTemporaryPrefix[] = ".q720-";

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

// Clears the temporaries of this user's killed saves in `folder`, older than any running save.
void ClearStaleTemporaries(const QByteArray& folder) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(kTemporaryPrefix) || name.size() != 12)
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            now - st.st_mtime > kStaleTemporarySeconds)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

// A file without a name in `folder`: a save killed before it is complete leaves nothing. Where
// the file system cannot do that, a named temporary.
int OpenTemporary(const QByteArray& folder, QByteArray& named) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        named.clear();
        return fd;
    }
#endif
    named = folder + '/' + kTemporaryPrefix + "XXXXXX";
    return ::mkostemp(named.data(), O_CLOEXEC);
}

// Gives the nameless file a temporary name beside the target, for the rename that replaces it.
bool NameTemporary(int fd, const QByteArray& folder, QByteArray& named) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(6, 'x');
        for (char& c : suffix)
            c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        named = folder + '/' + kTemporaryPrefix + suffix;
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW) ==
            0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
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
    QByteArray target;
    if (!ResolveSafePath(path, target, error))
        return false;
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return SetSystemError(error, errno);
    if (exists && !S_ISREG(old.st_mode))
        return SetError(error, IDS_NOT_A_REGULAR_FILE, target);
    // The rename below needs only the folder's permission: without these checks a file the
    // user may not write, or another user's file, would be replaced all the same.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return SetSystemError(error, errno);
    if (exists && old.st_uid != geteuid() && geteuid() != 0)
        return SetError(error, IDS_OTHER_USERS_FILE, target);

    const QByteArray folder = FolderOf(target);
    ClearStaleTemporaries(folder);
    QByteArray temp;
    Fd fd(OpenTemporary(folder, temp));
    if (fd.get() < 0)
        return SetSystemError(error, errno);
    const auto fail = [&](int code) {
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        return SetSystemError(error, code);
    };

    if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        // Root saving a user's file leaves it the user's; a group the user cannot give stays
        // the user's own.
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
    if (temp.isEmpty() && !NameTemporary(fd.get(), folder, temp))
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
