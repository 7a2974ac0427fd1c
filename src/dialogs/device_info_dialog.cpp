/*
 * Shows the connected instrument's identity, read-only, in an Instrument group and a Configuration
 * group. InitDialog starts ReadDeviceInformation with this object as the one to notify and record_
 * as the destination. Notify receives the outcome; only success turns the record into texts and
 * copies them into the edits. busy_ is set while a read runs, so a second InitDialog starts
 * nothing, and either outcome clears it.
 */
#include "dialogs/device_info_dialog.h"

#include "comm/device_information.h"
#include "dialogs/layout_tab_order.h"
#include "dialogs/read_only_field.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace q720 {

namespace {
constexpr int kTypeId = 673;
constexpr int kSoftwareVersionId = 674;
constexpr int kSerialNumberId = 675;
constexpr int kCalibrationDateId = 676;
constexpr int kNameId = 677;
constexpr int kAnalogOutputId = 551;
// The minimum width of each field in average characters: with an average width of 7 pixels, 14
// gives 98 pixels.
constexpr int kFieldChars = 14;
} // namespace

DeviceInfoDialog::DeviceInfoDialog(const CommSeams& seams, QWidget* parent)
    : QDialog(parent), seams_(seams) {
    setObjectName(QStringLiteral("deviceInfoDialog"));
    setWindowTitle(tr("About Q720"));

    auto* instrument = new QGroupBox(tr("Instrument"), this);
    auto* instrumentForm = new QFormLayout(instrument);
    type_ = AddField(kTypeId);
    softwareVersion_ = AddField(kSoftwareVersionId);
    serialNumber_ = AddField(kSerialNumberId);
    calibrationDate_ = AddField(kCalibrationDateId);
    instrumentForm->addRow(tr("Type"), type_);
    instrumentForm->addRow(tr("Software Version"), softwareVersion_);
    instrumentForm->addRow(tr("Serial Number"), serialNumber_);
    instrumentForm->addRow(tr("Calibration Date"), calibrationDate_);
    // Present but never filled or shown, as the instrument's output is not told here.
    QLineEdit* analogOutput = AddField(kAnalogOutputId);
    auto* analogOutputLabel = new QLabel(tr("Analog Output"), instrument);
    instrumentForm->addRow(analogOutputLabel, analogOutput);
    analogOutput->hide();
    analogOutputLabel->hide();

    auto* configuration = new QGroupBox(tr("Configuration"), this);
    auto* configurationForm = new QFormLayout(configuration);
    name_ = AddField(kNameId);
    auto* nameLabel = new QLabel(tr("Name"), configuration);
    configurationForm->addRow(nameLabel, name_);
    // Both groups' fields start in one column and end in one: every label as wide as the widest.
    int labelWidth = 0;
    // findChildren searches recursively, so it finds the row labels QFormLayout made inside both
    // group boxes and the hidden Analog Output label. The widest must be known before any label is
    // set, hence two passes.
    for (QLabel* label : findChildren<QLabel*>())
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : findChildren<QLabel*>())
        label->setMinimumWidth(labelWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Named like the OK button of the configuration dialogs, control ID 1.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("control1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instrument);
    layout->addWidget(configuration);
    layout->addWidget(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetLayoutTabOrder(this);
}

QLineEdit* DeviceInfoDialog::AddField(int id) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("control%1").arg(id));
    MakeReadOnlyField(edit);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldChars);
    return edit;
}

void DeviceInfoDialog::InitDialog() {
    // A read already running is not started again.
    if (busy_ != 0)
        return;
    busy_ = 1;
    // The read fills record_ and reports through Notify on this object.
    ReadDeviceInformation(seams_, 0, *this, record_);
}

intptr_t DeviceInfoDialog::Notify(uint32_t message, uintptr_t, intptr_t) {
    // Any other message leaves busy_ and the texts untouched.
    if (message != WM_INFO_DONE && message != WM_INFO_FAILED)
        return 0;
    // Cleared on failure too, so a later InitDialog can try again.
    busy_ = 0;
    // On WM_INFO_FAILED neither texts_ nor the edits change.
    if (message == WM_INFO_DONE) {
        texts_ = ComputeIdentityTexts(record_);
        UpdateData();
    }
    return 0;
}

// Only the five identity edits are set; the hidden Analog Output field is not among them.
void DeviceInfoDialog::UpdateData() {
    type_->setText(texts_.type);
    softwareVersion_->setText(texts_.softwareVersion);
    serialNumber_->setText(texts_.serialNumber);
    calibrationDate_->setText(texts_.calibrationDate);
    name_->setText(texts_.name);
}

} // namespace q720
