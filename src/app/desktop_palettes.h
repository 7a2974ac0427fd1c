#pragma once

#include <QPalette>

namespace q720 {

// The palettes of a dark and of a high-contrast desktop, set as their themes set them: to look
// at the program's windows under them (q720_snapshots) and to test that it stays legible there.
QPalette DarkDesktopPalette();
QPalette HighContrastPalette();

} // namespace q720
