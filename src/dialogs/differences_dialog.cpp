/*
 * Lists the parameters a read changed, in four columns, and lets the user check rows to take back.
 * SetDifferences fills the rows and sizes the window. ShowTakenBack sets each row's check box,
 * icon and status text from one flag per row. Take Back hands CheckedRows to the takeBack
 * callback, whose owner then calls ShowTakenBack. UpdateTakeBackButton runs on each item change
 * and after each ShowTakenBack, so the button is enabled only while a checkable row is checked.
 */
#include "dialogs/differences_dialog.h"

#include "dialogs/readable_check_delegate.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace q720 {

namespace {
// Column indices; InDocument gets its text only from ShowTakenBack.
enum Column { Parameter, Before, Read, InDocument };
} // namespace

DifferencesDialog::DifferencesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Differences"));
    heading_ = new QLabel(this);
    heading_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setItemDelegate(new ReadableCheckDelegate(list_));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({tr("Parameter"), tr("Before the read"), tr("Read from the instrument"),
                            tr("In the document")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->setAccessibleName(tr("Differences"));
    list_->setAccessibleDescription(
        tr("Space checks the current parameter; Take Back puts the checked ones back to their "
           "values before the read."));
    // Space checks the row wherever its current cell is, not only in the check box's column.
    list_->installEventFilter(this);
    // A check toggled by mouse or by Space emits itemChanged, which keeps the button's enabled
    // state current.
    connect(list_, &QTreeWidget::itemChanged, this, &DifferencesDialog::UpdateTakeBackButton);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    takeBackButton_ = buttons->addButton(tr("&Take Back"), QDialogButtonBox::ActionRole);
    takeBackButton_->setAccessibleName(tr("Take Back"));
    takeBackButton_->setAccessibleDescription(
        tr("Puts the checked parameters back to their values before the read, in the document "
           "only."));
    takeBackButton_->setEnabled(false);
    // Nothing is sent when no row is checked or no callback is set.
    connect(takeBackButton_, &QPushButton::clicked, this, [this] {
        const std::vector<int> rows = CheckedRows();
        if (!rows.empty() && takeBack)
            takeBack(rows);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
}

void DifferencesDialog::SetDifferences(const std::vector<ParameterDifference>& differences,
                                       const QString& source) {
    const QString count =
        differences.size() == 1 ? tr("1 parameter") : tr("%1 parameters").arg(differences.size());
    heading_->setText(tr("Read Parameters (%1) changed %2 of the document:").arg(source, count));
    list_->clear();
    for (const ParameterDifference& d : differences)
        list_->addTopLevelItem(new QTreeWidgetItem({d.label, d.before, d.after}));
    // All-false flags give every new row an unchecked box and the status "Value read".
    ShowTakenBack(std::vector<bool>(differences.size(), false));
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0), Parameter, QItemSelectionModel::NoUpdate);
    // The whole list without scrolling, up to a height every screen has.
    const int rows = list_->sizeHintForRow(0) * (int(differences.size()) + 2);
    // Every column whole, with room to spare beside the last one.
    int columns = 2 * list_->frameWidth() + 24;
    for (int column = 0; column < list_->columnCount(); ++column) {
        list_->resizeColumnToContents(column);
        columns += list_->columnWidth(column);
    }
    // The width never shrinks below the current one or below 560. With 240 pixels of rows and a
    // 30-pixel heading, the height is 240 + 30 + 90 = 360, kept within 240 to 600.
    resize(std::max(width(), std::max({560, columns, sizeHint().width()})),
           std::clamp(rows + heading_->sizeHint().height() + 90, 240, 600));
}

void DifferencesDialog::ShowTakenBack(const std::vector<bool>& takenBack) {
    // Blocks itemChanged while flags and check states change, so UpdateTakeBackButton runs once,
    // at the end.
    const QSignalBlocker quiet(list_);
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list_->topLevelItem(row);
        // Rows beyond the end of the flags count as not taken back.
        if (size_t(row) < takenBack.size() && takenBack[size_t(row)]) {
            // Its value is the one before the read now: nothing left to check.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // Without check-state data the row draws no check box.
            item->setData(Parameter, Qt::CheckStateRole, QVariant());
            // In the check box's place, so the labels stay in line.
            item->setIcon(Parameter, style()->standardIcon(QStyle::SP_ArrowBack, nullptr, list_));
            item->setText(InDocument, tr("Taken back"));
        } else {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setIcon(Parameter, QIcon());
            // A check already there keeps its state; a row without one, new or previously taken
            // back, gets an unchecked box.
            if (!item->data(Parameter, Qt::CheckStateRole).isValid())
                item->setCheckState(Parameter, Qt::Unchecked);
            item->setText(InDocument, tr("Value read"));
        }
    }
    list_->viewport()->update();
    UpdateTakeBackButton();
}

std::vector<int> DifferencesDialog::CheckedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list_->topLevelItem(row);
        // Both tests are needed: a taken-back row has lost its check box and its flag, and is
        // never counted.
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(Parameter) == Qt::Checked)
            rows.push_back(row);
    }
    return rows;
}

QString DifferencesDialog::Heading() const {
    return heading_->text();
}

bool DifferencesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space with a modifier goes on to the list's own handling.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            QTreeWidgetItem* item = list_->currentItem();
            if (item && (item->flags() & Qt::ItemIsUserCheckable))
                item->setCheckState(Parameter, item->checkState(Parameter) == Qt::Checked
                                                   ? Qt::Unchecked
                                                   : Qt::Checked);
            // Space is consumed even when there is no current row or the row cannot be checked, so
            // the list's own Space handling never runs.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DifferencesDialog::UpdateTakeBackButton() {
    const bool enable = !CheckedRows().empty();
    // The button goes grey once its rows are taken back: the keyboard goes back to the list.
    if (!enable && takeBackButton_->hasFocus())
        list_->setFocus();
    // Enabled only while at least one checkable row is checked.
    takeBackButton_->setEnabled(enable);
}

} // namespace q720
