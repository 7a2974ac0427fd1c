#pragma once

#include <QSize>

class QFontMetrics;

namespace q720 {

// Dialog sizes are given in dialog units: a quarter of the font's average character width
// across, an eighth of its height down, so that a dialog grows with its font.
QSize DialogUnitsToPixels(const QFontMetrics& metrics, QSize units);
int DialogUnitsToPixelsX(const QFontMetrics& metrics, int units);
int DialogUnitsToPixelsY(const QFontMetrics& metrics, int units);

} // namespace q720
