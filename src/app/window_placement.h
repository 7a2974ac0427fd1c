#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace q720 {

class AppSettings;

// The saved placement of the main window, in the form the settings store keeps it.
struct WindowPlacement {
    enum ShowCmd { Hide = 0, ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3 };
    enum Flags { RestoreToMaximized = 0x2 };

    int flags = 0;
    int showCmd = ShowNormal;
    // The restored window's rectangle; right and bottom lie just outside it.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int minX = -1;
    int minY = -1;
    int maxX = -1;
    int maxY = -1;

    bool operator==(const WindowPlacement&) const = default;
};

// All ten keys.
void WritePlacement(AppSettings& settings, const WindowPlacement& placement);
// The six keys read back; nothing when any of them is missing or -1.
std::optional<WindowPlacement> ReadPlacement(const AppSettings& settings);

// Makes a stored placement safe to show on this desktop (the available virtual desktop): the
// size at most the desktop's, the left and top edges pulled back so that at least an icon's
// width and height of the window stay on it, and the title bar (`titleBar` pixels above the top
// edge) never above it. An empty or inverted rectangle is left as it is; it is not applied.
WindowPlacement ClampPlacement(WindowPlacement placement, const QRect& desktop, QSize icon,
                               int titleBar = 0);

// The placement of a top-level window as it is now.
WindowPlacement PlacementOf(const QWidget& window);
// Gives the window the stored rectangle and shows it the stored way.
void ApplyPlacement(QWidget& window, const WindowPlacement& placement);
// Shows the window as the show command says (normal, minimised or maximised).
void ShowWindow(QWidget& window, int showCmd, int flags);

} // namespace q720
