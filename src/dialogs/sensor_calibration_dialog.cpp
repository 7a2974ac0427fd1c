/*
 * Calibrates one sensor point. SensorItemOf gives the item's title and its accepted range. The
 * step texts and the set value are loaded from the string ids that follow the title. Determine
 * reads the current through DetermineSensorCurrent, shows the result, and enables OK only when the
 * value lies within the item's range. The caller reads Value() afterwards.
 */
#include "dialogs/sensor_calibration_dialog.h"

#include "dialogs/calibration_layout.h"
#include "dialogs/layout_tab_order.h"
#include "dialogs/read_only_field.h"
#include "model/string_table.h"
#include "service/calibration_service.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace q720 {

using calibration::Named;

namespace {
using calibration::kStep1;
using calibration::kStep2;

constexpr int kValue = 176;
constexpr int kSetValue = 177;
} // namespace

SensorCalibrationDialog::SensorCalibrationDialog(const CommSeams& seams, CalibrationItem item,
                                                 uint8_t module, QWidget* parent)
    : QDialog(parent), seams_(seams), item_(SensorItemOf(item)), module_(module) {
    setObjectName(QStringLiteral("dialog106"));
    setWindowTitle(LoadText(item_.title));
    // The title id is the base for the other texts: title + 1 is step 1, title + 2 is step 2 and
    // title + 3 is the set value.
    const int title = static_cast<int>(item_.title);

    // The set value is only shown. It is read-only, and the user sets this current on the
    // calibrator.
    auto* setValue = Named(new QLineEdit(LoadText(title + 3), this), kSetValue);
    MakeReadOnlyField(setValue);
    QPushButton* determine = calibration::DetermineButton(this);
    valueField_ = Named(new QLineEdit(this), kValue);
    MakeReadOnlyField(valueField_);
    QDialogButtonBox* buttons = calibration::OkCancel(this, &ok_);
    connect(determine, &QPushButton::clicked, this, &SensorCalibrationDialog::Determine);

    auto* setLabel = new QLabel(tr("Einstellwert"), this);
    auto* valueLabel = new QLabel(LoadText(IDS_CAL_VALUE_LABEL), this);
    setLabel->setBuddy(setValue);
    valueLabel->setBuddy(valueField_);
    const int labelWidth = std::max(setLabel->sizeHint().width(), valueLabel->sizeHint().width());
    setLabel->setMinimumWidth(labelWidth);
    valueLabel->setMinimumWidth(labelWidth);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(setLabel);
    setRow->addWidget(setValue, 1);
    setRow->addWidget(new QLabel(tr("mA"), this));
    setRow->addWidget(determine);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(valueLabel);
    valueRow->addWidget(valueField_, 1);
    valueRow->addStretch(1);

    determine->setMinimumWidth(determine->sizeHint().width());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calibration::StepText(this, kStep1, LoadText(title + 1)));
    layout->addLayout(setRow);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(calibration::StepText(this, kStep2, LoadText(title + 2)));
    layout->addLayout(valueRow);
    layout->addStretch(1);
    layout->addWidget(buttons);
    calibration::FixSize(this, 280, 100);
    SetLayoutTabOrder(this);
    // There is nothing to type, so focus starts on Determine.
    determine->setFocus(Qt::OtherFocusReason);
}

void SensorCalibrationDialog::Determine() {
    // A failed reading has been reported; a mean with a stand-in for it would be no
    // calibration, so nothing new is shown.
    value_ = DetermineSensorCurrent(seams_, module_);
    // An empty result clears the field, so no earlier value stays on show.
    valueField_->setText(value_ ? QString::number(*value_) : QString());
    // Both bounds are included. With a low of 100 and a high of 200, 200 enables OK and 201 does
    // not.
    ok_->setEnabled(value_ && *value_ >= item_.low && *value_ <= item_.high);
    // Focus moves to OK only when OK can take it.
    if (ok_->isEnabled())
        ok_->setFocus(Qt::OtherFocusReason);
}

} // namespace q720
