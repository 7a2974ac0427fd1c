#pragma once

#include <QIcon>
#include <QImage>
#include <array>

namespace q720 {

// The sizes X11 takes a window icon in when the icon names none of its own.
inline constexpr std::array<int, 4> kWindowIconSizes{16, 32, 64, 128};

// The program's icon for its windows. Under X11 at a scale of 1 it comes as the four sizes
// drawn ahead from the SVG (q720_icon_sizes, as raw pixels, kept where the resource lies): drawing
// the SVG, text and all, each time a window was made took a tenth of the start-up. Elsewhere, and
// at other scales, the window system asks for sizes of its own, which the SVG draws sharp.
QIcon ProgramIcon();

// One of kWindowIconSizes as drawn ahead (raw ARGB32 rows); null where it is missing or damaged,
// and on a big-endian machine, for which they were not drawn.
QImage DrawnAheadIconSize(int size);

// One size of an icon as X11 is given it.
QImage DrawnIconSize(const QIcon& icon, int size);

} // namespace q720
