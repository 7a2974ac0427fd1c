#pragma once

#include <QIcon>
#include <QString>

namespace q720 {

// An icon drawn from an SVG file when a size of it is first asked for. Qt's own SVG icon
// engine reads and parses the file already when the icon is made, to see that it is valid, and
// again when it draws: for the toolbar's images that was a tenth of the start-up. Draws as Qt's
// engine does, pixel for pixel, for the square images this program has; on a dark window (the
// application's palette) their lines are lightened to stand out from it.
QIcon SvgIcon(const QString& path);

} // namespace q720
