#pragma once

#include "game/menus/SkinChoice.h"
#include "game/menus/ui/MenuPanel.h"

class QListWidget;

namespace zolu {

// SkinsFRM: the card skins (`SkinList`) and the whole-look list. A skin is
// applied here (the card pack loads it, CurrentSkin follows); the look change
// is only asked for, since it repaints every window.
class SkinMenu final : public MenuPanel {
    Q_OBJECT

  public:
    // `cardPack` and `settings` must outlive the menu.
    SkinMenu(Cards& cardPack, GameSettings& settings, QWidget* parent);

    // When the table window loads: looks for skin folders and lists them.
    void FillSkinList();

    // The table's ChangeSkin and ChangeSkinOnLoad; the list shows the skin in use.
    bool ChangeSkin(int index);
    void ChangeSkinOnLoad(int index);

    // Marks the look shown in the whole-look list without asking for a change
    // (the look was changed elsewhere: start-up, Configs.ini).
    void ShowWholeSkin(int look);

    QListWidget* SkinList() const { return skins_; }
    QListWidget* WholeSkinList() const { return looks_; }
    ImageButton* CloseSkinsCMD() const { return close_; }

  signals:
    // The card pictures changed: redraw the hand, the pile, the draw pile and
    // the history with the new skin.
    void SkinChanged(int index);
    // The player chose the other look (1 or 2). Going back to look 1 also lets
    // the look-2 picture store go.
    void WholeSkinRequested(int look);
    void CloseClicked();

  private:
    void ShowCurrent();

    SkinChoice choice_;
    GameSettings& settings_;
    QListWidget* skins_;
    QListWidget* looks_;
    ImageButton* close_;
};

} // namespace zolu
