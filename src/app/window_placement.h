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

// Pulls a window whose left or top edge lies beyond the screen's right or bottom edge back, so
// that at least an icon's width and height of it stays on the screen. The right and bottom edges
// are left as stored.
WindowPlacement ClampPlacement(WindowPlacement placement, const QRect& screen, QSize icon);

// The placement of a top-level window as it is now.
WindowPlacement PlacementOf(const QWidget& window);
// Gives the window the stored rectangle and shows it the stored way.
void ApplyPlacement(QWidget& window, const WindowPlacement& placement);
// Shows the window as the show command says (normal, minimised or maximised).
void ShowWindow(QWidget& window, int showCmd, int flags);

} // namespace q720
