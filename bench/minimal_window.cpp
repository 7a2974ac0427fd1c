// The floor for the start-up benchmark: the smallest Qt main window, shown, then ended as soon as
// it is idle, exactly as q720 ends under Q720_QUIT_WHEN_IDLE.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
