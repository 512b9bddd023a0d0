#pragma once

#include "cards/Cards.h"
#include "game/BotPlayers.h"
#include "game/ClientHandler.h"
#include "game/Random.h"
#include "game/TableView.h"
#include "game/Timers.h"
#include "game/net/GameSession.h"
#include "lobby/ui/LoadingForm.h"
#include "lobby/ui/OnlineWiring.h"
#include "lobby/ui/PreGame.h"
#include "lobby/ui/StartUp.h"
#include "lobby/ui/WholeSkin.h"
#include "net/AddressLookup.h"
#include "net/router/PortOpener.h"
#include "options/ConfigFile.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <random>

namespace zolu {

class CreditsOpener;
class MediaSink;
class MainGame;
class ReconnectBanner;
class TableSounds;
class TableWiring;

// What one run of the program is made from. Everything has the program's
// choice when left empty; tests put in a folder of their own, loopback, a
// fixed address list and hand-driven timers.
struct ProgramSetup {
    QString appPath;    // the program's folder: Sounds/ is found there or in ../share/zolu/
    QString configPath; // Configs.ini
    QString skinsBase;  // holds Skins/; empty: the program's rule
    TransportConfig transport;
    std::unique_ptr<AddressSource> addresses; // null: the system's interfaces
    std::unique_ptr<TimerSource> timers;      // null: real timers
    uint64_t seed = 0;                        // the table's luck, the default name, the game key
    ScheduleOnce schedule;                    // null: single-shot Qt timers
    std::function<void()> quit;               // null: the application quits
    OnlineSetup online;                       // the registry: ZOLU_REGISTRY unless given
    MediaSink* effects = nullptr;             // null: the real effects player; else outlives the program
    // Once, soon after the lobby is on the screen: what the first screen need
    // not wait for (main sets the window icon).
    std::function<void()> afterLobbyShown;
    // The home router, used only while hosting with "Open the port on my router" on.
    RouterSetup router = RouterSetupFromEnvironment();
};

// The whole ZOLUv2 program put together: the splash, the lobby and the game
// behind it, Configs.ini, and the one way out. main() makes one and calls Begin.
class ZoluProgram final : private ConfigEvents, private TableObserver {
  public:
    explicit ZoluProgram(ProgramSetup setup);
    ~ZoluProgram() override;
    ZoluProgram(const ZoluProgram&) = delete;
    ZoluProgram& operator=(const ZoluProgram&) = delete;

    // The splash shows; about 1 ms later the lobby is built behind it and shown.
    void Begin();
    StartUp::Stage Stage() const { return startUp_.CurrentStage(); }

    // The game window. The start does not build it: it is built, in the look
    // shown then, when the table first opens or when anything first asks for
    // it - a table event that shows in it, or this call once the lobby is
    // built (null before).
    MainGame* TableWindow();
    // The game window if it has been built, else null; builds nothing.
    MainGame* BuiltTableWindow() const;
    BotPlayers& Bots() { return session_->Bots(); }
    // The hosted game's port on the home router.
    PortOpener& Router() { return *router_; }

    // The lobby's close button: writes Configs.ini and unloads every window,
    // once, however many times it is asked.
    void CloseProgram();
    // A stop from outside the windows (a signal): CloseProgram once the lobby
    // is up, after leaving the table first when the player is at one. Before
    // that Configs.ini has not been read, so writing it would lose the user's
    // settings: the program ends without touching it.
    void Stop();

    // The options dialog on its game panel: the table window's options button.
    void OpenOptions() { online_->OpenOptions(); }
    // The registry, the search panel's client, publishing and the options dialog.
    OnlineWiring& Online() { return *online_; }
    // What this program, as a client, was told by its host.
    const ClientHandler& Client() const { return session_->Client(); }

    PreGame* Lobby() const { return lobby_; }
    LoadingForm* Splash() const { return splash_; }
    GameSession& Session() { return *session_; }
    const ReconnectBanner* Banner() const { return reconnectBanner_.get(); }
    GameSettings& Settings() { return settings_; }
    ConfigModel& Config() { return config_; }
    Cards& CardPack() { return cardPack_; }
    const TableWideValues& WideValues() const { return wide_; }
    // Where the table finds its sound files.
    const QString& SoundsDir() const { return soundsDir_; }
    // The window looks and the credits window, once the lobby is built.
    WholeSkin* Looks() const { return wholeSkin_.get(); }
    CreditsOpener* CreditsWindow() const { return credits_.get(); }

  private:
    void LoadLobby();
    void BuildTableWindow();
    void ConnectLooks();
    void JoinLooks(Options& options);
    void UnloadWindows();
    // Hosting, or the table window is open: leaving goes back to the lobby first.
    bool AtTable() const;
    void RouterChanged(const RouterStatus& status);
    void ReachTold(const ReachAnswer& answer);

    // ConfigEvents
    void UserNameLoaded(std::string& name) override;
    void AddressChanged(const std::string& text) override;
    void WholeSkinChanged(int16_t look) override;

    // TableObserver: a game opening shows the table; the sounds play at once;
    // what shows in the table window goes on to it, building it first when it
    // carries something a fresh window would not show by itself.
    void TableChanged() override;
    void PlaySound(std::string_view soundName) override;
    void AppendChat(std::string_view line) override;
    void ClearChat() override;
    void HistoryReset() override;
    void HistoryCard(CardIndex card, std::string_view who) override;
    void HistoryStart(int16_t value, std::string_view text) override;
    void ShowTable() override;
    void StartMusic() override;
    void RefillKickList() override;
    void UpdateOnlineGame() override;

    ProgramSetup setup_;
    QObject context_; // timers of the start die with the program
    GameSettings settings_;
    ConfigModel config_;
    TableWideValues wide_;
    std::mt19937_64 nameRandom_;
    SeededRandom tableRandom_;
    SeededRandom botRandom_;
    std::unique_ptr<TimerSource> timers_;
    Cards cardPack_;
    std::unique_ptr<GameSession> session_;
    // What the session's client side asks of the windows.
    class ClientSide;
    std::unique_ptr<ClientSide> clientSide_;
    std::unique_ptr<OnlineWiring> online_;
    class WindowLink;
    std::unique_ptr<WindowLink> windowLink_;
    QPointer<MainGame> mainGame_;
    std::unique_ptr<ConfigFile> configFile_;
    std::unique_ptr<CreditsOpener> credits_;
    std::unique_ptr<WholeSkin> wholeSkin_;
    QPointer<PreGame> lobby_;
    QPointer<LoadingForm> splash_;
    QString soundsDir_;
    int16_t buildLook_ = 1; // the look the windows are made in
    StartUp startUp_;
    bool closing_ = false;
    // The effects and the music: the lobby's too, so they are made with it.
    std::unique_ptr<TableSounds> sounds_;
    // The table window's chat, kicks, spectating, sounds and menus.
    std::unique_ptr<TableWiring> tableWiring_;
    std::unique_ptr<ReconnectBanner> reconnectBanner_;
    std::unique_ptr<PortOpener> router_;
    std::string routerSaid_; // the last router news put in the table's chat
};

} // namespace zolu
