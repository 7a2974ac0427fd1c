#pragma once

#include "app/shared_history_reader.h"
#include "history/record_texts.h"
#include "history/shared_history.h"

#include <QAbstractTableModel>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace q720 {

// The records of a team's shared history as rows, newest first, each with the PC and user that
// made it. Pages come from the server through the reader as they are scrolled to, one serial
// number's when filtered (by the server); until a page is there its rows are blank. Of the pages
// read only where each starts stays, and the records of the last few used: a history of any
// length costs the window a few pages. A reply asked for before the last Show is dropped, so a
// new filter never shows the old one's rows.
class SharedHistoryModel : public QAbstractTableModel {
public:
    enum Column {
        Record,
        Time,
        Operation,
        Type,
        SerialNumber,
        Firmware,
        Program,
        Pc,
        User,
        File,
        Count
    };

    explicit SharedHistoryModel(SharedHistoryReader& reader) : reader_(reader) {}

    // Starts showing the records, one serial number's when given; the rows follow as the server
    // answers.
    void Show(std::optional<int32_t> serialNumber);
    // The record in `row` when its page is there; null otherwise.
    const HistoryRecord* RecordAt(int row) const;
    // The current Show's first page is there (it may hold no rows).
    std::function<void()> shown;
    // A page could not be read: the server's words.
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
    void Ask(int page) const;
    void Arrived(uint64_t generation, int page, std::optional<std::vector<HistoryRecord>> records,
                 const SharedHistory::Position& next, const QString& error);
    void Keep(int page, std::vector<HistoryRecord> records) const;

    SharedHistoryReader& reader_;
    std::optional<int32_t> serialNumber_;
    uint64_t generation_ = 0;
    // Where each page read starts, and where the next one does.
    std::vector<SharedHistory::Position> starts_;
    int rows_ = 0;
    bool atEnd_ = true;
    mutable std::set<int> asked_;
    mutable std::map<int, Page> pages_;
    mutable uint64_t uses_ = 0;
    RecordTexts texts_;
};

} // namespace q720
