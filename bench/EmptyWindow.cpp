// The yardstick for the program's start-up: the least a Qt program can do
// before a window is on the screen. bench/startup-time.sh times both.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ZOLU empty window"));
    window.resize(600, 620);
    window.show();
    return app.exec();
}
