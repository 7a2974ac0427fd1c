#include "app/linked_modules.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
// The headless platform warns about every window it cannot size; that says nothing here.
QtMessageHandler standardHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!message.contains(QLatin1String("does not support propagateSizeHints")))
        standardHandler(type, context, message);
}
} // namespace

int main(int argc, char** argv) {
    // Real widgets, never on the developer's screen, never with the desktop's file dialogs,
    // and never in the user's own settings. A test that needs a real platform (X11 on a virtual
    // server) runs itself again with Q720_TEST_PLATFORM.
    const QByteArray platform = qgetenv("Q720_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    standardHandler = qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    // The history and printing in-process, where the tests reach their windows; the modules
    // themselves have tests of their own.
    q720::UseLinkedDesktopModules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
