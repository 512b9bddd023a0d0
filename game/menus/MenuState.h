#pragma once

#include <array>
#include <cstddef>

namespace zolu {

// The pieces of the table's menus that come and go. `MenuFrame` is the picture
// that look 2 puts behind the menu frame.
enum class MenuPart { MenuFRM, MenuFrame, SoundAndSkinFRM, SoundFRM, SkinsFRM };
inline constexpr std::size_t kMenuPartCount = 5;

// Every button of the menus. The kick frame belongs to the table, which opens
// it on KickMenuCMD; it is not one of the panels above.
enum class MenuPress {
    MenuCMD,
    CloseMenuCMD,
    SoundAndSkinCMD,
    SoundMenuCMD,
    SkinMenuCMD,
    CloseSoundAndSkin,
    CloseMusicCMD,
    CloseSkinsCMD,
    OptionsCMD,
    SpecCMD,
    UnSpecCMD,
    AddBotCMD,
    KickMenuCMD,
    ServerInfoCMD,
};

// Which menu frames show and whether the menu button can be pressed, for the
// look in use. The windows follow this object after every press; it holds no
// pixels so the rules can be checked on their own.
class MenuState {
  public:
    explicit MenuState(int look = 1) { SetLook(look); }

    // Any look other than 2 is look 1. Look 2 backs an open menu frame with
    // its picture; look 1 has no picture.
    void SetLook(int look);
    int Look() const { return look_; }

    void Press(MenuPress button);

    bool Shown(MenuPart panel) const { return shown_[static_cast<std::size_t>(panel)]; }
    bool MenuCMDEnabled() const { return menuEnabled_; }

  private:
    void Show(MenuPart panel, bool shown) { shown_[static_cast<std::size_t>(panel)] = shown; }
    void CloseMenu();

    int look_ = 1;
    std::array<bool, kMenuPartCount> shown_{};
    bool menuEnabled_ = true;
};

} // namespace zolu
