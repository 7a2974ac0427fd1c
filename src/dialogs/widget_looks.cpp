/*
 * Keeps one cached picture per look of a widget and paints from that cache through an event filter
 * installed on the widget. Take fills the cache through the caller's draw callback, except when
 * the device pixel ratio is fractional. While the cache is taken, each Paint event copies the
 * picture that shown_ selects and is consumed. The listed layout, style and activation events drop
 * the cache. The object is parented to the widget, so it is destroyed with it.
 */
#include "dialogs/widget_looks.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace q720 {

WidgetLooks::WidgetLooks(QWidget* widget, int count, std::function<int()> shown)
    : QObject(widget), widget_(widget), shown_(std::move(shown)),
      looks_(static_cast<size_t>(count)) {
    // Only events of this one widget reach eventFilter; the guard there ignores all others.
    widget->installEventFilter(this);
}

void WidgetLooks::Take(const std::function<QPixmap(int)>& draw) {
    const qreal scale = widget_->devicePixelRatioF();
    // A ratio such as 1.5 returns here without drawing, so a widget that was never taken keeps
    // painting normally.
    if (scale != std::floor(scale))
        return;
    for (size_t look = 0; look < looks_.size(); ++look)
        looks_[look] = draw(static_cast<int>(look));
    taken_ = true;
    // Opaque painting tells Qt not to erase the background before a paint, since the picture
    // already covers the area.
    widget_->setAttribute(Qt::WA_OpaquePaintEvent);
}

void WidgetLooks::Drop() {
    if (!taken_)
        return;
    taken_ = false;
    for (QPixmap& look : looks_)
        look = QPixmap();
    widget_->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool WidgetLooks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        if (!taken_)
            return false;
        // shown_() must return an index from 0 to count-1. Returning true keeps the widget's own
        // paintEvent from running.
        QPainter(widget_).drawPixmap(0, 0, looks_[static_cast<size_t>(shown_())]);
        return true;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ScreenChangeInternal: // perhaps another scaling
        Drop();
        // Returning false lets the widget still handle the event normally after the cache is
        // dropped.
        return false;
    default:
        return false;
    }
}

} // namespace q720
