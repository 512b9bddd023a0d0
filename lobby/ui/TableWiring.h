#pragma once

#include "game/Chat.h"
#include "game/TableTalk.h"
#include "game/ui/MainGame.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace zolu {

class Cards;
class ChatDirection;
class ClientHandler;
class GameSession;
class SkinMenu;
class SoundAndSkinPanel;
class SoundMenu;
class WholeSkin;
class TableSounds;
struct ConfigModel;
struct GameSettings;

// The table window joined to what lies behind it in the program: the
// session's chat, kick frame and spectate buttons (TableTalk), the server information of a joined game, the sounds and the
// music, and the menus that choose them, the card skin and the chat's
// writing direction. The program owns one for its table window, made with
// the window; the sounds themselves are the program's and play without it.
class TableWiring final : public QObject, private ChatEvents {
    Q_OBJECT

  public:
    struct Parts {
        MainGame& window;
        // Its table talk (chat, kick frame, spectate buttons) is the one the
        // dedicated host runs too; this window is its chat's events.
        GameSession& session;
        ClientHandler& client;
        Cards& cardPack;
        GameSettings& settings;
        ConfigModel& config; // "Play Sounds", "Play Music" and the rest; the ban list
        TableSounds& sounds; // the sound menu shows their music from now on
        // The player chose the other window look in the skin menu.
        std::function<void(int look)> changeWholeSkin;
    };

    // Everything in `parts` must outlive this object. Builds the menus into
    // the window's frames at once.
    explicit TableWiring(Parts parts);
    ~TableWiring() override;
    TableWiring(const TableWiring&) = delete;
    TableWiring& operator=(const TableWiring&) = delete;

    // Sets the window's hooks for the chat line and the picture over the
    // chat (its timer is one of the program's table timers), the kick frame, spectating,
    // the server information, sounds and music. Hooks the program set before
    // are kept; tableShown is run after the talk learns that the table opened.
    void AddHooks(MainGame::Hooks& hooks);

    // The table opened: the song order is made and, with "Play Music", a song starts.
    void StartMusic();

    // The sound and skin menus' close buttons (kCloseMusicSet, kCloseSkinsSet) take
    // their pictures from the look change from now on, like the table's own buttons.
    void JoinLooks(WholeSkin& looks);

    TableTalk& Talk() { return talk_; }

  private:
    void BuildMenus();
    void FollowLook(int look);

    // ChatEvents
    void Beep() override;
    void ShowNotice(std::string_view text) override;
    void ShowVuzar() override;
    void ChatChanged() override;

    MainGame& window_;
    ClientHandler& client_;
    Cards& cardPack_;
    GameSettings& settings_;
    ConfigModel& config_;
    std::function<void(int)> changeWholeSkin_;
    GameSession& session_;
    TableTalk& talk_;
    // Children of the window's frames: they go with the window.
    QPointer<SoundAndSkinPanel> soundAndSkin_;
    QPointer<SoundMenu> soundMenu_;
    QPointer<SkinMenu> skinMenu_;
    QPointer<ChatDirection> chatDirection_;
    TableSounds& sounds_;
    bool skinsListed_ = false;
};

} // namespace zolu
