/*
 * Computes WCAG contrast from sRGB colours. Where a colour lacks the wanted contrast against a
 * ground, it is moved toward white or black until it has enough.
 */
#include "dialogs/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace q720 {

namespace {

double Linear(double channel) {
    // Turns a gamma-encoded sRGB channel between 0 and 1 into linear light.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// In whole 8-bit steps, as the colour is painted.
QColor Mix(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()), from.alpha());
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 offsets bound the ratio: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDarkGround(const QColor& ground) {
    return ContrastRatio(ground, Qt::white) > ContrastRatio(ground, Qt::black);
}

QColor ReadableAgainst(const QColor& wanted, const QColor& ground, double ratio) {
    if (ContrastRatio(wanted, ground) >= ratio)
        return wanted;
    const QColor from = wanted.toRgb();
    const QColor end = IsDarkGround(ground) ? QColor(Qt::white) : QColor(Qt::black);
    // The least share of the end that reaches the ratio (or the end itself where none does).
    double low = 0.0;
    double high = 1.0;
    // Bisection: high always holds a share that reaches the ratio, or 1. Twenty halvings narrow
    // the interval to below one millionth.
    for (int step = 0; step < 20; ++step) {
        const double share = (low + high) / 2;
        (ContrastRatio(Mix(from, end, share), ground) >= ratio ? high : low) = share;
    }
    // Returning high rather than the midpoint keeps the result on the side that passes.
    return Mix(from, end, high);
}

} // namespace q720
