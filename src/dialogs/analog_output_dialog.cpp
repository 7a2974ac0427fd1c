/*
 * Lays out the analog-output settings on ConfigurationDialog, which binds each control id to a
 * config field. AddEdit and AddList register the controls, Load fills them from a CConfig, and
 * WriteBack stores their four values back into one. The base class runs the keystroke rules as the
 * user types and the range rules when OK is pressed.
 */
#include "dialogs/analog_output_dialog.h"

#include "dialogs/layout_tab_order.h"
#include "model/string_table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace q720 {

namespace {
// Control ids. ControlField looks each one up in the field table and asserts that it belongs to
// the analog-output dialog.
constexpr int kZero = 547;
constexpr int kFull = 549;
constexpr int kRange = 551;
constexpr int kTimeConstant = 511;
// The 5 mA ranges (codes 4 and 5) come only from the instrument or a file.
constexpr int kOfferedRanges = 4;
} // namespace

AnalogOutputDialog::AnalogOutputDialog(IUserMessages& messages, QWidget* parent)
    : ConfigurationDialog(ConfigDialog::AnalogOutput, messages, parent) {
    setObjectName(QStringLiteral("dialog544"));
    setWindowTitle(LoadText(IDS_ANALOG_OUTPUT_TITLE));

    // Edits first, in the order their keystroke rules run.
    QLineEdit* zero = AddEdit(kZero);
    QLineEdit* full = AddEdit(kFull);
    QLineEdit* timeConstant = AddEdit(kTimeConstant);
    // AddList adds one item per code, counting from 0, so an item's index is its code.
    QComboBox* range = AddList(kRange);
    // A stored 4 or 5 then has no item: it shows no selection and is kept.
    while (range->count() > kOfferedRanges)
        range->removeItem(range->count() - 1);

    auto* measuringGroup = Named(new QGroupBox(tr("Measuring Range"), this), 545);
    auto* zeroLabel = Named(new QLabel(tr("Zero Value"), measuringGroup), 546);
    zeroLabel->setBuddy(zero);
    auto* fullLabel = Named(new QLabel(tr("Full Value"), measuringGroup), 548);
    fullLabel->setBuddy(full);
    auto* measuringGrid = new QGridLayout(measuringGroup);
    measuringGrid->addWidget(zeroLabel, 0, 0);
    measuringGrid->addWidget(zero, 0, 1);
    measuringGrid->addWidget(fullLabel, 1, 0);
    measuringGrid->addWidget(full, 1, 1);
    measuringGrid->setColumnStretch(1, 1);

    auto* outputGroup = Named(new QGroupBox(tr("Output"), this), 550);
    auto* rangeLabel = new QLabel(tr("Range"), outputGroup);
    rangeLabel->setBuddy(range);
    auto* timeLabel = new QLabel(tr("Time Constant"), outputGroup);
    timeLabel->setBuddy(timeConstant);
    auto* outputGrid = new QGridLayout(outputGroup);
    outputGrid->addWidget(rangeLabel, 0, 0);
    // The range list spans both value columns, and the time constant shares its row with the unit
    // label.
    outputGrid->addWidget(range, 0, 1, 1, 2);
    outputGrid->addWidget(timeLabel, 1, 0);
    outputGrid->addWidget(timeConstant, 1, 1);
    outputGrid->addWidget(new QLabel(tr("s"), outputGroup), 1, 2);
    outputGrid->setColumnStretch(1, 1);

    QDialogButtonBox* buttons = AddOkCancel();

    auto* top = new QHBoxLayout;
    top->addWidget(measuringGroup, 1);
    top->addWidget(outputGroup, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch(1);
    layout->addWidget(buttons);
    SetLayoutTabOrder(this);
    // 250 by 85 dialog units, grown if the layout needs more.
    SetDialogSize(250, 85);
}

void AnalogOutputDialog::Load(const CConfig& config) {
    LoadFields(config);
}

void AnalogOutputDialog::WriteBack(CConfig& config) const {
    // A range list that shows no item still writes back its stored code, because Pull leaves its
    // position alone.
    for (int id : {kZero, kFull, kRange, kTimeConstant})
        WriteField(config, id);
}

} // namespace q720
