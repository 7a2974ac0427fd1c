/*
 * Shows the instrument's calibration values and runs a dialog for each checked item, keeping every
 * result in the dialog's own copy of the selection. Calibrate walks the items in enum order
 * through runItem_. Store clamps each accepted value into the selection and marks a change, and
 * ShowValues refreshes the read-only fields. On Speichern the saver gets the selection and must
 * succeed before the dialog closes, and leaving with changes asks first. The current and voltage
 * items share the start and end points of one output, and the output type decides which of them
 * can be used.
 */
#include "dialogs/calibration_dialog.h"

#include "comm/stop_request.h"
#include "dialogs/calibration_layout.h"
#include "dialogs/layout_tab_order.h"
#include "dialogs/output_calibration_dialog.h"
#include "dialogs/quartz_calibration_dialog.h"
#include "dialogs/read_only_field.h"
#include "dialogs/sensor_calibration_dialog.h"
#include "entry/entry_errors.h"
#include "model/string_table.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace q720 {

using calibration::Named;
using Item = CalibrationItem;

namespace {

constexpr int kFirstBox = 720;
constexpr int kFirstField = 264;
constexpr int kCalibrate = 729;
constexpr int kHelp = 9;

// Indexed by the item's number, so the order must follow CalibrationItem. These texts also serve
// as the box labels and as the fields' accessible names.
constexpr const char* kItemTexts[kCalibrationItems] = {
    QT_TRANSLATE_NOOP("q720::CalibrationDialog", "Stromausgang Startwert"),
    QT_TRANSLATE_NOOP("q720::CalibrationDialog", "Stromausgang Endwert"),
    QT_TRANSLATE_NOOP("q720::CalibrationDialog", "Spannungsausgang Startwert"),
    QT_TRANSLATE_NOOP("q720::CalibrationDialog", "Spannungsausgang Endwert"),
    QT_TRANSLATE_NOOP("q720::CalibrationDialog", "Quarzfrequenz"),
    QT_TRANSLATE_NOOP("q720::CalibrationDialog", "Sensorstrom Startwert"),
    QT_TRANSLATE_NOOP("q720::CalibrationDialog", "Sensorstrom Endwert"),
};

// Values beyond the 32-bit range are clamped before they are shown or stored; for example,
// 3000000000 becomes 2147483647.
int32_t ToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Where an item's value lives in the selection.
int32_t* ValueOf(CalibrationSelection& s, Item item) {
    // Current and voltage items share one pair of points, since Calibrate skips the disabled
    // output type. A value outside the enum gives nullptr.
    switch (item) {
    case Item::CurrentStart:
    case Item::VoltageStart:
        return &s.output.start;
    case Item::CurrentEnd:
    case Item::VoltageEnd:
        return &s.output.end;
    case Item::Quartz:
        return &s.quartz;
    case Item::SensorStart:
        return &s.sensorStart;
    case Item::SensorEnd:
        return &s.sensorEnd;
    }
    return nullptr;
}

} // namespace

CalibrationDialog::CalibrationDialog(const CommSeams& seams, const CalibrationSelection& selection,
                                     QWidget* parent)
    : QDialog(parent), seams_(seams), selection_(selection) {
    setObjectName(QStringLiteral("dialog101"));
    setWindowTitle(LoadText(IDS_CAL_CAPTION));
    // The default runner opens the real item dialogs; SetItemRunner can replace it.
    runItem_ = [this](Item item, const CalibrationSelection& s) {
        return RunItemDialog(seams_, item, s, this);
    };

    auto* group = new QGroupBox(tr("Auswahl Kalibration"), this);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < kCalibrationItems; ++i) {
        boxes_[i] = Named(new QCheckBox(tr(kItemTexts[i]), group), kFirstBox + i);
        fields_[i] = Named(new QLineEdit(group), kFirstField + i);
        MakeReadOnlyField(fields_[i]);
        // The check box beside it says what the value is.
        fields_[i]->setAccessibleName(boxes_[i]->text());
        fields_[i]->setAlignment(Qt::AlignRight);
        // Wide enough for a signed six-digit value plus two characters of margin.
        fields_[i]->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-000000")) +
                                    fontMetrics().averageCharWidth() * 2);
        grid->addWidget(boxes_[i], i, 0);
        grid->addWidget(fields_[i], i, 1);
        connect(boxes_[i], &QCheckBox::clicked, this, &CalibrationDialog::UpdateCalibrateButton);
    }
    // Only the instrument's own output type can be calibrated.
    const bool voltage = selection_.voltageOutput;
    for (Item item : {Item::CurrentStart, Item::CurrentEnd, Item::VoltageStart, Item::VoltageEnd}) {
        // Relies on the voltage items coming after the current items in CalibrationItem. The
        // quartz and sensor items stay enabled.
        const bool own = (item >= Item::VoltageStart) == voltage;
        boxes_[static_cast<int>(item)]->setEnabled(own);
        fields_[static_cast<int>(item)]->setEnabled(own);
    }

    calibrate_ = Named(new QPushButton(tr("Kalibration..."), this), kCalibrate);
    // Stays off until a box is checked. The clicked signal fires only on user clicks, so Calibrate
    // refreshes the button itself.
    calibrate_->setEnabled(false);
    connect(calibrate_, &QPushButton::clicked, this, &CalibrationDialog::Calibrate);

    auto* buttons = new QDialogButtonBox(this);
    save_ = Named(buttons->addButton(tr("Speichern"), QDialogButtonBox::AcceptRole), 1);
    // Enabled only once Calibrate finds a changed value.
    save_->setEnabled(false);
    Named(buttons->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole), 2);
    auto* help = Named(buttons->addButton(tr("Hilfe"), QDialogButtonBox::HelpRole), kHelp);
    connect(buttons, &QDialogButtonBox::accepted, this, &CalibrationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CalibrationDialog::reject);
    connect(help, &QPushButton::clicked, this, &CalibrationDialog::ShowHelp);

    auto* side = new QVBoxLayout;
    side->addWidget(calibrate_);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetLayoutTabOrder(this);
    ShowValues();
}

