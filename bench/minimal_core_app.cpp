// The floor for the q720ctl call benchmark: the smallest command-line program that links what
// q720ctl's core links, Qt Core and Qt Serial Port, made and ended at once.
#include <QCoreApplication>
#include <QSerialPort>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QSerialPort port; // Qt Serial Port used, so the linker keeps it as q720ctl's serial line does
    return port.isOpen() ? 1 : 0;
}
