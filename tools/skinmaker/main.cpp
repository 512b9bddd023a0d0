// ZOLUSkinMaker: assembles a folder of card pictures that ZOLU loads as a skin.
#include "SkinMakerFRM.h"
#include "SkinsPlace.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZOLUSkinMaker"));
    skinmaker::SkinMakerFRM window(skinmaker::StartFolder(skinmaker::SkinsBase()));
    window.show();
    return app.exec();
}
