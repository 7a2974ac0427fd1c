#pragma once

#include <QStringList>

namespace q720 {

// The local history's tables, as PRAGMA user_version numbers them. Version 1 held the records
// alone; version 2 adds what forwarding them to a team's shared history takes: each record's
// identity (a UUID), the PC and user that made it, and whether it has been forwarded.
inline constexpr int kLocalSchemaVersion = 2;

// The statements that make a new history of the current version (inside a transaction).
QStringList LocalSchemaStatements();
// The statements that bring a history of `version` to the current one in place (inside a
// transaction). Records made before keep everything; they get identities, so that they are
// forwarded too, and an empty PC and user, which nobody knows any more.
QStringList LocalMigrationStatements(int version);
// An SQL expression that gives a new random identity in the form NewRecordIdentity() gives.
QString NewIdentitySql();

} // namespace q720
