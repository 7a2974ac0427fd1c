#include "app/window_placement.h"

#include <algorithm>

#include "app/app_settings.h"

#include <QWidget>

namespace q720 {

namespace {
QString Section() {
    return QLatin1String(settings::kPlacementSection);
}
} // namespace

void WritePlacement(AppSettings& settings, const WindowPlacement& p) {
    const std::pair<const char*, int> entries[] = {
        {"wp.flags", p.flags},
        {"wp.showCmd", p.showCmd},
        {"wp.top", p.top},
        {"wp.left", p.left},
        {"wp.bottom", p.bottom},
        {"wp.right", p.right},
        {"wp.ptMinPosition.x", p.minX},
        {"wp.ptMinPosition.y", p.minY},
        {"wp.ptMaxPosition.x", p.maxX},
        {"wp.ptMaxPosition.y", p.maxY},
    };
    for (const auto& [key, value] : entries)
        settings.SetValue(Section(), QLatin1String(key), value);
}

std::optional<WindowPlacement> ReadPlacement(const AppSettings& settings) {
    WindowPlacement p;
    const std::pair<const char*, int*> entries[] = {
        {"wp.flags", &p.flags}, {"wp.showCmd", &p.showCmd}, {"wp.left", &p.left},
        {"wp.top", &p.top},     {"wp.right", &p.right},     {"wp.bottom", &p.bottom},
    };
    for (const auto& [key, field] : entries) {
        *field = settings.IntValue(Section(), QLatin1String(key), -1);
        if (*field == -1)
            return std::nullopt;
    }
    return p;
}

WindowPlacement ClampPlacement(WindowPlacement p, const QRect& screen, QSize icon) {
    const int maxLeft = screen.x() + screen.width() - icon.width();
    const int maxTop = screen.y() + screen.height() - icon.height();
    // Only the left and top edges move; the right and bottom edges stay where they were stored.
    p.left = std::min(p.left, maxLeft);
    p.top = std::min(p.top, maxTop);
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
