/*
 * Compares SvgIcon with Qt's own SVG icon engine for every icon named in the command table. Both
 * must give the same actual size, pixmap and painted image across the toolbar sizes, all three
 * modes and pixel ratios 1 and 2. A missing file must give a null pixmap. On dark and
 * high-contrast palettes, each icon must keep enough pixels that stand out from the window colour.
 */
#include "app_fixture.h"

#include "app/command_table.h"
#include "app/desktop_palettes.h"
#include "app/svg_icon.h"
#include "dialogs/colour_contrast.h"

#include <QApplication>
#include <QPainter>

using namespace q720;

namespace {

// Converting to ARGB32 lets the two engines' pixmaps compare pixel by pixel whatever format each
// returns.
QImage Drawn(const QIcon& icon, QSize size, QIcon::Mode mode, qreal ratio) {
    return icon.pixmap(size, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The canvas is size × ratio device pixels with that ratio set, so 24×24 at ratio 2 gives 48×48
// pixels painted at a logical 24×24.
QImage Painted(const QIcon& icon, QSize size, QIcon::Mode mode, qreal ratio) {
    QImage canvas(size * ratio, QImage::Format_ARGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return canvas;
}

} // namespace

// Every toolbar image, in the sizes and modes a toolbar asks for, is what Qt's SVG icon engine
// draws from the same file.
TEST(SvgIcon, DrawsEveryToolbarImageAsQtsEngineDoes) {
    int images = 0;
    for (const CommandRow& row : CommandTable()) {
        // Rows without an icon have no image to compare.
        if (!row.icon)
            continue;
        const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.icon));
        const QIcon ours = SvgIcon(path);
        const QIcon qts(path);
        // ASSERT ends the test if Qt cannot load the resource, naming the icon.
        ASSERT_FALSE(qts.isNull()) << row.icon;
        EXPECT_FALSE(ours.isNull());
        for (const QSize size : {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32)})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                for (const qreal ratio : {1.0, 2.0}) {
                    SCOPED_TRACE(::testing::Message() << row.icon << " " << size.width() << " mode "
                                                      << mode << " x" << ratio);
                    EXPECT_EQ(ours.actualSize(size, mode), qts.actualSize(size, mode));
                    EXPECT_EQ(Drawn(ours, size, mode, ratio), Drawn(qts, size, mode, ratio));
                    EXPECT_EQ(Painted(ours, size, mode, ratio), Painted(qts, size, mode, ratio));
                }
        ++images;
    }
    // At least ten images must have been compared, so an empty table cannot pass.
    EXPECT_GE(images, 10);
}

TEST(SvgIcon, AMissingFileDrawsNothing) {
    const QIcon icon = SvgIcon(QStringLiteral(":/icons/no such image.svg"));
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull());
}

// On a dark or high-contrast window each image stands out from it (3:1) as on a light one, or at
// least by an outline's worth of pixels: its lines are not drawn in the dark ink there.
TEST(SvgIcon, StandsOutOnADarkWindow) {
    // Counts the pixels of a 24×24 paint whose contrast ratio to the window colour is at least 3.
    const auto standingOut = [](const QIcon& icon, const QColor& window) {
        QImage image(QSize(24, 24), QImage::Format_RGB32);
        image.fill(window);
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += ContrastRatio(image.pixelColor(x, y), window) >= 3.0;
        return count;
    };
    const QPalette usual = QApplication::palette();
    for (const CommandRow& row : CommandTable()) {
        if (!row.icon)
            continue;
        const QIcon icon = SvgIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(row.icon)));
        const int light = standingOut(icon, usual.color(QPalette::Window));
        for (const QPalette& dark : {DarkDesktopPalette(), HighContrastPalette()}) {
            // The dark palette is set application-wide while painting and restored after each
            // icon, so every light count uses the usual palette.
            QApplication::setPalette(dark);
            const int onDark = standingOut(icon, dark.color(QPalette::Window));
            // On dark it needs as many standing-out pixels as on light, capped at 48: light 120
            // needs 48, light 30 needs 30.
            EXPECT_GE(onDark, std::min(light, 48))
                << row.icon << " on " << dark.color(QPalette::Window).name().toStdString();
        }
        QApplication::setPalette(usual);
    }
}
