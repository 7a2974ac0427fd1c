/*
 * Maps eighteen front-panel lock items to check boxes and back to four configuration bytes. Each
 * kItems entry names the byte and bit that locks it. Load copies the four bytes into bytes_ and
 * sets each box from its bit, and WriteBack starts from that copy and overwrites only the mapped
 * bits. Clicking a box pulls every box's state into boxes_, and Checked and WriteBack read that
 * cached state rather than the widgets. The pass number is an ordinary field handled by LoadFields
 * and WriteField.
 */
#include "dialogs/protection_dialog.h"

#include "dialogs/layout_tab_order.h"
#include "entry/formats.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace q720 {

namespace {

// byte and bit together locate the item's lock flag; no two items share one.
struct ProtectionItem {
    int id;
    const char* text;
    const char* displayName; // as the instrument's display names it, in German too
    int byte;                // 0 to 3: protectionBits1 to protectionBits4
    int bit;
};

// In the order shown: two columns of nine.
constexpr ProtectionItem kItems[] = {
    {641, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Fix Time"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "FIX TIME"), 0, 0},
    {642, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Machine Factor"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "M.FACTOR"), 0, 1},
    {643, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Q720 Display"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "DISPLAY"), 1, 3},
    {644, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Minimal displayed Actual Value"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "ACTUAL MIN"), 2, 0},
    {645, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Alarm Definition"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "ALARM DEF"), 2, 1},
    {646, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Analog Output (all parameters)"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "AN.all"), 0, 2},
    {647, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Limit 1 (all parameters)"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "LIMIT1 all"), 0, 3},
    {648, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Limit 2 (all parameters)"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "LIMIT2 all"), 0, 4},
    {649, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Limit 3 (all parameters)"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "LIMIT3 all"), 0, 5},
    {650, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Limit 4 (all parameters)"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "LIMIT4 all"), 0, 6},
    {651, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Trigger Level"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "TRIGGER"), 0, 7},
    {652, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Sensor Supply"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "SENSOR SUP"), 1, 0},
    {653, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Sensor Current Minimum"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "I min"), 1, 1},
    {654, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Sensor Current Maximum"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "I max"), 1, 2},
    {655, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Relay Control A (all parameters)"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "RELx CtrlA"), 1, 4},
    {656, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Relay Control B (all parameters)"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "RELx CtrlB"), 1, 5},
    {657, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Delay Time"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "DELAY"), 1, 6},
    {658, QT_TRANSLATE_NOOP("q720::ProtectionDialog", "Selection of Actuator"),
     QT_TRANSLATE_NOOP("q720::ProtectionDialog", "SELECTION"), 1, 7},
};
// Rows per column: items 0 to 8 fill the first column pair, items 9 to 17 the second.
constexpr int kRows = 9;
constexpr int kPassNumber = 660;

// Every box's ID comes from kItems, so the lookup always finds an entry.
const ProtectionItem& ItemOf(int id) {
    for (const ProtectionItem& item : kItems)
        if (item.id == id)
            return item;
    Q_UNREACHABLE();
}

} // namespace

ProtectionDialog::ProtectionDialog(IUserMessages& messages, QWidget* parent)
    : ConfigurationDialog(ConfigDialog::ParameterProtection, messages, parent) {
    setObjectName(QStringLiteral("dialog640"));
    setWindowTitle(tr("Configuration  < Parameter Protection >"));

    QLineEdit* pass = AddEdit(kPassNumber);

    auto* grid = new QGridLayout;
    int index = 0;
    for (const ProtectionItem& item : kItems) {
        auto* name = new QLabel(tr(item.displayName), this);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* box = Named(new QCheckBox(tr(item.text), this), item.id);
        // Starts unchecked in the cache; Load sets the real state.
        boxes_.push_back({item.id, box, false});
        // clicked fires only on user action, not on setChecked, so PushBoxes does not lead back
        // here.
        connect(box, &QCheckBox::clicked, this, &ProtectionDialog::PullBoxes);
        // Example: index 10 lands in row 1, with its name in column 2 and its box in column 3.
        const int column = 2 * (index / kRows);
        grid->addWidget(name, index % kRows, column);
        grid->addWidget(box, index % kRows, column + 1);
        ++index;
    }
    // Only the box columns stretch; the name columns keep their width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Without this, Tab would go across the rows; down columns it goes through the boxes of column
    // 1, then those of column 3, since the name labels take no focus.
    TabDownColumns(grid);

    auto* passLabel = Named(new QLabel(tr("Pass Number"), this), 659);
    passLabel->setBuddy(pass);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(passLabel);
    passRow->addWidget(pass);
    passRow->addStretch(1);

    QDialogButtonBox* buttons = AddOkCancel();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(passRow);
    layout->addStretch(1);
    layout->addWidget(buttons);
    SetLayoutTabOrder(this);
    SetDialogSize(345, 189);
}

// Reads the cached state, which follows the last click or Load.
bool ProtectionDialog::Checked(int id) const {
    for (const Box& b : boxes_)
        if (b.id == id)
            return b.checked;
    return false;
}

void ProtectionDialog::PullBoxes() {
    for (Box& b : boxes_)
        b.checked = b.box->isChecked();
}

void ProtectionDialog::PushBoxes() {
    for (Box& b : boxes_)
        b.box->setChecked(b.checked);
}

void ProtectionDialog::Load(const CConfig& config) {
    LoadFields(config);
    bytes_ = {config.protectionBits1, config.protectionBits2, config.protectionBits3,
              config.protectionBits4};
    // Ticked means the item is not locked: its bit is 0.
    for (Box& b : boxes_) {
        const ProtectionItem& item = ItemOf(b.id);
        // Example: byte 0 = 0x01 leaves Fix Time (bit 0) locked and unticked, and Machine Factor
        // (bit 1) ticked.
        b.checked = !TestBit(bytes_[item.byte], item.bit);
    }
    // PushBoxes sets the widgets from the cache just filled.
    PushBoxes();
}

void ProtectionDialog::WriteBack(CConfig& config) const {
    // Bits with no box, bits 2 to 7 of byte 2 and all of byte 3, pass through unchanged.
    std::array<uint8_t, 4> bytes = bytes_;
    for (const Box& b : boxes_) {
        const ProtectionItem& item = ItemOf(b.id);
        // A ticked box clears its bit, and an unticked one sets it.
        SetBit(bytes[item.byte], item.bit, !b.checked);
    }
    config.SetIfChanged(config.protectionBits1, bytes[0]);
    config.SetIfChanged(config.protectionBits2, bytes[1]);
    config.SetIfChanged(config.protectionBits3, bytes[2]);
    config.SetIfChanged(config.protectionBits4, bytes[3]);
    WriteField(config, kPassNumber);
}

} // namespace q720
