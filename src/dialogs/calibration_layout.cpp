/*
 * Builds the controls and the sizing that the calibration item dialogs share. Each control is
 * named after its id through Named, and OkCancel wires the buttons to the dialog's accept and
 * reject so that any overrides of those run.
 */
#include "dialogs/calibration_layout.h"

#include "dialogs/dialog_units.h"
#include "entry/input_check.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace q720::calibration {

QLabel* StepText(QDialog* dialog, int id, const QString& text) {
    auto* label = Named(new QLabel(text, dialog), id);
    label->setWordWrap(true);
    return label;
}

void CheckMeasured(const QByteArray& text) {
    // Checks against the measured-value control's id and label, so a thrown CInputException points
    // at that field.
    CInputCheck().CheckRealDigits(kMeasured, text, IDS_CAL_MEASURED_LABEL, 7, 2);
}

QPushButton* DetermineButton(QDialog* dialog) {
    return Named(new QPushButton(QCoreApplication::translate("q720::calibration",
                                                             "Kalibrierwert ermitteln ..."),
                                 dialog),
                 kDetermine);
}

// The OK button is handed out through ok so the caller can enable it later.
QDialogButtonBox* OkCancel(QDialog* dialog, QPushButton** ok) {
    auto* buttons = new QDialogButtonBox(dialog);
    *ok =
        Named(buttons->addButton(QCoreApplication::translate("q720::calibration", "Kalibration OK"),
                                 QDialogButtonBox::AcceptRole),
              1);
    (*ok)->setEnabled(false);
    Named(buttons->addButton(QCoreApplication::translate("q720::calibration", "Abbrechen"),
                             QDialogButtonBox::RejectRole),
          2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void FixSize(QDialog* dialog, int widthUnits, int heightUnits) {
    const DialogUnits units(*dialog);
    const int width = units.X(widthUnits);
    // Word-wrapped texts need the width first to know their height.
    dialog->setFixedWidth(width);
    if (QLayout* layout = dialog->layout()) {
        layout->activate();
        // heightForWidth gives -1 for a layout whose height does not depend on its width, and then
        // the size hint is used. The larger of that and the given height wins: a given height
        // smaller than the layout needs yields the layout's height.
        const int height = std::max(units.Y(heightUnits), layout->heightForWidth(width) > 0
                                                              ? layout->heightForWidth(width)
                                                              : layout->sizeHint().height());
        dialog->setFixedHeight(height);
    }
}

} // namespace q720::calibration
