#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace q720 {

// The lock file QSerialPort keeps for an open device outside Windows ("LCK.." and the device's
// name), found again to tell a user why a port counts as busy. The toolkit removes a lock whose
// owner has died only when it may delete the file: one that root left behind in the shared
// lock folder stays and blocks everybody else.
struct PortLock {
    QString path;           // the lock file
    qint64 pid = 0;         // its owner, as the file says; 0 when it names none
    bool ownerGone = false; // no process with that number runs
};

// The folders the toolkit keeps lock files in, in the order it tries them.
QStringList PortLockFolders();

// The lock file for the device in the first of the folders that holds one.
std::optional<PortLock> FindPortLock(const QString& devicePath,
                                     const QStringList& folders = PortLockFolders());
// The first thing at the port's lock-file name that is not a regular file (a FIFO, a device, a
// link), which no lock file is.
std::optional<QString> FindPlantedPortLock(const QString& devicePath,
                                           const QStringList& folders = PortLockFolders());

} // namespace q720
