#include "dialogs/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QWidget>

namespace q720 {

namespace {
// The average width of the Latin letters, rounded as Windows rounds it. Their advances are
// added as Windows adds them, without kerning: laying the letters out as a text to measure them
// made the first measure in the program's window cost as much as the rest of the window.
int BaseWidth(const QFontMetricsF& metrics) {
    qreal letters = 0;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters += metrics.horizontalAdvance(QChar(c)) +
                   metrics.horizontalAdvance(QChar(char16_t(c - u'A' + u'a')));
    return (qRound(letters) / 26 + 1) / 2;
}

int Scale(int units, int base, int divisor) {
    return (units * base + divisor / 2) / divisor;
}

struct Base {
    int width;
    int height;
};

// A font's measures depend on its description and on the resolution it is set at.
Base MeasuredBase(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString key = font.key() + QLatin1Char('@') + QString::number(metrics.fontDpi());
    static QHash<QString, Base> measured;
    const auto it = measured.constFind(key);
    if (it != measured.cend())
        return *it;
    return *measured.insert(key, Base{BaseWidth(QFontMetricsF(metrics)), metrics.height()});
}
} // namespace

QSize DialogUnitsToPixels(const QFontMetrics& metrics, QSize units) {
    return QSize(Scale(units.width(), BaseWidth(QFontMetricsF(metrics)), 4),
                 Scale(units.height(), metrics.height(), 8));
}

DialogUnits::DialogUnits(const QWidget& widget) : DialogUnits(widget.font()) {}

DialogUnits::DialogUnits(const QFont& font) {
    const Base base = MeasuredBase(font);
    baseWidth_ = base.width;
    baseHeight_ = base.height;
}

int DialogUnits::X(int units) const {
    return Scale(units, baseWidth_, 4);
}

int DialogUnits::Y(int units) const {
    return Scale(units, baseHeight_, 8);
}

QSize DialogUnits::Size(QSize units) const {
    return QSize(X(units.width()), Y(units.height()));
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    return QRect(X(x), Y(y), X(width), Y(height));
}

} // namespace q720
