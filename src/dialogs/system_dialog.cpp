/*
 * Builds the System configuration dialog: it creates the five value controls under their control
 * ids, arranges them in four groups above an OK/Cancel row, and derives the tab order from that
 * layout. Load fills the controls from a configuration through the base class, and WriteBack
 * writes the same five ids back. The constructor passes ConfigDialog::System to the base class,
 * which is also the key under which the System rules are listed in dialog_rules.cpp.
 */
#include "dialogs/system_dialog.h"

#include "dialogs/layout_tab_order.h"
#include "model/string_table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace q720 {

namespace {
// Control ids of the five value controls. The constructor creates its controls under these ids and
// WriteBack writes through the same ids, so the two must agree.
constexpr int kMachineFactor = 514;
constexpr int kFixTime = 517;
constexpr int kDisplay = 520;
constexpr int kMinDisplayed = 522;
constexpr int kAlarm = 526;

QGroupBox* Group(QWidget* parent, const QString& title) {
    return new QGroupBox(title, parent);
}
} // namespace

SystemDialog::SystemDialog(IUserMessages& messages, QWidget* parent)
    : ConfigurationDialog(ConfigDialog::System, messages, parent) {
    setObjectName(QStringLiteral("dialog512"));
    setWindowTitle(LoadText(IDS_SYSTEM_TITLE));

    // Edits first, in the order their keystroke rules run.
    QLineEdit* machineFactor = AddEdit(kMachineFactor);
    QLineEdit* minDisplayed = AddEdit(kMinDisplayed);
    QComboBox* fixTime = AddList(kFixTime);
    QComboBox* display = AddList(kDisplay);
    QComboBox* alarm = AddList(kAlarm);
    // The display selection is shown only, so a stored selection passes through unchanged.
    display->setEnabled(false);

    auto* machineGroup = Named(Group(this, tr("Machine Factor")), 513);
    auto* calculate = Named(new QPushButton(tr("Calculate..."), machineGroup), 515);
    // With auto-default off, the button does not become the default when it takes focus, so Enter
    // still goes to the dialog's default button.
    calculate->setEnabled(false);
    calculate->setAutoDefault(false);
    auto* machineRow = new QHBoxLayout(machineGroup);
    machineRow->addWidget(machineFactor, 1);
    machineRow->addWidget(calculate);

    auto* fixGroup = Named(Group(this, tr("Fix Time")), 516);
    auto* fixRow = new QHBoxLayout(fixGroup);
    fixRow->addWidget(fixTime);

    auto* displayGroup = Named(Group(this, tr("Q720 Display")), 518);
    auto* displayLabel = Named(new QLabel(tr("Display while normal operation"), displayGroup), 519);
    // The label is greyed like the display list it names, which is disabled above.
    displayLabel->setEnabled(false);
    displayLabel->setBuddy(display);
    auto* minLabel = Named(new QLabel(tr("Minimal displayed Actual Value"), displayGroup), 521);
    minLabel->setBuddy(minDisplayed);
    auto* displayGrid = new QGridLayout(displayGroup);
    displayGrid->addWidget(displayLabel, 0, 0);
    displayGrid->addWidget(display, 0, 1);
    displayGrid->addWidget(minLabel, 1, 0);
    displayGrid->addWidget(minDisplayed, 1, 1);
    // Extra width goes to the value column, not to the labels.
    displayGrid->setColumnStretch(1, 1);

    auto* alarmGroup = Named(Group(this, tr("Alarm Definition ")), 524);
    auto* alarmLabel = Named(new QLabel(tr("Global Alarm"), alarmGroup), 525);
    alarmLabel->setBuddy(alarm);
    auto* alarmRow = new QHBoxLayout(alarmGroup);
    alarmRow->addWidget(alarmLabel);
    alarmRow->addWidget(alarm, 1);

    QDialogButtonBox* buttons = AddOkCancel();

    auto* top = new QHBoxLayout;
    // The stretch factors 3 and 2 give the machine factor group three fifths of the row's spare
    // width and the fix time group two fifths.
    top->addWidget(machineGroup, 3);
    top->addWidget(fixGroup, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(displayGroup);
    layout->addWidget(alarmGroup);
    // The stretch takes any extra height, so the groups stay at the top and the buttons stay at
    // the bottom.
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Runs after every widget has been placed in the finished layout.
    SetLayoutTabOrder(this);
    SetDialogSize(230, 170);
}

// The whole fill is done by the base class's LoadFields.
void SystemDialog::Load(const CConfig& config) {
    LoadFields(config);
}

void SystemDialog::WriteBack(CConfig& config) const {
    // Uses the same field order as the System rules list (machine factor, fix time, display,
    // minimal displayed, alarm). The disabled display list is included.
    for (int id : {kMachineFactor, kFixTime, kDisplay, kMinDisplayed, kAlarm})
        WriteField(config, id);
}

} // namespace q720
