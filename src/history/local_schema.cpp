/*
 * Builds the SQL that makes or upgrades the local history. A new file runs LocalSchemaStatements;
 * an older one runs LocalMigrationStatements for its user_version. Each list ends by stamping
 * kLocalSchemaVersion into the file. Both lists share the identity indexes, and NewIdentitySql
 * lets SQLite itself give each migrated record an identity.
 */
#include "history/local_schema.h"

namespace q720 {

// Each hex(randomblob(2)) gives four hex digits, and substr(..., 2) keeps the last three. Putting
// '4', or one of 8, 9, A and B, in front of those three makes a four-digit group. lower() gives
// the lower case that NewRecordIdentity gives.
QString NewIdentitySql() {
    // A version 4 UUID: random bits, with the version and variant digits set.
    return QStringLiteral(
        "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' ||"
        " substr(hex(randomblob(2)), 2) || '-' || substr('89AB', 1 + abs(random()) % 4, 1) ||"
        " substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))");
}

namespace {

// Finds a record by its identity, and the records waiting to be forwarded in their order
// without reading the forwarded ones.
QStringList IdentityIndexes() {
    return {
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS records_by_identity ON records (uid)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS records_waiting ON records (id)"
                       " WHERE forwarded = 0"),
    };
}

} // namespace

QStringList LocalSchemaStatements() {
    QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS records ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " recorded_at TEXT NOT NULL,"
                       " operation INTEGER NOT NULL,"
                       " model BLOB NOT NULL,"
                       " serial_number INTEGER NOT NULL,"
                       " firmware REAL NOT NULL,"
                       " program TEXT NOT NULL,"
                       " file TEXT NOT NULL,"
                       " parameters BLOB NOT NULL,"
                       " uid TEXT,"
                       " pc TEXT NOT NULL DEFAULT '',"
                       " user_name TEXT NOT NULL DEFAULT '',"
                       " forwarded INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS records_by_serial"
                       " ON records (serial_number, id)"),
    };
    statements << IdentityIndexes();
    statements << QStringLiteral("PRAGMA user_version = %1").arg(kLocalSchemaVersion);
    return statements;
}

QStringList LocalMigrationStatements(int version) {
    QStringList statements;
    // Existing rows get forwarded = 0 from the column's default, so every record made before this
    // version waits to be forwarded. The UPDATE evaluates the expression once per row, giving each
    // row its own identity before the unique index is built.
    if (version < 2) {
        statements
            << QStringLiteral("ALTER TABLE records ADD COLUMN uid TEXT")
            << QStringLiteral("ALTER TABLE records ADD COLUMN pc TEXT NOT NULL DEFAULT ''")
            << QStringLiteral("ALTER TABLE records ADD COLUMN user_name TEXT NOT NULL DEFAULT ''")
            << QStringLiteral("ALTER TABLE records ADD COLUMN forwarded INTEGER NOT NULL DEFAULT 0")
            << QStringLiteral("UPDATE records SET uid = %1").arg(NewIdentitySql());
        statements << IdentityIndexes();
    }
    statements << QStringLiteral("PRAGMA user_version = %1").arg(kLocalSchemaVersion);
    return statements;
}

} // namespace q720
