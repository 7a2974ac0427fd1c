/*
 * Runs one quartz calibration. On the first show it drives the module's calibration output, and
 * the user then types the frequency they counted. Determine turns that frequency into a value and
 * checks it twice: the frequency must lie in the window, and the computed value must fit. Only
 * then does it store the value and enable OK. The Determine button is enabled only while the
 * measured field holds text. The caller reads Value() once the dialog has closed.
 */
#include "dialogs/quartz_calibration_dialog.h"

#include "dialogs/calibration_layout.h"
#include "dialogs/layout_tab_order.h"
#include "dialogs/read_only_field.h"
#include "dialogs/ruled_edit.h"
#include "entry/entry_errors.h"
#include "entry/formats.h"
#include "entry/input_check.h"
#include "model/string_table.h"
#include "service/calibration_service.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace q720 {

using calibration::Named;

namespace {

using calibration::kMeasured;
using calibration::kStep1;
using calibration::kStep2;

constexpr int kValue = 176;

} // namespace

QuartzCalibrationDialog::QuartzCalibrationDialog(const CommSeams& seams, uint8_t module,
                                                 QWidget* parent)
    : QDialog(parent), seams_(seams), module_(module) {
    setObjectName(QStringLiteral("dialog104"));
    setWindowTitle(LoadText(IDS_CAL_QUARTZ));

    // Each keystroke runs CheckMeasured. A keystroke it rejects is reported through
    // seams_.messages and removed again, so Determine never sees that character.
    measured_ = new RuledEdit(kMeasured, seams_.messages, &calibration::CheckMeasured, this);
    determine_ = calibration::DetermineButton(this);
    // Determine starts disabled and follows the text through the connection below. It can only run
    // on a non-empty text.
    determine_->setEnabled(false);
    valueField_ = Named(new QLineEdit(this), kValue);
    MakeReadOnlyField(valueField_);
    QDialogButtonBox* buttons = calibration::OkCancel(this, &ok_);

    connect(measured_, &QLineEdit::textChanged, this,
            [this] { determine_->setEnabled(!measured_->text().isEmpty()); });
    connect(determine_, &QPushButton::clicked, this, &QuartzCalibrationDialog::Determine);

    auto* measuredLabel = new QLabel(LoadText(IDS_CAL_MEASURED_LABEL), this);
    measuredLabel->setBuddy(measured_);
    auto* valueLabel = new QLabel(LoadText(IDS_CAL_VALUE_LABEL), this);
    valueLabel->setBuddy(valueField_);
    // Both labels get the wider label's width, so the left edges of the two edits line up.
    const int labelWidth =
        std::max(measuredLabel->sizeHint().width(), valueLabel->sizeHint().width());
    measuredLabel->setMinimumWidth(labelWidth);
    valueLabel->setMinimumWidth(labelWidth);
    auto* measureRow = new QHBoxLayout;
    measureRow->addWidget(measuredLabel);
    measureRow->addWidget(measured_, 1);
    measureRow->addWidget(new QLabel(tr("Hz"), this));
    measureRow->addWidget(determine_);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(valueLabel);
    valueRow->addWidget(valueField_, 1);
    valueRow->addStretch(1);

    // This keeps the button from being squeezed below its own hint when the row is short of space.
    determine_->setMinimumWidth(determine_->sizeHint().width());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calibration::StepText(
        this, kStep1,
        tr("Messen Sie die PWM-Frequenz am Steckverbinder-Pin X6-6 mit einem Frequenzzähler "
           "(Bereich: 2 kHz).")));
    layout->addLayout(measureRow);
    // This puts half a line of space between step 1 and step 2.
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(calibration::StepText(
        this, kStep2,
        tr("Der berechnete Kalibrierwert kann nicht nicht verändert werden, Sie können ihn "
           "jedoch mehrmals ermitteln.")));
    layout->addLayout(valueRow);
    layout->addStretch(1);
    layout->addWidget(buttons);
    calibration::FixSize(this, 280, 100);
    SetLayoutTabOrder(this);
    // OtherFocusReason is not one of the reasons RuledEdit filters out, so focusEntered fires for
    // this first focus.
    measured_->setFocus(Qt::OtherFocusReason);
}

void QuartzCalibrationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // std::exchange returns the old flag and sets it. The output is therefore driven on the first
    // show only, not again if the dialog is hidden and shown once more.
    if (!std::exchange(opened_, true))
        DriveCalibrationOutput(seams_, module_, kQuartzDriveValue);
}

void QuartzCalibrationDialog::Determine() {
    const double x = TextToReal(measured_->text());
    // Outside the window, a message is shown and the method returns. value_, the value field and
    // the state of OK keep whatever an earlier Determine left.
    if (!QuartzInWindow(x)) {
        ShowInfoMessage(seams_.messages,
                        FillArguments(LoadText(IDS_CAL_QUARTZ_ERROR), QuartzWindowText(), {}),
                        IDS_CAL_QUARTZ);
        return;
    }
    // The window is wider than what the instrument's field holds.
    const int64_t value = QuartzValue(x);
    // The message names the computed value and the range that fits.
    if (!QuartzValueFits(value)) {
        ShowInfoMessage(seams_.messages,
                        FillArguments(LoadText(IDS_CAL_QUARTZ_VALUE_ERROR), QString::number(value),
                                      QuartzFittingText()),
                        IDS_CAL_QUARTZ);
        return;
    }
    // Only a value that passes both checks reaches value_. Pressing Determine again overwrites it.
    value_ = value;
    valueField_->setText(QString::number(value));
    ok_->setEnabled(true);
    // Focus moves to OK, so Enter accepts the new value.
    ok_->setFocus(Qt::OtherFocusReason);
}

} // namespace q720
