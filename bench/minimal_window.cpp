// The floor for the start-up benchmark: the smallest Qt main window with what every main window
// has (a menu, a toolbar and a status line that show text, so it pays for the font database as
// every real window does), shown, then ended as soon as it is idle, exactly as q720 ends under
// Q720_QUIT_WHEN_IDLE.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QAction* exit =
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.addToolBar(QStringLiteral("Toolbar"))->addAction(exit);
    window.statusBar()->showMessage(QStringLiteral("Ready."));
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
