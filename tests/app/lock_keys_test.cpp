/*
 * Checks the status bar's Caps, Num and Scroll Lock panes. On the headless offscreen platform,
 * which cannot report lock keys, those panes stay hidden while the message, transmit and receive
 * panes show. Under X11 the panes follow the server's keyboard indicators. When the X11 test is
 * not already on xcb, it reruns itself on a virtual X server, and there the same test body takes
 * the xcb branch.
 */
#include "app_fixture.h"

#include "app/main_status_bar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#ifdef Q720_HAVE_X11
#include <X11/XKBlib.h>
#endif

using namespace q720;
using namespace q720::test;

namespace {
using LockKeyPanes = AppTest;

// Looks a pane up by object name, so pane 3 is the label "pane3". A missing label counts as not
// shown. isHidden reads the pane's own hidden flag, so the answer does not depend on whether the
// bar's window has been shown yet.
bool PaneShown(const CMainStatusBar& bar, int pane) {
    const auto* label = bar.findChild<QLabel*>(QStringLiteral("pane%1").arg(pane));
    return label && !label->isHidden();
}
} // namespace

TEST_F(LockKeyPanes, HiddenWhereThePlatformCannotTellTheLockKeys) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "runs on the headless platform";
    ASSERT_TRUE(Start());
    const CMainStatusBar& bar = Frame().StatusBar();
    EXPECT_FALSE(bar.LockKeysShown());
    for (int pane : {CMainStatusBar::CapsLock, CMainStatusBar::NumLock, CMainStatusBar::ScrollLock})
        EXPECT_FALSE(PaneShown(bar, pane)) << pane;
    for (int pane : {CMainStatusBar::Message, CMainStatusBar::Transmit, CMainStatusBar::Receive})
        EXPECT_TRUE(PaneShown(bar, pane)) << pane;
}

// Under X11 the panes follow the X server's keyboard indicators. The test starts a virtual X
// server and runs itself there, so that the rest of the tests stay headless.
TEST(LockKeyPanesUnderX11, FollowTheServersIndicators) {
#ifndef Q720_HAVE_X11
    GTEST_SKIP() << "built without libX11";
#else
    // On xcb this process is the child started on the virtual server. The bar is built on its own,
    // without Start.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* display = x11 ? x11->display() : nullptr;
        ASSERT_NE(display, nullptr);
        CMainStatusBar bar;
        EXPECT_TRUE(bar.LockKeysShown());
        EXPECT_TRUE(PaneShown(bar, CMainStatusBar::CapsLock));
        // LockMask is Caps Lock and Mod2Mask is Num Lock. The expected text is the CapsLock pane,
        // "|", then the NumLock pane, so "|" alone means both panes are empty.
        const std::pair<unsigned, const char*> states[] = {
            {LockMask, "CAP|"}, {LockMask | Mod2Mask, "CAP|NUM"}, {0, "|"}};
        for (const auto& [locked, want] : states) {
            // The third argument names which modifiers to change and the fourth which of them end
            // up locked, so the {0, "|"} step unlocks both.
            XkbLockModifiers(display, XkbUseCoreKbd, LockMask | Mod2Mask, locked);
            XSync(display, False);
            // The server tells the change: no one asks it again.
            const auto shown = [&bar] {
                return bar.PaneText(CMainStatusBar::CapsLock) + "|" +
                       bar.PaneText(CMainStatusBar::NumLock);
            };
            (void)QTest::qWaitFor([&] { return shown() == QLatin1String(want); }, 5000);
            EXPECT_EQ(shown(), QString::fromLatin1(want));
        }
        return;
    }
    if (!VirtualX11Installed())
        GTEST_SKIP() << "no X server to test with: install Debian's xvfb package";
    RunOnVirtualX11(QStringLiteral("LockKeyPanesUnderX11.FollowTheServersIndicators"));
#endif
}
