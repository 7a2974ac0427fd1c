#pragma once

#include <QDialog>

class QComboBox;

namespace q720 {

// Chooses the period of the measure cycle from six fixed intervals.
class DisplayIntervalDialog : public QDialog {
    Q_OBJECT
public:
    // An interval that is not one of the six opens the dialog without a selection.
    DisplayIntervalDialog(int intervalMs, QWidget* parent = nullptr);

    // The chosen interval in milliseconds; 0 when nothing is selected.
    int Interval() const;
    QComboBox& List() const { return *list_; }

    static int IndexOfInterval(int intervalMs);
    static int IntervalOfIndex(int index);

private:
    QComboBox* list_;
};

} // namespace q720
