#pragma once

#include "app/history_model.h"
#include "app/shared_history_model.h"
#include "app/shared_history_reader.h"
#include "history/history_store.h"
#include "history/shared_target.h"

#include <QDialog>
#include <memory>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace q720 {

// File > History: the commissioning history, filtered by serial number as it is typed (by the
// database). Open (or a double click) ends it with the chosen record, which the caller opens as
// a new document.
//
// With a team's shared history it shows this PC's records at once and asks the shared history
// on a thread of its own; once the server answers, it shows the shared records instead, each
// with the PC and user that made it. A server that does not answer, or goes away, is a line in
// the status; the local records stay shown. A shared record is loaded (off the window's
// thread) before Open ends the window.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    // `addressError`: why the shared history's address cannot be used, told in the status.
    explicit HistoryWindow(HistoryStore& store, QWidget* parent = nullptr,
                           std::optional<SharedTarget> shared = std::nullopt,
                           const QString& addressError = {});
    ~HistoryWindow() override;

    // The local record chosen with Open; 0 when none was, or a shared one was.
    int64_t ChosenRecord() const { return chosen_; }
    // The shared record chosen with Open, with its parameters; nullopt when it could not be
    // read (SharedError() says why) or none was chosen.
    const std::optional<HistoryRecord>& ChosenShared() const { return chosenShared_; }
    bool SharedChosen() const { return sharedChosen_; }
    const QString& SharedError() const { return chosenError_; }
    // Whether the rows are the shared history's.
    bool ShowsShared() const;

    QLineEdit& Filter() const { return *filter_; }
    QTreeView& Rows() const { return *rows_; }
    QPushButton& OpenButton() const { return *open_; }
    // The count of records shown, or why none could be read.
    QLabel& Status() const { return *status_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refill();
    void OpenSelected();
    void UpdateOpenButton();
    void SetModel(QAbstractItemModel* model);
    std::optional<int32_t> SerialFilter() const;
    void Opened(bool ok, const QString& error);
    void AskCount();
    // The local rows, the status telling the shared history's state: `stateText` with the
    // record count and the server's address, or `error`.
    void ShowLocal(int stateText, const QString& error = {});
    QString LocalCountText(std::optional<int64_t> count) const;
    QString WaitingText();

    HistoryStore& store_;
    HistoryModel model_;
    // With a shared history: the reader, then the model it feeds; null without one.
    std::unique_ptr<SharedHistoryReader> reader_;
    std::unique_ptr<SharedHistoryModel> shared_;
    bool sharedOpen_ = false;
    bool answered_ = false;
    bool loading_ = false;
    int sharedState_ = 0; // the status's text for the shared history; 0 without one
    QString sharedError_;
    uint64_t counts_ = 0; // the count asked last; older ones are dropped
    std::optional<HistoryRecord> chosenShared_;
    bool sharedChosen_ = false;
    QString chosenError_;
    QLineEdit* filter_ = nullptr;
    QTreeView* rows_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* open_ = nullptr;
    int64_t chosen_ = 0;
};

} // namespace q720
