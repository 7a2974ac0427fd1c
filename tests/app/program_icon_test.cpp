#include "app_fixture.h"

#include "app/program_icon.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <vector>

#ifdef Q720_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

using namespace q720;
using namespace q720::test;

// X11 is handed the program icon in four sizes drawn ahead from the SVG; after a change of the
// SVG, q720_icon_sizes draws them again.
TEST(ProgramIcon, X11SizesAreTheSvgDrawnAhead) {
    const QIcon svg(QStringLiteral(":/icons/q720.svg"));
    for (const int size : kWindowIconSizes) {
        SCOPED_TRACE(size);
        const QImage drawn = DrawnAheadIconSize(size);
        ASSERT_EQ(drawn.size(), QSize(size, size));
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32), DrawnIconSize(svg, size));
    }
}

TEST(ProgramIcon, ASizeNotDrawnAheadIsNoImage) {
    EXPECT_TRUE(DrawnAheadIconSize(24).isNull());
}

// What a window gives X11 as its icon is the SVG drawn in the four sizes, pixel for pixel, as
// when the SVG itself was handed over. The test runs itself on a virtual X server.
TEST(ProgramIconUnderX11, AWindowGivesX11TheSvgDrawnInFourSizes) {
#ifndef Q720_HAVE_X11
    GTEST_SKIP() << "built without libX11";
#else
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QWidget window;
        window.setWindowIcon(ProgramIcon());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* display = x11 ? x11->display() : nullptr;
        ASSERT_NE(display, nullptr);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        ASSERT_EQ(XGetWindowProperty(display, window.winId(),
                                     XInternAtom(display, "_NET_WM_ICON", False), 0, LONG_MAX,
                                     False, XA_CARDINAL, &type, &format, &count, &after, &data),
                  Success);
        ASSERT_EQ(format, 32);
        // Xlib hands 32-bit items over as longs, sign-extended.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        std::vector<unsigned long> given;
        for (unsigned long i = 0; i < count; ++i)
            given.push_back(items[i] & 0xffffffffUL);
        XFree(data);

        std::vector<unsigned long> drawn;
        const QIcon svg(QStringLiteral(":/icons/q720.svg"));
        for (const int size : kWindowIconSizes) {
            const QImage image = DrawnIconSize(svg, size);
            drawn.push_back(static_cast<unsigned long>(size));
            drawn.push_back(static_cast<unsigned long>(size));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    drawn.push_back(image.pixel(x, y));
        }
        const auto differ = std::mismatch(given.begin(), given.end(), drawn.begin(), drawn.end());
        EXPECT_TRUE(differ.first == given.end() && differ.second == drawn.end())
            << "X11 was given " << given.size() << " items, " << drawn.size()
            << " drawn; the first that differs is item " << (differ.first - given.begin())
            << std::hex << ": 0x" << (differ.first == given.end() ? 0 : *differ.first) << " for 0x"
            << (differ.second == drawn.end() ? 0 : *differ.second);
        return;
    }
    if (!VirtualX11Installed())
        GTEST_SKIP() << "no X server to test with: install Debian's xvfb package";
    RunOnVirtualX11(QStringLiteral("ProgramIconUnderX11.AWindowGivesX11TheSvgDrawnInFourSizes"));
#endif
}
