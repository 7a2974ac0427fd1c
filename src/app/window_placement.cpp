#include "app/window_placement.h"

#include <algorithm>

#include "app/app_settings.h"

#include <QWidget>

namespace q720 {

void WritePlacement(AppSettings& settings, const WindowPlacement& p) {
    const std::pair<const IntegerSetting&, int> entries[] = {
        {settings::kPlacementFlags, p.flags},   {settings::kPlacementShowCmd, p.showCmd},
        {settings::kPlacementTop, p.top},       {settings::kPlacementLeft, p.left},
        {settings::kPlacementBottom, p.bottom}, {settings::kPlacementRight, p.right},
        {settings::kPlacementMinX, p.minX},     {settings::kPlacementMinY, p.minY},
        {settings::kPlacementMaxX, p.maxX},     {settings::kPlacementMaxY, p.maxY},
    };
    for (const auto& [setting, value] : entries)
        settings.Set(setting, value);
}

std::optional<WindowPlacement> ReadPlacement(const AppSettings& settings) {
    WindowPlacement p;
    const std::pair<const IntegerSetting&, int*> entries[] = {
        {settings::kPlacementFlags, &p.flags}, {settings::kPlacementShowCmd, &p.showCmd},
        {settings::kPlacementLeft, &p.left},   {settings::kPlacementTop, &p.top},
        {settings::kPlacementRight, &p.right}, {settings::kPlacementBottom, &p.bottom},
    };
    for (const auto& [setting, field] : entries) {
        *field = settings.Get(setting);
        if (*field == -1)
            return std::nullopt;
    }
    return p;
}

WindowPlacement ClampPlacement(WindowPlacement p, const QRect& desktop, QSize icon, int titleBar) {
    // 64 bits: a damaged store may hold any edges, and their differences must not overflow.
    const qint64 width = qint64(p.right) - p.left;
    const qint64 height = qint64(p.bottom) - p.top;
    // An empty or inverted rectangle is not applied at all (the default size is kept).
    if (width <= 0 || height <= 0 || desktop.isEmpty())
        return p;
    const qint64 w = std::min<qint64>(width, desktop.width());
    const qint64 h = std::min<qint64>(height, desktop.height());
    const qint64 iconW = std::min<qint64>(icon.width(), w);
    const qint64 iconH = std::min<qint64>(icon.height(), h);
    // An icon's width of the title bar stays on the desktop at either side; the title bar above
    // the top edge never leaves it at the top, and an icon's height stays above its bottom.
    const qint64 minLeft = qint64(desktop.left()) - (w - iconW);
    const qint64 maxLeft = qint64(desktop.left()) + desktop.width() - iconW;
    const qint64 minTop = qint64(desktop.top()) + std::max(titleBar, 0);
    const qint64 maxTop = std::max(minTop, qint64(desktop.top()) + desktop.height() - iconH);
    const qint64 left = std::clamp<qint64>(p.left, minLeft, maxLeft);
    const qint64 top = std::clamp<qint64>(p.top, minTop, maxTop);
    p.left = static_cast<int>(left);
    p.top = static_cast<int>(top);
    p.right = static_cast<int>(left + w);
    p.bottom = static_cast<int>(top + h);
    return p;
}

WindowPlacement PlacementOf(const QWidget& window) {
    WindowPlacement p;
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized) {
        p.showCmd = WindowPlacement::ShowMinimized;
        if (state & Qt::WindowMaximized)
            p.flags |= WindowPlacement::RestoreToMaximized;
    } else if (state & Qt::WindowMaximized) {
        p.showCmd = WindowPlacement::ShowMaximized;
    }
    const QRect r = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    p.left = r.x();
    p.top = r.y();
    p.right = r.x() + r.width();
    p.bottom = r.y() + r.height();
    return p;
}

void ApplyPlacement(QWidget& window, const WindowPlacement& p) {
    // An empty rectangle (a damaged entry) would leave no window to see: keep the default size.
    if (p.right > p.left && p.bottom > p.top)
        window.setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    ShowWindow(window, p.showCmd, p.flags);
}

void ShowWindow(QWidget& window, int showCmd, int flags) {
    switch (showCmd) {
    case WindowPlacement::ShowMaximized:
        window.showMaximized();
        break;
    case WindowPlacement::ShowMinimized:
    case 6: // minimize
    case 7: // minimized without activation
        if (flags & WindowPlacement::RestoreToMaximized) {
            window.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
            window.show();
        } else {
            window.showMinimized();
        }
        break;
    default:
        // A hidden main window would leave the program running out of sight.
        window.showNormal();
        break;
    }
}

} // namespace q720
