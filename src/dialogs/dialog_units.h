#pragma once

#include <QRect>
#include <QSize>

class QFont;
class QFontMetrics;
class QWidget;

namespace q720 {

// Dialog sizes are given in dialog units: a quarter of the font's average character width
// across, an eighth of its height down, so that a dialog grows with its font.
QSize DialogUnitsToPixels(const QFontMetrics& metrics, QSize units);

// The same conversion for one font. Each font (at its resolution) is measured once in the
// program's run and then kept: a form converts dozens of positions, and laying out the alphabet
// for each of them cost a tenth of the start-up. For the user-interface thread only.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    // The widget's font, as its fontMetrics() measures it.
    explicit DialogUnits(const QWidget& widget);

    int X(int units) const;
    int Y(int units) const;
    QSize Size(QSize units) const;
    QRect Rect(int x, int y, int width, int height) const;

private:
    int baseWidth_ = 0;
    int baseHeight_ = 0;
};

} // namespace q720
