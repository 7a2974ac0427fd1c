#pragma once

#include "history/history_store.h"
#include "history/record_texts.h"

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace q720 {

// The records of the commissioning history as rows, newest first, read from the database as
// they are scrolled to: a page when shown, the next one whenever the view reaches the end of
// what it has. Of the rows read only their ids stay; the records of the last few pages used
// are kept, and others read again by id when scrolled back to. A history of any length costs
// the window a few pages, and one serial number's records come from the database's index.
class HistoryModel : public QAbstractTableModel {
public:
    enum Column { Record, Time, Operation, Type, SerialNumber, Firmware, Program, File, Count };

    // Shows the records of `store`, one serial number's when given, from the newest on. False,
    // with no rows and the store's Error() set, when they cannot be read.
    bool Show(HistoryStore& store, std::optional<int32_t> serialNumber);
    // The id of the record in `row`; 0 when there is none.
    int64_t IdAt(int row) const;
    // What `column` shows of `record` in `role` (display text or alignment); the shared
    // history's rows show the same.
    static QVariant Cell(const RecordTexts& texts, const HistoryRecord* record, Column column,
                         int role);
    // Told the store's Error() when rows met later cannot be read.
    std::function<void(const QString& error)> failed;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Page {
        std::vector<HistoryRecord> records;
        uint64_t used = 0;
    };
    std::optional<std::vector<HistoryRecord>> Read(int64_t olderThan) const;
    const HistoryRecord* At(int row) const;
    void Keep(int page, std::vector<HistoryRecord> records) const;

    HistoryStore* store_ = nullptr;
    std::optional<int32_t> serialNumber_;
    std::vector<int64_t> ids_;
    bool atEnd_ = true;
    mutable std::map<int, Page> pages_;
    mutable uint64_t uses_ = 0;
    mutable bool failedOnce_ = false;
    RecordTexts texts_;
};

} // namespace q720
