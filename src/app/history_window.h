#pragma once

#include "app/history_model.h"
#include "history/history_store.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace q720 {

// File > History: the commissioning history, filtered by serial number as it is typed (by the
// database). Open (or a double click) ends it with the chosen record, which the caller opens as
// a new document.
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
