#pragma once

#include "history/history_store.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace q720 {

// The records of the commissioning history as rows, newest first.
class HistoryModel : public QAbstractTableModel {
public:
    enum Column { Record, Time, Operation, Type, SerialNumber, Firmware, Program, File, Count };

    void SetRecords(std::vector<HistoryRecord> records);
    const HistoryRecord* At(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<HistoryRecord> records_;
};

// File > History: the commissioning history, filtered by serial number as it is typed. Open (or
// a double click) ends it with the chosen record, which the caller opens as a new document.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit HistoryWindow(HistoryStore& store, QWidget* parent = nullptr);

    // The record chosen with Open; 0 when none was.
    int64_t ChosenRecord() const { return chosen_; }

    QLineEdit& Filter() const { return *filter_; }
    QTreeView& Rows() const { return *rows_; }
    QPushButton& OpenButton() const { return *open_; }
    // The count of records shown, or why none could be read.
    QLabel& Status() const { return *status_; }

private:
    void Refill();
    void OpenSelected();
    void UpdateOpenButton();

    HistoryStore& store_;
    HistoryModel model_;
    QLineEdit* filter_ = nullptr;
    QTreeView* rows_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* open_ = nullptr;
    int64_t chosen_ = 0;
};

} // namespace q720
