#pragma once

#include "history/history_store.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace q720::cli {

// Prints the records of an open history, newest first (one serial number's when given), as a
// table of text or, with `json`, a JSON array, while they come from the database a page at a
// time: a listing of any length holds a page of records and some kilobytes of text. Nothing is
// printed before the first page is read, so a history that cannot be read prints its message
// alone. False with the message printed.
bool PrintHistory(HistoryStore& store, std::optional<int32_t> serialNumber, bool json);

// The next page of at most `count` records, newest first; nullopt when it cannot be read.
using NextRecords = std::function<std::optional<std::vector<HistoryRecord>>(int count)>;

// The same listing of any source of records, `error` giving the message of a page that cannot
// be read. A team's listing (`team`) adds each record's PC, user and identity, as columns
// before the file and as fields of the JSON objects.
bool PrintRecords(const NextRecords& next, const std::function<QString()>& error, bool json,
                  bool team);

} // namespace q720::cli
