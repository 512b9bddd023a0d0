// Pictures of the table's menu frames in both looks, on a plain stand-in for
// the table's background, for looking at them.
//   zolu_table_menus_shots <folder>
#include "cards/Cards.h"
#include "game/menus/ui/ChatDirection.h"
#include "game/menus/ui/SkinMenu.h"
#include "game/menus/ui/SoundAndSkinPanel.h"
#include "game/menus/ui/SoundMenu.h"
#include "options/ConfigFile.h"
#include "options/GameSettings.h"
#include "ui/WindowArt.h"
#include "ui/shots/ShotFiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTextEdit>

#include <cstdio>

using namespace zolu;

namespace {

class Backdrop : public QWidget {
  public:
    explicit Backdrop(int look) : look_(look) {}
    int look_;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, art::WindowBackground(look_, size(), QStringLiteral("ZOLU")));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("table-menus-shots");
    QDir().mkpath(out);
    bool ok = true;

    for (int look : {1, 2}) {
        Backdrop table(look);
        table.resize(1000, 380);
        GameSettings settings;
        settings.WholeSkin = static_cast<int16_t>(look);
        SoundSwitches switches;
        Cards cards(out); // no Skins folder there: only the built-in entries
        // The three frames side by side; the table window stacks them at one spot.
        auto* soundAndSkin = new SoundAndSkinPanel(&table);
        auto* sound = new SoundMenu(switches, &table);
        auto* skins = new SkinMenu(cards, settings, &table);
        skins->FillSkinList();
        skins->SkinList()->addItem(QStringLiteral("Pirate Deck")); // as a found folder reads
        skins->ShowWholeSkin(look);
        sound->SongShown(7, "A Pirate I Was Meant To Be!!!");
        int x = 30;
        for (MenuPanel* frame : {static_cast<MenuPanel*>(soundAndSkin), static_cast<MenuPanel*>(sound),
                                 static_cast<MenuPanel*>(skins)}) {
            frame->SetLook(look);
            frame->move(x, 60);
            x += 300;
        }
        table.show();

        auto* chat = new QTextEdit(&table);
        chat->setGeometry(30, 0, 0, 0);
        chat->hide();
        auto* direction = new ChatDirection(&table);
        direction->SetLook(look);
        direction->move(30, 300);
        direction->show();
        ok = shots::SaveShot(table, QStringLiteral("%1/menus-look%2.png").arg(out).arg(look)) && ok;
    }
    return ok ? 0 : 1;
}
