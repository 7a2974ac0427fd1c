#pragma once

#include <QString>
#include <optional>

class QSettings;

namespace q720 {

// Where a team's shared history lives: "Settings"/"SharedHistory" as a PostgreSQL connection
// URI, postgresql://USER@HOST:PORT/DBNAME?OPTIONS, whose options (sslmode, ...) go to libpq as
// they are. The password is never part of it: libpq takes it from ~/.pgpass or PGPASSWORD, so
// no settings file, trace or message ever holds it.
struct SharedTarget {
    QString user;
    QString host;
    int port = 5432;
    QString database;
    QString options; // "key=value;key=value", as the toolkit's driver passes them on
    QString shown;   // the address as messages show it

    // Parses `uri`; nullopt with `error` set (a message naming the address, any password in it
    // masked) when it cannot be used.
    static std::optional<SharedTarget> Parse(const QString& uri, QString& error);
};

// The setting's shared history; nullopt when none is set, or when it cannot be used (then
// `error` says why).
std::optional<SharedTarget> SharedTargetOf(const QSettings& store, QString& error);

// `uri` with any password in it masked, for a message.
QString MaskedUri(const QString& uri);

} // namespace q720
