#include "app/program_icon.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QResource>

namespace q720 {

QImage DrawnAheadIconSize(int size) {
    // Raw pixels rather than PNG: decoding an image format, and looking for the image format
    // plugins first, cost more than everything else the icon needs.
    const QResource resource(QStringLiteral(":/icons/q720-%1.rgba").arg(size));
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != qint64(size) * size * 4)
        return {};
    return QImage(resource.data(), size, size, size * 4, QImage::Format_RGBA8888);
}

QIcon ProgramIcon() {
    const auto svg = [] { return QIcon(QStringLiteral(":/icons/q720.svg")); };
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        qGuiApp->devicePixelRatio() != 1.0)
        return svg();
    QIcon icon;
    for (const int size : kWindowIconSizes) {
        const QImage image = DrawnAheadIconSize(size);
        if (image.isNull())
            return svg();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QImage DrawnIconSize(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace q720
