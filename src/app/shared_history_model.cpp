/*
 * Presents a shared history as a table model whose rows arrive page by page. Show resets the model
 * and asks for page 0. Ask hands the reader a read of kPageRows records from the page's start
 * position; its reply calls Arrived, which either appends a new page as rows and records where the
 * next page starts, or refreshes a page read again. Keep holds a bounded number of pages and drops
 * the least recently used one, and data asks again for a page that was dropped. A generation count
 * makes Arrived ignore replies to an earlier Show.
 */
#include "app/shared_history_model.h"

#include "app/history_model.h"
#include "model/string_table.h"

#include <algorithm>

namespace q720 {

namespace {

// Rows read at a time, and the pages of them kept: a few screens either side of the rows shown.
constexpr int kPageRows = 256;
// With 256 rows a page, at most 8 pages, that is 2048 records, are held at once.
constexpr size_t kKeptPages = 8;

} // namespace

void SharedHistoryModel::Show(std::optional<int32_t> serialNumber) {
    beginResetModel();
    serialNumber_ = serialNumber;
    // Replies still on their way for the previous filter now carry an old generation and are
    // ignored.
    ++generation_;
    // The first page starts at a default Position; the starts of later pages are added as their
    // predecessors arrive.
    starts_.assign(1, SharedHistory::Position{});
    rows_ = 0;
    atEnd_ = false;
    asked_.clear();
    pages_.clear();
    endResetModel();
    Ask(0);
}

void SharedHistoryModel::Ask(int page) const {
    // A page already asked for is not asked again until Arrived erases it, which lets a dropped
    // page be read again later.
    if (!asked_.insert(page).second)
        return;
    // data() and fetchMore reach Ask through const paths; the reply then changes the model through
    // this non-const pointer.
    auto* self = const_cast<SharedHistoryModel*>(this);
    reader_.Ask(
        [self, generation = generation_, page, serial = serialNumber_,
         start = starts_[size_t(page)]](SharedHistory& store) -> SharedHistoryReader::Reply {
            // Page moves `next` to where the following page starts, and Arrived records that
            // position.
            SharedHistory::Position next = start;
            auto records = store.Page(serial, next, kPageRows);
            return [self, generation, page, records = std::move(records), next,
                    error = store.Error()]() mutable {
                self->Arrived(generation, page, std::move(records), next, error);
            };
        });
}

void SharedHistoryModel::Arrived(uint64_t generation, int page,
                                 std::optional<std::vector<HistoryRecord>> records,
                                 const SharedHistory::Position& next, const QString& error) {
    if (generation != generation_)
        return;
    asked_.erase(page);
    // A read without records ends fetching and passes the store's error to the failed callback.
    if (!records) {
        atEnd_ = true;
        if (failed)
            failed(error);
        return;
    }
    const int first = page * kPageRows;
    // For example, page 1 arriving with rows_ at 300 has first 256, which is below 300, so it is a
    // re-read and only rows 256 to 299 are reported changed.
    if (first < rows_) {
        // A page scrolled back to: read again from where it starts, as records are only added
        // after it.
        Keep(page, std::move(*records));
        emit dataChanged(index(first, 0), index(std::min(rows_, first + kPageRows) - 1, Count - 1));
        return;
    }
    // A short page is the last one: with 100 of 256 records, no further start is pushed and
    // canFetchMore turns false.
    atEnd_ = records->size() < size_t(kPageRows);
    if (!atEnd_)
        starts_.push_back(next);
    const int count = int(records->size());
    if (count > 0) {
        beginInsertRows({}, rows_, rows_ + count - 1);
        Keep(page, std::move(*records));
        rows_ += count;
        endInsertRows();
    }
    // The shown callback fires only when page 0 arrives as new rows; a re-read returns earlier
    // without it.
    if (page == 0 && shown)
        shown();
}

void SharedHistoryModel::Keep(int page, std::vector<HistoryRecord> records) const {
    // Each store or display use stamps the page with a rising counter; above eight pages, the one
    // with the smallest stamp is erased.
    pages_[page] = {std::move(records), ++uses_};
    if (pages_.size() <= kKeptPages)
        return;
    pages_.erase(std::min_element(pages_.begin(), pages_.end(), [](const auto& a, const auto& b) {
        return a.second.used < b.second.used;
    }));
}

const HistoryRecord* SharedHistoryModel::RecordAt(int row) const {
    if (row < 0 || row >= rows_)
        return nullptr;
    const auto kept = pages_.find(row / kPageRows);
    if (kept == pages_.end())
        return nullptr;
    const std::vector<HistoryRecord>& records = kept->second.records;
    const size_t at = size_t(row % kPageRows);
    // The row can lie beyond a re-read page that came back shorter, and then there is no record.
    return at < records.size() ? &records[at] : nullptr;
}

bool SharedHistoryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_;
}

void SharedHistoryModel::fetchMore(const QModelIndex& parent) {
    // Once: the next page may be on its way already.
    if (canFetchMore(parent))
        Ask(int(starts_.size()) - 1);
}

int SharedHistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int SharedHistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant SharedHistoryModel::data(const QModelIndex& index, int role) const {
    if (index.row() < 0 || index.row() >= rows_)
        return {};
    const int column = index.column();
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return {};
    const HistoryRecord* r = nullptr;
    if (role == Qt::DisplayRole) {
        const auto kept = pages_.find(index.row() / kPageRows);
        if (kept == pages_.end()) {
            // A row whose page was dropped shows blank and triggers a re-read, whose dataChanged
            // fills the row in.
            Ask(index.row() / kPageRows);
            return {};
        }
        kept->second.used = ++uses_;
        r = RecordAt(index.row());
        if (!r)
            return {};
        if (column == Pc)
            return RecordTexts::Pc(*r);
        if (column == User)
            return RecordTexts::User(*r);
    }
    // The columns both histories show.
    const HistoryModel::Column common = column < Pc      ? HistoryModel::Column(column)
                                        : column == File ? HistoryModel::File
                                                         : HistoryModel::Count;
    return HistoryModel::Cell(texts_, r, common, role);
}

QVariant SharedHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The maker column names are inserted at Pc, so the header follows the Column order: the
    // shared columns, then PC and user, then the file.
    QStringList names = LoadText(IDS_HISTORY_COLUMNS).split(QLatin1Char('|'));
    const QStringList makers = LoadText(IDS_HISTORY_MADE_BY_COLUMNS).split(QLatin1Char('|'));
    for (int i = 0; i < makers.size(); ++i)
        names.insert(Pc + i, makers[i]);
    return names.value(section);
}

} // namespace q720
