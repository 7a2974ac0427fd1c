/*
 * Edits the relay control settings. Every control is created through ConfigurationDialog by id and
 * then placed in a switching box and two control groups. Load fills all fields and then overwrites
 * the two visible relay lists with positions mapped from their stored codes. WriteBack maps those
 * two positions back to codes and writes every other field directly. The hidden relay 3 and 4
 * lists carry the full item list, so their positions equal the codes.
 */
#include "dialogs/relay_control_dialog.h"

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
// These ids go to AddEdit and AddList, and later to Position, SetPosition and WriteField.
constexpr int kActuator = 611;
constexpr int kDelay = 613;
constexpr int kRelayA = 617;
constexpr int kRelayB = 626;
constexpr int kAcknowledgeA = 619;
constexpr int kAcknowledgeB = 628;
constexpr int kRelay3A = 621;
constexpr int kRelay3B = 630;
constexpr int kRelay4A = 623;
constexpr int kRelay4B = 632;
// Codes from 6 upward sit kShift positions lower in the visible lists, because codes 4 and 5 have
// no item there.
constexpr int kFirstShiftedCode = 6;
// The helpers below translate in the dialog's own context.
constexpr char kContext[] = "q720::RelayControlDialog";
constexpr int kShift = 2;

// Seven items. Positions 0 to 3 equal codes 0 to 3, and positions 4 to 6 stand for codes 6 to 8.
// This order must match PositionOfSource.
QStringList ShownRelayItems() {
    return {QCoreApplication::translate("q720::RelayControlDialog", "Alarm"),
            QCoreApplication::translate("q720::RelayControlDialog", "Sensormonitor"),
            QCoreApplication::translate("q720::RelayControlDialog", "Limit 1"),
            QCoreApplication::translate("q720::RelayControlDialog", "Limit 2"),
            QCoreApplication::translate("q720::RelayControlDialog", "Window"),
            QCoreApplication::translate("q720::RelayControlDialog", "On"),
            QCoreApplication::translate("q720::RelayControlDialog", "Off")};
}

// Nine items, one for each code, so a position in these lists is the code itself.
QStringList AllRelayItems() {
    return {QCoreApplication::translate("q720::RelayControlDialog", "Alarm"),
            QCoreApplication::translate("q720::RelayControlDialog", "Sensormonitor"),
            QCoreApplication::translate("q720::RelayControlDialog", "Limit 1"),
            QCoreApplication::translate("q720::RelayControlDialog", "Limit 2"),
            QCoreApplication::translate("q720::RelayControlDialog", "Limit 3"),
            QCoreApplication::translate("q720::RelayControlDialog", "Limit 4"),
            QCoreApplication::translate("q720::RelayControlDialog", "Window"),
            QCoreApplication::translate("q720::RelayControlDialog", "On"),
            QCoreApplication::translate("q720::RelayControlDialog", "Off")};
}

QStringList AcknowledgeItems() {
    return {QCoreApplication::translate("q720::RelayControlDialog",
                                        "without acknowledge (no hold function)"),
            QCoreApplication::translate("q720::RelayControlDialog",
                                        "Relay is hold, if control is active"),
            QCoreApplication::translate("q720::RelayControlDialog",
                                        "Relay is hold, if control is inactive")};
}

QLabel* Label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// One control's group: relay and acknowledge, then the hidden relay 3 and 4.
QGroupBox* ControlGroup(QWidget* parent, const QString& title, int group, QComboBox* relay,
                        QComboBox* acknowledge, QComboBox* relay3, QComboBox* relay4,
                        int firstLabel) {
    auto* box = new QGroupBox(title, parent);
    // Each label's id is firstLabel + 2 * row. For control A that gives 616, 618, 620 and 622, one
    // below the ids of its lists (617, 619, 621 and 623).
    box->setObjectName(QStringLiteral("control%1").arg(group));
    // The order of these rows sets the grid rows and the label ids. Rows 2 and 3 are hidden.
    const std::pair<const char*, QComboBox*> rows[] = {
        {QT_TRANSLATE_NOOP("q720::RelayControlDialog", "Relay"), relay},
        {QT_TRANSLATE_NOOP("q720::RelayControlDialog", "Acknowledge"), acknowledge},
        {QT_TRANSLATE_NOOP("q720::RelayControlDialog", "Relay 3"), relay3},
        {QT_TRANSLATE_NOOP("q720::RelayControlDialog", "Relay 4"), relay4}};
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const auto& [text, list] : rows) {
        QLabel* label = Label(box, QCoreApplication::translate(kContext, text));
        label->setObjectName(QStringLiteral("control%1").arg(firstLabel + 2 * row));
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        // Relay 3 and 4 stay hidden.
        if (row >= 2) {
            label->setVisible(false);
            list->setVisible(false);
        }
        ++row;
    }
    // Column 1 takes the spare width, so the lists grow and the labels do not.
    grid->setColumnStretch(1, 1);
    return box;
}
} // namespace

