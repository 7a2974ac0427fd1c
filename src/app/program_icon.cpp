#include "app/program_icon.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>

namespace q720 {

QImage DrawnAheadIconSize(int size) {
    // Raw pixels rather than PNG: decoding an image format, and looking for the image format
    // plugins first, cost more than everything else the icon needs. They are the words X11
    // takes (ARGB) in little-endian order, so that neither Qt nor X11 converts them.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return {};
    const QResource resource(QStringLiteral(":/icons/q720-%1.bgra").arg(size));
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != qint64(size) * size * 4)
        return {};
    return QImage(resource.data(), size, size, size * 4, QImage::Format_ARGB32);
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
        // The pixmap keeps the resource's pixels where they lie rather than a copy of them.
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

QImage DrawnIconSize(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace q720
