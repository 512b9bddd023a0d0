// Pictures of the table's menu frames in both looks, on a plain stand-in for
// the table's background, for looking at them.
//   zolu_table_menus_shots <folder>
#include "cards/Cards.h"
#include "cards/ui/PicCom.h"
#include "game/sound/ui/ChatDirection.h"
#include "game/sound/ui/MenuState.h"
#include "game/sound/ui/SkinMenu.h"
#include "game/sound/ui/SoundMenu.h"
#include "game/sound/ui/TableMenus.h"
#include "options/ConfigFile.h"
#include "options/GameSettings.h"
#include "ui/WindowArt.h"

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

bool Save(QWidget& widget, const QString& path) {
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("table-menus-shots");
    QDir().mkpath(out);
    bool ok = true;

    for (int look : {1, 2}) {
        Backdrop table(look);
        table.resize(1000, 340);
        GameSettings settings;
        settings.WholeSkin = static_cast<int16_t>(look);
        SoundSwitches switches;
        Cards cards(out); // no Skins folder there: only the built-in entries
        TableMenus menus(&table, switches, cards, settings);
        menus.SkinsFRM()->FillSkinList();
        menus.SkinsFRM()->SkinList()->addItem(QStringLiteral("Pirate Deck")); // as a found folder reads
        menus.MenuCMD()->move(16, 40);
        menus.ReplaceFrames(QPoint(30, 60));
        menus.ShowHostButtons(true);
        menus.Press(MenuPress::MenuCMD);
        menus.SoundFRM()->SongShown(7, "A Pirate I Was Meant To Be!!!");
        table.show();

        // The four frames side by side: each one is shown at its own spot here.
        QWidget* frames[] = {menus.MenuFRM(), menus.SoundAndSkinFRM(), menus.SoundFRM(), menus.SkinsFRM()};
        int x = 30;
        for (QWidget* frame : frames) {
            frame->move(x, 60);
            frame->show();
            x += 240;
        }
        menus.MenuFrame()->move(menus.MenuFRM()->pos() -
                                QPoint(MenuFramePicture::kBorder, MenuFramePicture::kBorder));

        auto* chat = new QTextEdit(&table);
        chat->setGeometry(30, 0, 0, 0);
        chat->hide();
        auto* direction = new ChatDirection(&table);
        direction->SetLook(look);
        direction->move(700, 30);
        direction->show();
        ok = Save(table, QStringLiteral("%1/menus-look%2.png").arg(out).arg(look)) && ok;

        // The menu as it opens on the table, with the sound and skin frame over it.
        menus.Press(MenuPress::SoundAndSkinCMD);
        menus.ReplaceFrames(QPoint(30, 60));
        menus.SoundFRM()->hide();
        menus.SkinsFRM()->hide();
        Save(table, QStringLiteral("%1/stacked-look%2.png").arg(out).arg(look));
    }
    return ok ? 0 : 1;
}
