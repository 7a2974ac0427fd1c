/*
 * Finds the lock file that the serial toolkit keeps for a device, so that a busy port can be
 * explained. LockFileName turns the device path into the lock name. FindPortLock tries each folder
 * in the given order and reads the first file it finds there, taking the owner's pid from its
 * first line and checking whether that process still runs. FindPlantedPortLock walks the same
 * names with lstat and reports the first entry that is not a regular file.
 */
#include "comm/port_lock.h"

#include <QDir>
#include <QFile>

#include "model/file_store.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#endif

namespace q720 {

namespace {

// "/dev/ttyUSB0" gives "LCK..ttyUSB0", "/dev/pts/3" "LCK..pts_3", as the toolkit names them.
QString LockFileName(const QString& devicePath) {
    QString name = devicePath;
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    // Only a leading "/dev/" is dropped, so any other path keeps all its parts: "/tmp/x" gives
    // "LCK.._tmp_x".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("LCK..") + name;
}

// Signal 0 only probes whether the process exists. A pid of 0 never counts as gone, and outside
// Unix nothing does, so no lock is reported stale there.
bool ProcessGone(qint64 pid) {
#ifdef Q_OS_UNIX
    // EPERM means it runs under another user: not gone.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(pid);
    return false;
#endif
}

} // namespace

QStringList PortLockFolders() {
    return {QStringLiteral("/var/lock"),
            QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),
            QStringLiteral("/tmp"),
            QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"),
            QStringLiteral("/run/lock")};
}

std::optional<PortLock> FindPortLock(const QString& devicePath, const QStringList& folders) {
    const QString name = LockFileName(devicePath);
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
        // Read without blocking, and only a regular file.
        const std::optional<QByteArray> text = FileStore().Read(path);
        if (!text)
            continue;
        // The toolkit writes the pid on the first line; other programs pad it with blanks.
        bool number = false;
        // Only the first 64 bytes are parsed: "   1234\n" gives 1234, while a non-number or a
        // value of 0 or below leaves pid 0.
        const qint64 pid = text->left(64).split('\n').value(0).trimmed().toLongLong(&number);
        PortLock lock;
        lock.path = path;
        lock.pid = number && pid > 0 ? pid : 0;
        lock.ownerGone = ProcessGone(lock.pid);
        // The first folder holding a readable file decides, and later folders are not looked at.
        return lock;
    }
    return std::nullopt;
}

std::optional<QString> FindPlantedPortLock(const QString& devicePath, const QStringList& folders) {
#ifdef Q_OS_UNIX
    const QString name = LockFileName(devicePath);
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
        struct stat st {};
        // lstat does not follow a link, so a link is reported even when it points at a regular
        // file; a missing entry fails lstat and is skipped.
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return path;
    }
#else
    Q_UNUSED(devicePath);
    Q_UNUSED(folders);
#endif
    return std::nullopt;
}

} // namespace q720
