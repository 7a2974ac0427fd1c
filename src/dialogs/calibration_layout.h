#pragma once

#include <QByteArray>
#include <QString>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QWidget;

// Pieces the calibration dialogs share.
namespace q720::calibration {

// Controls every item dialog has: its two step texts, the measured value and the button that
// determines the calibration value from it.
constexpr int kStep1 = 203;
constexpr int kStep2 = 204;
constexpr int kMeasured = 174;
constexpr int kDetermine = 175;

// The measured value's keystroke rule: 7 mantissa and 2 exponent digits; throws
// CInputException.
void CheckMeasured(const QByteArray& text);

// Names a control "control<id>".
template <class W> W* Named(W* widget, int id) {
    widget->setObjectName(QStringLiteral("control%1").arg(id));
    return widget;
}

// A step text: word-wrapped, as wide as the dialog.
QLabel* StepText(QDialog* dialog, int id, const QString& text);
// "Kalibrierwert ermitteln ..." (kDetermine).
QPushButton* DetermineButton(QDialog* dialog);
// "Kalibration OK" (1, disabled at first) and "Abbrechen" (2).
QDialogButtonBox* OkCancel(QDialog* dialog, QPushButton** ok);
// Fixes the dialog's size in dialog units, grown to what its layout needs.
void FixSize(QDialog* dialog, int widthUnits, int heightUnits);

} // namespace q720::calibration
