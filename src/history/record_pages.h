#pragma once

#include "history/history_store.h"

#include <QString>
#include <QVariantList>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace q720 {

// What every reading of records selects, in this order; the parameters follow when wanted.
inline constexpr char kRecordColumns[] =
    "SELECT id, recorded_at, operation, model, serial_number, firmware, program, file";

// What follows kRecordColumns for the parameters (or, without them, a NULL in their place) and
// the identity, PC and user, in a history of schema `version` (older ones had none).
QString IdentityColumns(int version, bool withParameters);

// The record in the current row of a query of kRecordColumns, with what IdentityColumns adds
// when `withIdentity`.
HistoryRecord RecordFromQuery(const QSqlQuery& query, bool withParameters,
                              bool withIdentity = false);

// The records a query of kRecordColumns (without the parameters) finds, with `values` (whole
// numbers) bound in order. False with `error` set when they cannot be read. Listings read
// many: where the toolkit's driver runs the very SQLite library linked here, the rows are read
// through SQLite's own interface on the driver's connection, without a QVariant for every value,
// which costs a long listing more than SQLite's own work; elsewhere through the driver.
bool ReadRecords(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                 std::vector<HistoryRecord>& records, QSqlError& error);

} // namespace q720
