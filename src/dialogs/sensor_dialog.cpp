/*
 * Edits the sensor settings: two radio groups for sensor type and sensor input, plus the edits for
 * the current monitoring window. Picking the digital input forces the type to active.
 * ApplyEnabling then disables the type buttons and enables the monitoring controls. Load only
 * fills the fields and applies the enabling. WriteBack writes each radio group through its first
 * id and writes the two edits.
 */
#include "dialogs/sensor_dialog.h"

#include "dialogs/layout_tab_order.h"
#include "model/string_table.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace q720 {

namespace {
// A radio group is addressed by the id of its first button: Position(kPassive) gives the type and
// Position(kAnalog) gives the input.
constexpr int kPassive = 279;
constexpr int kActive = 280;
constexpr int kAnalog = 281;
constexpr int kDigital = 282;
constexpr int kCurrentMin = 538;
constexpr int kCurrentMax = 541;
// Type group: 0 is passive, 1 is active. Input group: 0 is analog, 1 is digital.
constexpr int kActivePosition = 1;
constexpr int kAnalogPosition = 0;
constexpr int kDigitalPosition = 1;
} // namespace

SensorDialog::SensorDialog(IUserMessages& messages, QWidget* parent)
    : ConfigurationDialog(ConfigDialog::Sensor, messages, parent) {
    setObjectName(QStringLiteral("dialog528"));
    setWindowTitle(LoadText(IDS_SENSOR_TITLE));

    // Edits first, in the order their keystroke rules run.
    QLineEdit* minimum = AddEdit(kCurrentMin);
    QLineEdit* maximum = AddEdit(kCurrentMax);
    // The returned buttons are indexed by position within the group.
    const auto type = AddRadioGroup(kPassive, kActive);
    const auto input = AddRadioGroup(kAnalog, kDigital);
    type[0]->setText(tr("Sensor passive"));
    type[1]->setText(tr("Sensor active"));
    input[0]->setText(tr("Analog (Sign.)"));
    input[1]->setText(tr("Digital (IQ)"));

    for (QRadioButton* button : type)
        connect(button, &QRadioButton::clicked, this, &SensorDialog::ApplyEnabling);
    for (QRadioButton* button : input)
        connect(button, &QRadioButton::clicked, this, [this] {
            // For example, clicking Digital makes Position(kAnalog) equal 1. The type is then set
            // to 1 (active), and ApplyEnabling disables both type buttons.
            if (Position(kAnalog) == kDigitalPosition)
                SetPosition(kPassive, kActivePosition);
            ApplyEnabling();
            Push();
        });

    auto* typeGroup = new QGroupBox(tr("Sensor Type"), this);
    auto* typeColumn = new QVBoxLayout(typeGroup);
    // Active on top: the passive button, position 0, sits below it.
    typeColumn->addWidget(type[1]);
    typeColumn->addWidget(type[0]);

    auto* inputGroup = new QGroupBox(tr("Sensor Input"), this);
    auto* inputColumn = new QVBoxLayout(inputGroup);
    inputColumn->addWidget(input[0]);
    inputColumn->addWidget(input[1]);

    auto* currentGroup = Named(new QGroupBox(tr("Sensor Current Monitoring"), this), 536);
    auto* minLabel = Named(new QLabel(tr("Current Minimum"), currentGroup), 537);
    minLabel->setBuddy(minimum);
    auto* maxLabel = Named(new QLabel(tr("Current Maximum"), currentGroup), 540);
    maxLabel->setBuddy(maximum);
    auto* currentGrid = new QGridLayout(currentGroup);
    currentGrid->addWidget(minLabel, 0, 0);
    currentGrid->addWidget(minimum, 0, 1);
    currentGrid->addWidget(Named(new QLabel(tr("mA"), currentGroup), 539), 0, 2);
    currentGrid->addWidget(maxLabel, 1, 0);
    currentGrid->addWidget(maximum, 1, 1);
    currentGrid->addWidget(Named(new QLabel(tr("mA"), currentGroup), 542), 1, 2);
    currentGrid->setColumnStretch(1, 1);

    QDialogButtonBox* buttons = AddOkCancel();

    auto* left = new QVBoxLayout;
    left->addWidget(typeGroup);
    left->addWidget(inputGroup);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    // The monitoring group takes 3 of 5 width parts and keeps to the top.
    top->addWidget(currentGroup, 3, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch(1);
    layout->addWidget(buttons);
    SetLayoutTabOrder(this);
    SetDialogSize(247, 151);
}

void SensorDialog::Load(const CConfig& config) {
    LoadFields(config);
    ApplyEnabling();
}

void SensorDialog::ApplyEnabling() {
    const bool active = Position(kPassive) == kActivePosition;
    // Ids 537 to 542 are the label, edit and unit of the minimum row (537 to 539) and of the
    // maximum row (540 to 542).
    for (int id = 537; id <= 542; ++id)
        Control(id)->setEnabled(active);
    const bool analog = Position(kAnalog) == kAnalogPosition;
    // With a digital input the type buttons are disabled, so the user cannot move the type off
    // active.
    Control(kPassive)->setEnabled(analog);
    Control(kActive)->setEnabled(analog);
}

void SensorDialog::WriteBack(CConfig& config) const {
    // The radio groups are written through their first ids.
    for (int id : {kPassive, kAnalog, kCurrentMin, kCurrentMax})
        WriteField(config, id);
}

} // namespace q720
