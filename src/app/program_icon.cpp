#include "app/program_icon.h"

#include <QGuiApplication>
#include <QPixmap>

namespace q720 {

QIcon ProgramIcon() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        qGuiApp->devicePixelRatio() != 1.0)
        return QIcon(QStringLiteral(":/icons/q720.svg"));
    QIcon icon;
    for (const int size : kWindowIconSizes)
        icon.addFile(QStringLiteral(":/icons/q720-%1.png").arg(size), QSize(size, size));
    return icon;
}

QImage DrawnIconSize(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace q720