void CalibrationDialog::ShowValues() {
    const bool voltage = selection_.voltageOutput;
    for (int i = 0; i < kCalibrationItems; ++i) {
        const auto item = static_cast<Item>(i);
        // The other output type's fields stay empty: the instrument has no such output.
        const bool shown = !IsOutputItem(item) || (item >= Item::VoltageStart) == voltage;
        fields_[i]->setText(shown ? QString::number(*ValueOf(selection_, item)) : QString());
    }
}

void CalibrationDialog::UpdateCalibrateButton() {
    bool any = false;
    // A box that is checked but disabled also counts, although Calibrate skips it.
    for (QCheckBox* box : boxes_)
        any = any || box->isChecked();
    calibrate_->setEnabled(any);
}

void CalibrationDialog::Calibrate() {
    for (int i = 0; i < kCalibrationItems; ++i) {
        const auto item = static_cast<Item>(i);
        if (!boxes_[i]->isChecked() || !boxes_[i]->isEnabled())
            continue;
        // Each run sees the values stored by earlier items in this pass, so a new start point
        // already feeds the zero point given to the end item's dialog.
        if (const std::optional<int64_t> value = runItem_(item, selection_)) {
            // Only a finished item is unchecked; a cancelled one stays checked for the next click.
            boxes_[i]->setChecked(false);
            Store(item, *value);
        }
    }
    ShowValues();
    if (selection_.changed) {
        save_->setEnabled(true);
        save_->setFocus(Qt::OtherFocusReason);
    }
    UpdateCalibrateButton();
}

void CalibrationDialog::Store(Item item, int64_t value) {
    int32_t& field = *ValueOf(selection_, item);
    // The change is judged on the clamped value, so an identical result leaves Speichern as it
    // was. An output item is still marked as recalibrated either way.
    const int32_t stored = ToInt32(value);
    if (stored != field)
        selection_.changed = true;
    field = stored;
    if (IsOutputItem(item))
        selection_.outputRecalibrated = true;
}

void CalibrationDialog::accept() {
    // Without a saver the dialog closes at once. A failing saver keeps it open, with the focus on
    // Speichern.
    if (saver_ && !saver_(selection_)) {
        save_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

void CalibrationDialog::reject() {
    // Ending on a signal, nobody can answer; nothing unsaved is sent without the user.
    if (selection_.changed && !StopRequested()) {
        seams_.messages.Beep(BeepKind::Question);
        // Any answer but Yes keeps the dialog open with its values.
        if (seams_.messages.ShowMessageBox(BoxOwner::MainWindow, LoadText(IDS_CAL_DISCARD_QUESTION),
                                           LoadText(IDS_CAL_CAPTION), BoxButtons::YesNo,
                                           BoxIcon::Question) != BoxAnswer::Yes) {
            save_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QDialog::reject();
}

void CalibrationDialog::ShowHelp() {
    ShowInfoMessage(seams_.messages, LoadText(IDS_CAL_HELP), IDS_CAL_CAPTION);
}

std::optional<int64_t> CalibrationDialog::RunItemDialog(const CommSeams& seams, Item item,
                                                        const CalibrationSelection& s,
                                                        QWidget* parent) {
    // The zero point is derived from both stored output points and clamped to 32 bits; the stored
    // end point is passed as it stands.
    if (IsOutputItem(item)) {
        // The item dialogs work from the output's zero point and full scale.
        OutputCalibrationDialog dialog(seams, item, s.voltageOutput, s.module,
                                       ToInt32(ZeroFromPoints(s.output)), s.output.end, parent);
        return dialog.exec() == QDialog::Accepted ? dialog.Value() : std::nullopt;
    }
    if (item == Item::Quartz) {
        QuartzCalibrationDialog dialog(seams, s.module, parent);
        return dialog.exec() == QDialog::Accepted ? dialog.Value() : std::nullopt;
    }
    SensorCalibrationDialog dialog(seams, item, s.module, parent);
    // A sensor dialog may be accepted without a value, and that counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || !dialog.Value())
        return std::nullopt;
    return *dialog.Value();
}

} // namespace q720
