/*
 * Wraps the application's style so that the line-edit panel primitive is drawn once into a pixmap,
 * kept in the global QPixmapCache and copied at each later paint with the same key. Every other
 * primitive, and any panel that cannot be copied pixel for pixel, goes straight to the base style.
 * The key holds everything the panel's look depends on here, so widgets of the same size and look
 * share one picture.
 */
#include "app/field_panel_style.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOptionFrame>
#include <cmath>

namespace q720 {

// With a null base, QProxyStyle draws with the application's default style.
FieldPanelStyle::FieldPanelStyle() : QProxyStyle(nullptr) {}

void FieldPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const qreal scale = painter->device()->devicePixelRatioF();
    // A copy falls on the same pixels only at whole device pixels and without a turn or scaling.
    if (element != PE_PanelLineEdit || !frame || scale != std::floor(scale) ||
        painter->transform().type() > QTransform::TxTranslate || option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The key adds frame features and direction; the prefix keeps it apart from other users of the
    // process-wide cache.
    const QString key = QStringLiteral("q720-field-panel:%1x%2@%3:%4:%5:%6:%7:%8")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(scale)
                            .arg(static_cast<int>(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(static_cast<int>(frame->features))
                            .arg(static_cast<int>(option->direction));
    QPixmap picture;
    // The cache may evict at any time, so a miss simply draws the panel again and stores it.
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(option->rect.size() * scale);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        QStyleOptionFrame at = *frame;
        at.rect.moveTopLeft(QPoint(0, 0));
        QPainter drawing(&picture);
        QProxyStyle::drawPrimitive(element, &at, &drawing, widget);
        // Painting is ended before the pixmap is inserted, so the cache gets a finished picture,
        // not one still being painted.
        drawing.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(option->rect.topLeft(), picture);
}

} // namespace q720
