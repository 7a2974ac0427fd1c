/*
 * Serves history rows to a Qt view by reading records from a HistoryStore in pages of 256, newest
 * first. ids_ holds the id of every row fetched so far and sets the row count. Full records live
 * in pages_, a map from page number to records and a use stamp, cut back to eight pages by
 * dropping the least recently used. Show resets everything and reads the first page, fetchMore
 * adds the page older than the last id, and At reads a dropped page again when asked for it. Each
 * Show reports only its first read failure, through failed.
 */
#include "app/history_model.h"

#include "model/string_table.h"

#include <algorithm>

namespace q720 {

namespace {

// Rows read at a time, and the pages of them kept: a few screens either side of the rows shown.
constexpr int kPageRows = 256;
// With 256 rows a page, up to 2048 records stay in memory.
constexpr size_t kKeptPages = 8;

} // namespace

bool HistoryModel::Show(HistoryStore& store, std::optional<int32_t> serialNumber) {
    beginResetModel();
    store_ = &store;
    serialNumber_ = serialNumber;
    ids_.clear();
    pages_.clear();
    failedOnce_ = false;
    auto first = Read(HistoryStore::kFromTheNewest);
    if (first) {
        // A short page means there is nothing older: a first read of 100 records sets atEnd_ at
        // once.
        atEnd_ = first->size() < size_t(kPageRows);
        for (const HistoryRecord& r : *first)
            ids_.push_back(r.id);
        Keep(0, std::move(*first));
    } else {
        atEnd_ = true;
    }
    endResetModel();
    return first.has_value();
}

int64_t HistoryModel::IdAt(int row) const {
    // An out-of-range row gives 0, which data() treats as a row with nothing to show.
    return row >= 0 && size_t(row) < ids_.size() ? ids_[size_t(row)] : 0;
}

std::optional<std::vector<HistoryRecord>> HistoryModel::Read(int64_t olderThan) const {
    auto records = store_->Page(serialNumber_, olderThan, kPageRows);
    // failedOnce_ is cleared only by Show, so a failing store is reported once per showing, not at
    // every row.
    if (!records && !failedOnce_ && failed) {
        failedOnce_ = true;
        failed(store_->Error());
    }
    return records;
}

void HistoryModel::Keep(int page, std::vector<HistoryRecord> records) const {
    // Stamps only ever increase, so the new page has the highest stamp and is never the one
    // dropped; the map holds at most eight pages after each call.
    pages_[page] = {std::move(records), ++uses_};
    if (pages_.size() <= kKeptPages)
        return;
    pages_.erase(std::min_element(pages_.begin(), pages_.end(), [](const auto& a, const auto& b) {
        return a.second.used < b.second.used;
    }));
}

const HistoryRecord* HistoryModel::At(int row) const {
    if (row < 0 || size_t(row) >= ids_.size())
        return nullptr;
    const int page = row / kPageRows;
    auto kept = pages_.find(page);
    if (kept == pages_.end()) {
        // The page's records again, from its first record's id on: records are only ever
        // added, so they are the same.
        auto records = Read(ids_[size_t(page * kPageRows)] + 1);
        if (!records)
            return nullptr;
        Keep(page, std::move(*records));
        kept = pages_.find(page);
    }
    kept->second.used = ++uses_;
    const std::vector<HistoryRecord>& records = kept->second.records;
    const size_t at = size_t(row % kPageRows);
    // A record whose id does not match the row's gives null, and that row shows empty.
    return at < records.size() && records[at].id == ids_[size_t(row)] ? &records[at] : nullptr;
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_;
}

void HistoryModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // The next page is the records older than the last id fetched.
    auto records = Read(ids_.empty() ? HistoryStore::kFromTheNewest : ids_.back());
    // A failed or empty read ends fetching, so the view stops asking for more.
    if (!records || records->empty()) {
        atEnd_ = true;
        return;
    }
    atEnd_ = records->size() < size_t(kPageRows);
    const int first = int(ids_.size());
    beginInsertRows({}, first, first + int(records->size()) - 1);
    for (const HistoryRecord& r : *records)
        ids_.push_back(r.id);
    // Every earlier page was full, or atEnd_ would be set, so first is a multiple of 256 and first
    // / 256 is the new page's number.
    Keep(first / kPageRows, std::move(*records));
    endInsertRows();
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ids_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    // Rows with no id show nothing in any role.
    if (IdAt(index.row()) == 0)
        return {};
    // Alignment depends only on the column, so it is answered without reading the record.
    if (role == Qt::TextAlignmentRole)
        return Cell(texts_, nullptr, Column(index.column()), role);
    if (role != Qt::DisplayRole)
        return {};
    return Cell(texts_, At(index.row()), Column(index.column()), role);
}

QVariant HistoryModel::Cell(const RecordTexts& texts, const HistoryRecord* r, Column column,
                            int role) {
    if (role == Qt::TextAlignmentRole)
        return column == Record || column == SerialNumber || column == Firmware
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    if (role != Qt::DisplayRole || !r)
        return {};
    switch (column) {
    case Record:
        return QString::number(r->id);
    case Time:
        return texts.Time(*r);
    case Operation:
        return texts.Operation(r->operation);
    case Type:
        return texts.Type(*r);
    case SerialNumber:
        return QString::number(r->serialNumber);
    case Firmware:
        return texts.Firmware(r->firmware);
    case Program:
        return RecordTexts::Program(*r);
    case File:
        return RecordTexts::File(*r);
    default:
        return {};
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The column names come from one string split on '|'; a section beyond them gets an empty name
    // from value().
    return LoadText(IDS_HISTORY_COLUMNS).split(QLatin1Char('|')).value(section);
}

} // namespace q720
