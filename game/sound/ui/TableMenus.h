#pragma once

#include "game/sound/ui/MenuPanel.h"
#include "game/sound/ui/MenuState.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <vector>

namespace zolu {

class Cards;
class SkinMenu;
class SoundMenu;
struct GameSettings;
struct SoundSwitches;

// MenuFRM: the table's menu. OptionsCMD and ServerInfoCMD share one place, as
// do SpecCMD and UnSpecCMD; the table shows one of each pair.
class MainMenuPanel final : public MenuPanel {
    Q_OBJECT

  public:
    explicit MainMenuPanel(QWidget* parent);

    PicCom* SoundAndSkinCMD() const { return soundAndSkin_; }
    PicCom* AddBotCMD() const { return addBot_; }
    PicCom* OptionsCMD() const { return options_; }
    PicCom* ServerInfoCMD() const { return serverInfo_; }
    PicCom* SpecCMD() const { return spec_; }
    PicCom* UnSpecCMD() const { return unSpec_; }
    PicCom* KickMenuCMD() const { return kickMenu_; }
    PicCom* CloseMenuCMD() const { return close_; }

  private:
    PicCom* soundAndSkin_;
    PicCom* addBot_;
    PicCom* options_;
    PicCom* serverInfo_;
    PicCom* spec_;
    PicCom* unSpec_;
    PicCom* kickMenu_;
    PicCom* close_;
};

// SoundAndSkinFRM, "Sound and Skin Configurations": leads to the sound menu
// and the skin menu.
class SoundAndSkinPanel final : public MenuPanel {
    Q_OBJECT

  public:
    explicit SoundAndSkinPanel(QWidget* parent);

    PicCom* SoundMenuCMD() const { return soundMenu_; }
    PicCom* SkinMenuCMD() const { return skinMenu_; }
    PicCom* CloseSoundAndSkin() const { return close_; }

  private:
    PicCom* soundMenu_;
    PicCom* skinMenu_;
    PicCom* close_;
};

// The table's menus as one piece: the menu button, the four menu frames, the
// look-2 picture behind the menu, and the rules of which of them shows. Every
// widget is a child of `table`, created hidden except MenuCMD; the table
// window places MenuCMD and calls ReplaceFrames with its MenuStart.
class TableMenus final : public QObject {
    Q_OBJECT

  public:
    // Everything passed must outlive this object.
    TableMenus(QWidget* table, SoundSwitches& switches, Cards& cardPack, GameSettings& settings);

    PicCom* MenuCMD() const { return menuButton_; }
    MainMenuPanel* MenuFRM() const { return menu_; }
    MenuFramePicture* MenuFrame() const { return picture_; }
    SoundAndSkinPanel* SoundAndSkinFRM() const { return soundAndSkin_; }
    SoundMenu* SoundFRM() const { return sound_; }
    SkinMenu* SkinsFRM() const { return skins_; }

    // Every menu frame to the spot of MenuStart (its top-left corner), the
    // look-2 picture around the menu frame. Frames added with AddMenuFrame
    // (the kick frame) go there too.
    void ReplaceFrames(QPoint menuStart);
    void ReplaceFrames(const QWidget* menuStart);
    void AddMenuFrame(QWidget* frame);

    // Repaints every frame and button for the look, shows or hides the menu
    // picture as the look has it, and marks the look in the skin menu.
    void SetLook(int look);

    // The table's host and spectator switches.
    void ShowHostButtons(bool hosting);      // OptionsCMD for the host, ServerInfoCMD for a client
    void ShowSpectatorButton(bool watching); // UnSpecCMD while watching, else SpecCMD

    // A press as if on the button, then the frames follow the rules.
    void Press(MenuPress button);
    const MenuState& State() const { return state_; }

  signals:
    // The menu buttons that act. The menu has already stepped aside for
    // Options, Spec, UnSpec and AddBot when these arrive.
    void OptionsClicked();
    void ServerInfoClicked();
    void SpecClicked();
    void UnSpecClicked();
    void AddBotClicked();
    void KickMenuClicked();

  private:
    void Follow(PicCom* button, MenuPress press, void (TableMenus::*acted)() = nullptr);
    void ShowState(const MenuState& before);

    MenuState state_;
    QPoint menuStart_;
    PicCom* menuButton_;
    MainMenuPanel* menu_;
    MenuFramePicture* picture_;
    SoundAndSkinPanel* soundAndSkin_;
    SoundMenu* sound_;
    SkinMenu* skins_;
    std::vector<QPointer<QWidget>> extraFrames_;
};

} // namespace zolu
