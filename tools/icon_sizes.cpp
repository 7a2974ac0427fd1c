// Draws the program icon (res/icons/q720.svg) in the sizes X11 takes a window icon in, as
// q720-N.bgra beside it (the rows of ARGB32 pixels as little-endian words, so B, G, R, A bytes,
// N by N, nothing else): the program hands X11 these instead of drawing the SVG at every start.
// Run it after changing the SVG; the test ProgramIcon.X11SizesAreTheSvgDrawnAhead fails until
// then.
//   q720_icon_sizes ICON_DIR   (res/icons)
#include "app/program_icon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: q720_icon_sizes ICON_DIR\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QIcon icon(dir.filePath(QStringLiteral("q720.svg")));
    for (const int size : q720::kWindowIconSizes) {
        const QString path = dir.filePath(QStringLiteral("q720-%1.bgra").arg(size));
        const QImage image = q720::DrawnIconSize(icon, size); // ARGB32, as the program keeps it
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) !=
                image.sizeInBytes() ||
            !file.flush()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
