#include "model/safe_path.h"

#include "model/string_table.h"

#include <QFile>
#include <QList>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace q720 {

QString SystemErrorText(int code) {
    return qt_error_string(code);
}

#ifdef Q_OS_UNIX

namespace {

// The kernel's own limit of links in one path (ELOOP beyond).
constexpr int kMaxLinkHops = 40;

bool Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// fs.protected_symlinks, applied whether or not the kernel has it on: a link in a sticky folder
// that all may write is followed only for its owner or when the folder's owner made it.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == geteuid())
        return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return folder.st_uid == link.st_uid;
}

QList<QByteArray> Components(const QByteArray& path) {
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    return parts;
}

} // namespace

bool ResolveSafePath(const QString& path, QByteArray& resolved, QString* error) {
    QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return Fail(error, SystemErrorText(ENOENT));
    if (!native.startsWith('/')) {
        QByteArray cwd(4096, 0);
        if (!::getcwd(cwd.data(), static_cast<size_t>(cwd.size())))
            return Fail(error, SystemErrorText(errno));
        native = QByteArray(cwd.constData()) + '/' + native;
    }
    // Components still to walk, the next one last.
    QList<QByteArray> pending = Components(native);
    std::reverse(pending.begin(), pending.end());
    QByteArray done; // what is walked so far, without links; "" is the root
    int hops = 0;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeLast();
        if (part == ".")
            continue;
        if (part == "..") {
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf('/')));
            continue;
        }
        const QByteArray next = done + '/' + part;
        struct stat link {};
        if (::lstat(next.constData(), &link) != 0) {
            if (errno != ENOENT)
                return Fail(error, SystemErrorText(errno));
            // Not there (yet): the rest is taken as it stands, and whoever creates it says why
            // when a folder is missing.
            done = next;
            for (auto it = pending.rbegin(); it != pending.rend(); ++it)
                done += '/' + *it;
            pending.clear();
            break;
        }
        if (!S_ISLNK(link.st_mode)) {
            done = next;
            continue;
        }
        if (++hops > kMaxLinkHops)
            return Fail(error, SystemErrorText(ELOOP));
        struct stat folder {};
        const QByteArray folderPath = done.isEmpty() ? QByteArrayLiteral("/") : done;
        if (::stat(folderPath.constData(), &folder) != 0)
            return Fail(error, SystemErrorText(errno));
        if (!MayFollow(link, folder))
            return Fail(error, LoadText(IDS_LINK_NOT_FOLLOWED).arg(QFile::decodeName(next)));
        QByteArray target(static_cast<qsizetype>(link.st_size > 0 ? link.st_size : 4096) + 1, 0);
        const ssize_t n = ::readlink(next.constData(), target.data(), target.size());
        if (n < 0)
            return Fail(error, SystemErrorText(errno));
        target.truncate(n);
        if (target.startsWith('/'))
            done.clear();
        QList<QByteArray> parts = Components(target);
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            pending.append(*it);
    }
    resolved = done.isEmpty() ? QByteArrayLiteral("/") : done;
    return true;
}

#else

bool ResolveSafePath(const QString& path, QByteArray& resolved, QString* error) {
    if (path.isEmpty()) {
        if (error)
            *error = SystemErrorText(2);
        return false;
    }
    resolved = QFile::encodeName(path);
    return true;
}

#endif

} // namespace q720
