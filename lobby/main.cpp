#include <QApplication>
#include <QLabel>

// Interim entry point: the splash and lobby windows replace this window.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ZOLU"));
    label.setWindowTitle(QStringLiteral("ZOLU"));
    label.resize(320, 120);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
