/*
 * Joins the table window to the session's table talk, the program's sounds and the menus that
 * choose them. The constructor registers this object for the session's chat events. It then builds
 * the sound-and-skin, sound, skin and chat-direction panels into the window and points the sound
 * menu at the jukebox; the destructor withdraws both registrations. AddHooks routes the window's
 * chat, kick, spectate, server-information, sound and music hooks to the talk, the client and the
 * sounds. The ChatEvents overrides turn the chat's requests into window calls.
 */
#include "lobby/ui/TableWiring.h"

#include "game/ClientHandler.h"
#include "game/net/GameSession.h"
#include "game/menus/ui/ChatDirection.h"
#include "game/menus/ui/SkinMenu.h"
#include "game/menus/ui/SoundAndSkinPanel.h"
#include "game/menus/ui/SoundMenu.h"
#include "game/sound/output/TableAudio.h"
#include "lobby/ui/TableSounds.h"
#include "lobby/ui/WholeSkin.h"
#include "options/ConfigFile.h"
#include "options/GameSettings.h"
#include "ui/ImageButton.h"
#include "ui/Messages.h"
#include "ui/SkinSet.h"

#include <QApplication>
#include <QFrame>

#include <tuple>
#include <utility>

namespace zolu {

TableWiring::TableWiring(Parts parts)
    : window_(parts.window), client_(parts.client), cardPack_(parts.cardPack), settings_(parts.settings),
      config_(parts.config), changeWholeSkin_(std::move(parts.changeWholeSkin)), session_(parts.session),
      talk_(parts.session.Talk()), sounds_(parts.sounds) {
    // From here on, the session's chat calls Beep, ShowNotice, ShowVuzar and ChatChanged below.
    session_.SetChatEvents(this);
    BuildMenus();
    // The sound menu shows what the music does by itself (a song that cannot
    // play turns "Play Music" off).
    sounds_.ShowMusicIn(soundMenu_.data());
    // Must follow BuildMenus: soundMenu_ is null until the menu is made there.
    soundMenu_->SetJukebox(&sounds_.Audio().Music());
}

TableWiring::~TableWiring() {
    // Both registrations are withdrawn, so the session and the sounds, which outlive this object,
    // hold no pointer to it afterwards.
    session_.SetChatEvents(nullptr);
    sounds_.ShowMusicIn(nullptr);
}

void TableWiring::BuildMenus() {
    // Each panel is made without a parent; FillFrame is what places it into its frame in the
    // window.
    soundAndSkin_ = new SoundAndSkinPanel(nullptr);
    soundMenu_ = new SoundMenu(config_.Sounds, nullptr);
    skinMenu_ = new SkinMenu(cardPack_, settings_, nullptr);
    window_.FillFrame(window_.SoundAndSkinFrame(), soundAndSkin_);
    window_.FillFrame(window_.SoundFrame(), soundMenu_);
    window_.FillFrame(window_.SkinsFrame(), skinMenu_);

    connect(soundAndSkin_->SoundMenuCMD(), &ImageButton::Click, this, [this] {
        soundMenu_->ShowSwitches(); // Configs.ini may have changed them since
        window_.PressMenu(MenuPress::SoundMenuCMD);
    });
    connect(soundAndSkin_->SkinMenuCMD(), &ImageButton::Click, this, [this] {
        // Listed on first use: by then the lobby has looked for the skin folders.
        if (!skinsListed_) skinMenu_->FillSkinList();
        // Set after the first fill, so later clicks only open the menu and never list the skins
        // twice.
        skinsListed_ = true;
        window_.PressMenu(MenuPress::SkinMenuCMD);
    });
    connect(soundAndSkin_->CloseSoundAndSkin(), &ImageButton::Click, this,
            [this] { window_.PressMenu(MenuPress::CloseSoundAndSkin); });
    connect(soundMenu_, &SoundMenu::CloseClicked, this,
            [this] { window_.PressMenu(MenuPress::CloseMusicCMD); });
    connect(skinMenu_, &SkinMenu::CloseClicked, this,
            [this] { window_.PressMenu(MenuPress::CloseSkinsCMD); });
    connect(skinMenu_, &SkinMenu::SkinChanged, this, [this] { window_.SkinUpdated(); });
    // Ignored when the program supplied no changeWholeSkin.
    connect(skinMenu_, &SkinMenu::WholeSkinRequested, this, [this](int look) {
        if (changeWholeSkin_) changeWholeSkin_(look);
    });

    chatDirection_ = new ChatDirection(nullptr);
    // Right-to-left switches the chat to ChangeHBR and any other direction to ChangeENG; the
    // window's chat layout follows with the same test.
    connect(chatDirection_, &ChatDirection::DirectionChanged, this, [this](Qt::LayoutDirection direction) {
        if (direction == Qt::RightToLeft)
            talk_.GetChat().ChangeHBR();
        else
            talk_.GetChat().ChangeENG();
        window_.SetChatRightToLeft(direction == Qt::RightToLeft);
    });
    window_.SetChatDirectionRow(chatDirection_);

    // Connected first and then applied once to the current look, so the panels start in the look
    // shown and follow every later change.
    connect(&window_, &MainGame::LookChanged, this, &TableWiring::FollowLook);
    FollowLook(window_.Look());
    window_.SetSoundAndSkinReady(true);
}

void TableWiring::FollowLook(int look) {
    // The casts give the initializer list one element type; a panel already destroyed reads as
    // null through its QPointer and is skipped.
    for (MenuPanel* panel :
         {static_cast<MenuPanel*>(soundAndSkin_.data()), static_cast<MenuPanel*>(soundMenu_.data()),
          static_cast<MenuPanel*>(skinMenu_.data())})
        if (panel) panel->SetLook(look);
    if (skinMenu_) skinMenu_->ShowWholeSkin(look);
    if (chatDirection_) {
        chatDirection_->SetLook(look);
        window_.SetChatDirectionRow(chatDirection_); // its size follows the look
    }
}

void TableWiring::JoinLooks(WholeSkin& looks) {
    // Both menus' close buttons paint either look's pictures with art::CloseButton.
    const auto close = [](int look) { return art::CloseButton(look); };
    for (const auto& [set, panel, button] :
         {std::tuple<int, MenuPanel*, ImageButton*>{kCloseMusicSet, soundMenu_.data(),
                                                    soundMenu_->CloseMusicCMD()},
          std::tuple<int, MenuPanel*, ImageButton*>{kCloseSkinsSet, skinMenu_.data(),
                                                    skinMenu_->CloseSkinsCMD()}}) {
        // The panel painted the look shown; a store made later keeps the other.
        panel->HandPicturesToLookChange(button);
        // Registered after the hand-over; if a store exists, AddButton gives it the other look's
        // close pictures at once.
        looks.AddButton(set, button, close);
    }
}

void TableWiring::AddHooks(MainGame::Hooks& hooks) {
    // The chat hooks all reach the same chat object through talk_, so they need the session to
    // outlive this object.
    hooks.chatLine = [this](const std::string& line) { talk_.GetChat().SendChatLine(line); };
    hooks.chatCoverClicked = [this] { talk_.GetChat().ClickCover(); };
    hooks.chatDoubleClicked = [this] { talk_.GetChat().DoubleClickChat(); };
    hooks.chatOutputChanged = [this] { talk_.GetChat().ChatTextChanged(); };
    // Shows the cover state once now, before the chat reports any change of its own.
    ChatChanged();
    hooks.kickEntries = [this] { return talk_.KickEntries(); };
    hooks.kick = [this](const std::string& entry, bool ban) { talk_.Kick(entry, ban); };
    hooks.spectate = [this] { talk_.Spectate().PressSpec(); };
    hooks.unSpectate = [this] { talk_.Spectate().PressUnSpec(); };
    hooks.serverInfoText = [this] { return client_.ServerInfoText(); };
    hooks.playSound = [this](std::string_view soundName) { sounds_.PlaySound(soundName); };
    hooks.startMusic = [this] { StartMusic(); };
    // Wraps any tableShown set earlier: the talk learns first that the table opened, then the
    // earlier hook runs. Moving it into the capture keeps it alive while the field is replaced.
    hooks.tableShown = [this, shown = std::move(hooks.tableShown)] {
        talk_.TableOpened();
        if (shown) shown();
    };
}

void TableWiring::StartMusic() {
    sounds_.Audio().Music().StartTableMusic();
    // The switches are shown again after the start, because starting can turn "Play Music" off.
    soundMenu_->ShowSwitches();
}

// ---- what the chat asks of the window ---------------------------------------------------

void TableWiring::Beep() {
    QApplication::beep();
}

void TableWiring::ShowNotice(std::string_view text) {
    // The notice is shown over the table window.
    ShowZoluMessage(&window_, MessageKind::Notice, text);
}

void TableWiring::ShowVuzar() {
    // Opens the credits window, passing true.
    window_.OpenCredits(true);
}

void TableWiring::ChatChanged() {
    // The muted picture and the locked line follow the table's own state; the
    // chat tells whether the cover lies over the chat output.
    window_.SetChatCoverShown(talk_.GetChat().CoverShown());
}

} // namespace zolu
