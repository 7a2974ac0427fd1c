#pragma once

#include "entry/parameter_diff.h"

#include <QDialog>
#include <vector>

class QLabel;
class QTreeWidget;

namespace q720 {

// A window beside the main window that lists what the last Read Parameters changed in the
// document: each parameter with its value before the read and the value read.
class DifferencesDialog : public QDialog {
    Q_OBJECT
public:
    explicit DifferencesDialog(QWidget* parent = nullptr);

    // `source` says which read: the file and the time.
    void SetDifferences(const std::vector<ParameterDifference>& differences, const QString& source);

    QTreeWidget* List() const { return list_; }
    QString Heading() const;

private:
    QLabel* heading_ = nullptr;
    QTreeWidget* list_ = nullptr;
};

} // namespace q720
