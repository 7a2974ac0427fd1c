#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QWidget;

// Pieces the calibration dialogs share.
namespace q720::calibration {

// Names a control "control<id>".
template <class W> W* Named(W* widget, int id) {
    widget->setObjectName(QStringLiteral("control%1").arg(id));
    return widget;
}

// A step text: word-wrapped, as wide as the dialog.
QLabel* StepText(QDialog* dialog, int id, const QString& text);
// "Kalibration OK" (1, disabled at first) and "Abbrechen" (2).
QDialogButtonBox* OkCancel(QDialog* dialog, QPushButton** ok);
// Fixes the dialog's size in dialog units, grown to what its layout needs.
void FixSize(QDialog* dialog, int widthUnits, int heightUnits);

} // namespace q720::calibration
