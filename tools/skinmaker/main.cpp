// ZOLUSkinMaker: assembles a folder of card pictures that ZOLU loads as a skin.
#include "SkinMakerWindow.h"
#include "SkinsPlace.h"
#include "packaging/icon/IconArt.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZOLUSkinMaker"));
    // The desktop finds the menu entry, and with it the icon, by these names.
    QApplication::setDesktopFileName(QStringLiteral("org.zolu.ZOLUSkinMaker"));
    QApplication::setWindowIcon(
        zolu::icon::ProgramIcon(QStringLiteral("org.zolu.ZOLUSkinMaker"), zolu::icon::DrawSkinMaker));
    skinmaker::SkinMakerWindow window(skinmaker::StartFolder(skinmaker::SkinsBase()));
    window.show();
    return app.exec();
}
