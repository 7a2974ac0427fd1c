#pragma once

#include "entry/parameter_diff.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace q720 {

// A window beside the main window that lists what the last Read Parameters changed in the
// document: each parameter with its value before the read and the value read. Rows can be
// checked (Space toggles the current one) and their values taken back; a row taken back stays,
// marked so, and cannot be checked again.
class DifferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit DifferencesDialog(QWidget* parent = nullptr);

    // `source` says which read: the file and the time. No row is taken back or checked.
    void SetDifferences(const std::vector<ParameterDifference>& differences, const QString& source);
    // Marks the rows whose values were taken back (one flag a row).
    void ShowTakenBack(const std::vector<bool>& takenBack);
    // The checked rows, first to last.
    std::vector<int> CheckedRows() const;

    // Take Back was pressed with these rows checked; the owner takes them back or says why not,
    // then calls ShowTakenBack.
    std::function<void(const std::vector<int>& rows)> takeBack;

    QTreeWidget* List() const { return list_; }
    QPushButton* TakeBackButton() const { return takeBackButton_; }
    QString Heading() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateTakeBackButton();

    QLabel* heading_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* takeBackButton_ = nullptr;
};

} // namespace q720
