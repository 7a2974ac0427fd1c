#include "dialogs/dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace q720 {

namespace {
// The average width of the Latin letters, rounded as Windows rounds it.
int BaseWidth(const QFontMetrics& metrics) {
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}

int Scale(int units, int base, int divisor) {
    return (units * base + divisor / 2) / divisor;
}
} // namespace

int DialogUnitsToPixelsX(const QFontMetrics& metrics, int units) {
    return Scale(units, BaseWidth(metrics), 4);
}

int DialogUnitsToPixelsY(const QFontMetrics& metrics, int units) {
    return Scale(units, metrics.height(), 8);
}

QSize DialogUnitsToPixels(const QFontMetrics& metrics, QSize units) {
    return QSize(DialogUnitsToPixelsX(metrics, units.width()),
                 DialogUnitsToPixelsY(metrics, units.height()));
}

} // namespace q720
