#include "game/menus/MenuState.h"

namespace zolu {

void MenuState::SetLook(int look) {
    look_ = look == 2 ? 2 : 1;
    // The picture only ever backs an open menu; switching looks with the menu
    // open brings it in or takes it away.
    Show(MenuPart::MenuFrame, look_ == 2 && Shown(MenuPart::MenuFRM));
}

void MenuState::CloseMenu() {
    Show(MenuPart::MenuFRM, false);
    Show(MenuPart::MenuFrame, false);
    menuEnabled_ = true;
}

void MenuState::Press(MenuPress button) {
    switch (button) {
    case MenuPress::MenuCMD:
        if (!menuEnabled_) return;
        Show(MenuPart::MenuFRM, true);
        Show(MenuPart::MenuFrame, look_ == 2);
        menuEnabled_ = false;
        return;
    case MenuPress::CloseMenuCMD:
        CloseMenu();
        return;
    case MenuPress::OptionsCMD:
    case MenuPress::SpecCMD:
    case MenuPress::UnSpecCMD:
    case MenuPress::AddBotCMD:
        // The menu steps aside once the button has done its work. Both looks
        // give the menu button back: a menu closed by its own buttons must be
        // reachable again.
        CloseMenu();
        return;
    case MenuPress::SoundAndSkinCMD:
        Show(MenuPart::SoundAndSkinFRM, true);
        return;
    case MenuPress::SoundMenuCMD:
        Show(MenuPart::SoundFRM, true);
        Show(MenuPart::SoundAndSkinFRM, false);
        return;
    case MenuPress::SkinMenuCMD:
        Show(MenuPart::SkinsFRM, true);
        Show(MenuPart::SoundAndSkinFRM, false);
        return;
    case MenuPress::CloseSoundAndSkin:
        Show(MenuPart::SoundAndSkinFRM, false);
        return;
    case MenuPress::CloseMusicCMD:
        Show(MenuPart::SoundFRM, false);
        return;
    case MenuPress::CloseSkinsCMD:
        Show(MenuPart::SkinsFRM, false);
        return;
    case MenuPress::KickMenuCMD:
    case MenuPress::ServerInfoCMD:
        return; // the kick frame or a message box opens over the menu, which stays
    }
}

} // namespace zolu
