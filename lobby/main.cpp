#include "game/dedicated/DedicatedHost.h"

#include <QApplication>
#include <QLabel>

#include <cstring>

// Interim entry point: the splash and lobby windows replace this window.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--dedicated") == 0) return zolu::RunDedicatedHost(argc, argv);
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ZOLU"));
    label.setWindowTitle(QStringLiteral("ZOLU"));
    label.resize(320, 120);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
