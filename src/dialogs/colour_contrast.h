#pragma once

#include <QColor>

namespace q720 {

// WCAG 2 relative luminance of an sRGB colour (0: black, 1: white).
double RelativeLuminance(const QColor& colour);
// WCAG 2 contrast ratio of two colours, 1 to 21; text reads well from 4.5, lines and shapes from 3.
double ContrastRatio(const QColor& a, const QColor& b);
// Whether light text and lines stand out more on this ground than dark ones.
bool IsDarkGround(const QColor& ground);
// `wanted` where it has `ratio` against `ground`; otherwise the colour nearest to it on the way
// to black or white (whichever stands farther from the ground) that has.
QColor ReadableAgainst(const QColor& wanted, const QColor& ground, double ratio);

} // namespace q720
