/*
 * Calibrates one point of an analog output by driving the instrument's output through
 * DriveCalibrationOutput while the user measures it. The first show drives the nominal steps, and
 * so does entering the measured field. Determine converts the typed reading into steps and
 * SetValue shows them. Every change of the value edit, whether typed, from Determine or from the
 * step buttons, goes through Apply, which re-drives the output and enables the buttons. The
 * settingValue_ flag keeps a programmatic text change from driving twice, and done drives the
 * output to 0 on every close.
 */
#include "dialogs/output_calibration_dialog.h"

#include "dialogs/calibration_layout.h"
#include "dialogs/layout_tab_order.h"
#include "dialogs/ruled_edit.h"
#include "entry/entry_errors.h"
#include "entry/formats.h"
#include "entry/input_check.h"
#include "model/string_table.h"
#include "service/calibration_service.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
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

// Names of the value edit and the step buttons; kValue also goes to the range check in accept.
constexpr int kValue = 273;
constexpr int kPlus = 205;
constexpr int kMinus = 206;
// The steps as typed: a whole number, or nothing.
std::optional<int64_t> ParseValue(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

} // namespace

OutputCalibrationDialog::OutputCalibrationDialog(const CommSeams& seams, CalibrationItem item,
                                                 bool voltageOutput, uint8_t module, int32_t zero,
                                                 int32_t full, QWidget* parent)
    : QDialog(parent), seams_(seams), item_(OutputItemOf(item)), voltageOutput_(voltageOutput),
      module_(module), zero_(zero), full_(full), nominal_(NominalOutputValue(item_, zero, full)) {
    setObjectName(QStringLiteral("dialog102"));
    setWindowTitle(LoadText(item_.title));

    measured_ = new RuledEdit(kMeasured, seams_.messages, &calibration::CheckMeasured, this);
    determine_ = calibration::DetermineButton(this);
    determine_->setEnabled(false);
    value_ = new RuledEdit(kValue, seams_.messages, {}, this);
    value_->setText(QStringLiteral("0"));
    minus_ = Named(new QPushButton(QStringLiteral("-1"), this), kMinus);
    plus_ = Named(new QPushButton(QStringLiteral("+1"), this), kPlus);
    minus_->setEnabled(false);
    plus_->setEnabled(false);
    QDialogButtonBox* buttons = calibration::OkCancel(this, &ok_);

    connect(measured_, &RuledEdit::focusEntered, this,
            [this] { DriveCalibrationOutput(seams_, module_, nominal_); });
    // Determine is offered only while a reading has been typed.
    connect(measured_, &QLineEdit::textChanged, this,
            [this] { determine_->setEnabled(!measured_->text().isEmpty()); });
    connect(determine_, &QPushButton::clicked, this, &OutputCalibrationDialog::Determine);
    // SetValue calls Apply itself after its setText, so the change it makes is skipped here.
    connect(value_, &QLineEdit::textChanged, this, [this] {
        if (!settingValue_)
            Apply();
    });
    // Returning to the value edit re-drives the output with its steps after the measured field
    // drove it to nominal.
    connect(value_, &RuledEdit::focusEntered, this, &OutputCalibrationDialog::Apply);
    connect(plus_, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(minus_, &QPushButton::clicked, this, [this] { Step(-1); });

    auto* measuredLabel = new QLabel(LoadText(IDS_CAL_MEASURED_LABEL), this);
    measuredLabel->setBuddy(measured_);
    auto* valueLabel = new QLabel(LoadText(IDS_CAL_VALUE_LABEL), this);
    valueLabel->setBuddy(value_);
    // Both labels take the wider width, so the two edits start at the same place.
    const int labelWidth =
        std::max(measuredLabel->sizeHint().width(), valueLabel->sizeHint().width());
    measuredLabel->setMinimumWidth(labelWidth);
    valueLabel->setMinimumWidth(labelWidth);

    auto* measureRow = new QHBoxLayout;
    measureRow->addWidget(measuredLabel);
    measureRow->addWidget(measured_, 1);
    measureRow->addWidget(new QLabel(tr("V"), this));
    measureRow->addWidget(determine_);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(valueLabel);
    valueRow->addWidget(value_, 1);
    valueRow->addWidget(minus_);
    valueRow->addWidget(plus_);

    determine_->setMinimumWidth(determine_->sizeHint().width());
    auto* layout = new QVBoxLayout(this);
    // The step texts are the strings following the title in the string table, title + 1 and title
    // + 2; Determine's message uses title + 3.
    layout->addWidget(
        calibration::StepText(this, kStep1, LoadText(static_cast<int>(item_.title) + 1)));
    layout->addLayout(measureRow);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(
        calibration::StepText(this, kStep2, LoadText(static_cast<int>(item_.title) + 2)));
    layout->addLayout(valueRow);
    layout->addStretch(1);
    layout->addWidget(buttons);
    calibration::FixSize(this, 280, 100);
    SetLayoutTabOrder(this);
    measured_->setFocus(Qt::OtherFocusReason);
}

void OutputCalibrationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so only the first show drives the nominal steps.
    if (std::exchange(opened_, true))
        return;
    DriveCalibrationOutput(seams_, module_, nominal_);
}

std::optional<int64_t> OutputCalibrationDialog::Value() const {
    return ParseValue(value_->text());
}

void OutputCalibrationDialog::Determine() {
    const double x = TextToReal(measured_->text());
    // A reading outside the item's window is refused with a message and leaves the value
    // unchanged.
    if (!InWindow(item_, x)) {
        ShowInfoMessage(seams_.messages,
                        FillArguments(LoadText(static_cast<int>(item_.title) + 3),
                                      OutputWindowText(item_, voltageOutput_), QString()),
                        item_.title);
        return;
    }
    SetValue(OutputValueFromMeasured(item_, zero_, full_, x));
    ok_->setFocus(Qt::OtherFocusReason);
}

void OutputCalibrationDialog::SetValue(int64_t value) {
    settingValue_ = true;
    value_->setText(QString::number(value));
    settingValue_ = false;
    Apply();
}

void OutputCalibrationDialog::Apply() {
    const std::optional<int64_t> value = Value();
    // Example: with no number, both step buttons and OK are disabled; at kConverterMax, + is
    // disabled while OK stays enabled.
    const bool inRange = value && *value >= kConverterMin && *value <= kConverterMax;
    plus_->setEnabled(value && *value < kConverterMax);
    minus_->setEnabled(value && *value > kConverterMin);
    ok_->setEnabled(inRange);
    // What does not read as a number is not sent; a number outside the converter's range is
    // refused with a message.
    if (value)
        DriveCalibrationOutput(seams_, module_, *value);
}

void OutputCalibrationDialog::Step(int delta) {
    const int64_t value =
        std::clamp<int64_t>(Value().value_or(0) + delta, kConverterMin, kConverterMax);
    SetValue(value);
    ok_->setFocus(Qt::OtherFocusReason);
}

void OutputCalibrationDialog::accept() {
    try {
        // A failed range check throws; the dialog reports it, returns focus to the value and stays
        // open.
        CInputCheck().CheckIntegerRange(kValue, value_->text().toLatin1(), IDS_CAL_VALUE_LABEL,
                                        kConverterMin, kConverterMax);
    } catch (const CRangeException& e) {
        e.ReportError(seams_.messages);
        value_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

void OutputCalibrationDialog::done(int result) {
    // The output must not stay where the calibration left it.
    DriveCalibrationOutput(seams_, module_, 0);
    // QDialog::done runs for accept and reject alike, so OK, Cancel and Escape all pass through
    // here.
    QDialog::done(result);
}

} // namespace q720
