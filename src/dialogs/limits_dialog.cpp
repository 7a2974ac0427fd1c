/*
 * Builds the Limits page as four side-by-side group boxes, each with a status list, a mode list
 * and a high/low pair of edits, and maps them to the configuration through ConfigurationDialog's
 * field helpers. The edits are registered first with AddEdit and fetched back by ID with Control
 * while the groups are laid out, so their creation order and their screen order differ.
 * SetLayoutTabOrder then puts Tab in screen order, high before low. Load hands over to LoadFields,
 * and WriteBack writes the four controls of each limit.
 */
#include "dialogs/limits_dialog.h"

#include "dialogs/layout_tab_order.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace q720 {

namespace {

struct LimitControls {
    int group, status, mode, high, low, inner, statusLabel, modeLabel, highLabel, lowLabel;
    const char* title;
};

// One row per limit, in the order shown; the numbers are the control IDs each field is registered
// and named by.
constexpr LimitControls kLimits[] = {
    {593, 569, 573, 561, 565, 597, 585, 589, 577, 581,
     QT_TRANSLATE_NOOP("q720::LimitsDialog", "Limit 1")},
    {594, 570, 574, 562, 566, 598, 586, 590, 578, 582,
     QT_TRANSLATE_NOOP("q720::LimitsDialog", "Limit 2")},
    {595, 571, 575, 563, 567, 599, 587, 591, 579, 583, ""},
    {596, 572, 576, 564, 568, 600, 588, 592, 580, 584, ""},
};
constexpr int kShownLimits = 2;

} // namespace

LimitsDialog::LimitsDialog(IUserMessages& messages, QWidget* parent)
    : ConfigurationDialog(ConfigDialog::Limits, messages, parent) {
    setObjectName(QStringLiteral("dialog560"));
    setWindowTitle(tr("Configuration  < Limits >"));

    // Edits first, in the order their keystroke rules run: low before high, limit by limit.
    for (const LimitControls& c : kLimits) {
        AddEdit(c.low);
        AddEdit(c.high);
    }

    auto* row = new QHBoxLayout;
    for (int n = 0; n < 4; ++n) {
        const LimitControls& c = kLimits[n];
        auto* group = Named(new QGroupBox(tr(c.title), this), c.group);
        auto* status = AddList(c.status, {tr("On"), tr("Off")});
        auto* mode = AddList(c.mode, {tr("Normal"), tr("Inverse")});
        auto* statusLabel = Named(new QLabel(tr("Status"), group), c.statusLabel);
        auto* modeLabel = Named(new QLabel(tr("Mode"), group), c.modeLabel);
        statusLabel->setBuddy(status);
        modeLabel->setBuddy(mode);

        auto* inner = Named(new QGroupBox(tr("Limit"), group), c.inner);
        // These are not new edits: high and low are the ones registered by AddEdit above, looked
        // up by ID.
        auto* high = qobject_cast<QLineEdit*>(Control(c.high));
        auto* low = qobject_cast<QLineEdit*>(Control(c.low));
        auto* highLabel = Named(new QLabel(tr("High"), inner), c.highLabel);
        auto* lowLabel = Named(new QLabel(tr("Low"), inner), c.lowLabel);
        highLabel->setBuddy(high);
        lowLabel->setBuddy(low);
        auto* innerGrid = new QGridLayout(inner);
        innerGrid->addWidget(highLabel, 0, 0);
        innerGrid->addWidget(high, 0, 1);
        innerGrid->addWidget(lowLabel, 1, 0);
        innerGrid->addWidget(low, 1, 1);

        auto* grid = new QGridLayout(group);
        grid->addWidget(statusLabel, 0, 0);
        grid->addWidget(status, 0, 1);
        grid->addWidget(modeLabel, 1, 0);
        grid->addWidget(mode, 1, 1);
        // The inner box spans both columns under the status and mode rows; the stretch on the
        // empty row 3 keeps the rows at the top when the group grows taller.
        grid->addWidget(inner, 2, 0, 1, 2);
        grid->setRowStretch(3, 1);

        // Limits 3 and 4: only their outer frames show.
        if (n >= kShownLimits)
            for (QWidget* w : {static_cast<QWidget*>(status), static_cast<QWidget*>(mode),
                               static_cast<QWidget*>(statusLabel), static_cast<QWidget*>(modeLabel),
                               static_cast<QWidget*>(inner)})
                w->setVisible(false);
        // Stretch 3 for shown limits and 1 for hidden ones, so the two visible groups take most of
        // the row's width.
        row->addWidget(group, n < kShownLimits ? 3 : 1);
    }

    QDialogButtonBox* buttons = AddOkCancel();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    SetLayoutTabOrder(this);
    SetDialogSize(281, 195);
}

void LimitsDialog::Load(const CConfig& config) {
    LoadFields(config);
}

void LimitsDialog::WriteBack(CConfig& config) const {
    // Each limit writes low, high, mode and status, hidden limits included.
    for (const LimitControls& c : kLimits)
        for (int id : {c.low, c.high, c.mode, c.status})
            WriteField(config, id);
}

} // namespace q720
