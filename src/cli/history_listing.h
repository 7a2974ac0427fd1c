#pragma once

#include "history/history_store.h"

#include <cstdint>
#include <optional>

namespace q720::cli {

// Prints the records of an open history, newest first (one serial number's when given), as a
// table of text or, with `json`, a JSON array, while they come from the database a page at a
// time: a listing of any length holds a page of records and some kilobytes of text. Nothing is
// printed before the first page is read, so a history that cannot be read prints its message
// alone. False with the message printed.
bool PrintHistory(HistoryStore& store, std::optional<int32_t> serialNumber, bool json);

} // namespace q720::cli
