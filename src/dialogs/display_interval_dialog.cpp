/*
 * Offers the six measure-cycle intervals in a drop-down list and maps list positions to
 * milliseconds and back through one table. The table's order is the list's order, so an index from
 * one is valid in the other. The constructor selects the entry that matches the given interval;
 * Interval reads the current position back through IntervalOfIndex.
 */
#include "dialogs/display_interval_dialog.h"

#include "dialogs/layout_tab_order.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <array>

namespace q720 {

namespace {
struct Choice {
    const char* text;
    int ms;
};
// The texts are marked for translation under the class's context, so tr(choice.text) in the
// constructor finds their translations.
constexpr std::array<Choice, 6> kChoices{{
    {QT_TRANSLATE_NOOP("q720::DisplayIntervalDialog", "10 seconds"), 10000},
    {QT_TRANSLATE_NOOP("q720::DisplayIntervalDialog", "5 seconds"), 5000},
    {QT_TRANSLATE_NOOP("q720::DisplayIntervalDialog", "2½ seconds (standard)"), 2500},
    {QT_TRANSLATE_NOOP("q720::DisplayIntervalDialog", "1 second"), 1000},
    {QT_TRANSLATE_NOOP("q720::DisplayIntervalDialog", "½ second"), 500},
    {QT_TRANSLATE_NOOP("q720::DisplayIntervalDialog", "¼ second"), 250},
}};
} // namespace

// Looks for an exact match: 2500 gives 2, while 3000 matches no entry and gives -1.
int DisplayIntervalDialog::IndexOfInterval(int intervalMs) {
    for (size_t i = 0; i < kChoices.size(); ++i)
        if (kChoices[i].ms == intervalMs)
            return static_cast<int>(i);
    return -1;
}

int DisplayIntervalDialog::IntervalOfIndex(int index) {
    // Index 4 gives 500; -1 or anything beyond 5 gives 0.
    return index >= 0 && index < static_cast<int>(kChoices.size()) ? kChoices[index].ms : 0;
}

DisplayIntervalDialog::DisplayIntervalDialog(int intervalMs, QWidget* parent)
    : QDialog(parent), list_(new QComboBox(this)) {
    setObjectName(QStringLiteral("displayIntervalDialog"));
    setWindowTitle(tr("Setting  < Display Interval >"));

    list_->setObjectName(QStringLiteral("intervalList"));
    for (const Choice& choice : kChoices)
        list_->addItem(tr(choice.text));
    // An unknown interval gives -1, which leaves the list without a selection.
    list_->setCurrentIndex(IndexOfInterval(intervalMs));

    auto* label = new QLabel(tr("Display Interval of Q720 measure data"), this);
    label->setBuddy(list_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    // The dialog keeps its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetLayoutTabOrder(this);
}

int DisplayIntervalDialog::Interval() const {
    return IntervalOfIndex(list_->currentIndex());
}

} // namespace q720
