#pragma once

#include <QByteArray>
#include <QString>

// The rules every file the programs open or write keeps about the path that leads to it.
namespace q720 {

// Where `path` really leads: every symbolic link on the way, in the folders as well as the last
// name, replaced by what it points to. A link that another user made in a shared folder (sticky
// and writable by all, like /tmp) is not followed, whatever the kernel's own setting, unless
// that folder's owner made it. The last name may not exist yet. False with `error` (in words
// for the user) when the path cannot be followed.
bool ResolveSafePath(const QString& path, QByteArray& resolved, QString* error);

// The user's words for a system error code.
QString SystemErrorText(int code);

} // namespace q720