// Codes 6, 7 and 8 become positions 4, 5 and 6. Codes 0 to 3 stay as they are. Codes 4 and 5 fall
// through to the second test (not below 4) and give -1.
int RelayControlDialog::PositionOfSource(int code) {
    if (code >= kFirstShiftedCode)
        return code - kShift;
    return code < kFirstShiftedCode - kShift ? code : -1;
}

// This is the inverse for positions. Position 4 gives code 6 and position 3 gives code 3, so the
// result is never 4 or 5.
int RelayControlDialog::SourceOfPosition(int position) {
    return position >= kFirstShiftedCode - kShift ? position + kShift : position;
}

RelayControlDialog::RelayControlDialog(IUserMessages& messages, QWidget* parent)
    : ConfigurationDialog(ConfigDialog::RelayControl, messages, parent) {
    setObjectName(QStringLiteral("dialog608"));
    setWindowTitle(tr("Configuration  < Relay Control >"));

    QLineEdit* delay = AddEdit(kDelay);
    QComboBox* actuator =
        AddList(kActuator, {tr("none (always Control A)"), tr("Binary Input B1")});
    QComboBox* relayA = AddList(kRelayA, ShownRelayItems());
    QComboBox* relayB = AddList(kRelayB, ShownRelayItems());
    QComboBox* acknowledgeA = AddList(kAcknowledgeA, AcknowledgeItems());
    QComboBox* acknowledgeB = AddList(kAcknowledgeB, AcknowledgeItems());
    QComboBox* relay3A = AddList(kRelay3A, AllRelayItems());
    QComboBox* relay3B = AddList(kRelay3B, AllRelayItems());
    QComboBox* relay4A = AddList(kRelay4A, AllRelayItems());
    QComboBox* relay4B = AddList(kRelay4B, AllRelayItems());

    auto* switching = Named(new QGroupBox(tr("Switching of Control A/B"), this), 609);
    auto* actuatorLabel = Named(Label(switching, tr("Selection of Actuator")), 610);
    actuatorLabel->setBuddy(actuator);
    auto* delayLabel = Named(Label(switching, tr("Delay Time when Switching  A <- B")), 612);
    delayLabel->setBuddy(delay);
    auto* unit = Named(Label(switching, tr("s")), 614);
    auto* switchGrid = new QGridLayout(switching);
    switchGrid->addWidget(actuatorLabel, 0, 0);
    // The actuator list spans columns 1 and 2, so it reaches under the unit label of the row
    // below.
    switchGrid->addWidget(actuator, 0, 1, 1, 2);
    switchGrid->addWidget(delayLabel, 1, 0);
    switchGrid->addWidget(delay, 1, 1);
    switchGrid->addWidget(unit, 1, 2);
    switchGrid->setColumnStretch(1, 1);

    QGroupBox* groupA = ControlGroup(this, tr("Relay Assignment while Control A"), 615, relayA,
                                     acknowledgeA, relay3A, relay4A, 616);
    QGroupBox* groupB = ControlGroup(this, tr("Relay Assignment while Control B"), 624, relayB,
                                     acknowledgeB, relay3B, relay4B, 625);

    QDialogButtonBox* buttons = AddOkCancel();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(switching);
    layout->addWidget(groupA);
    layout->addWidget(groupB);
    layout->addStretch(1);
    layout->addWidget(buttons);
    SetLayoutTabOrder(this);
    SetDialogSize(294, 193);
}

void RelayControlDialog::Load(const CConfig& config) {
    // LoadFields fills every field first. The two visible relay lists are then corrected, because
    // their positions are not codes.
    LoadFields(config);
    // A code without an item shows no selection; WriteBack keeps it unless one is picked.
    SetPosition(kRelayA, PositionOfSource(config.relayA));
    SetPosition(kRelayB, PositionOfSource(config.relayB));
}

void RelayControlDialog::WriteBack(CConfig& config) const {
    // Only the visible relay lists go through SourceOfPosition. A position of -1 (no selection)
    // leaves the stored code untouched.
    for (const auto& [id, member] :
         {std::pair{kRelayA, &CConfig::relayA}, std::pair{kRelayB, &CConfig::relayB}})
        if (Position(id) >= 0)
            config.SetIfChanged(config.*member,
                                static_cast<uint8_t>(SourceOfPosition(Position(id))));
    // These fields are written as they stand, including the hidden relay 3 and 4 lists, whose
    // positions are already codes.
    for (int id :
         {kAcknowledgeA, kAcknowledgeB, kRelay3A, kRelay3B, kRelay4A, kRelay4B, kActuator, kDelay})
        WriteField(config, id);
}

} // namespace q720
