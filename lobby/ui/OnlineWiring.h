#pragma once

#include "options/ConfigFile.h"
#include "options/GameSettings.h"
#include "options/OptionsController.h"
#include "options/ui/Options.h"
#include "registry/Publisher.h"
#include "registry/ReachAnswer.h"
#include "registry/RegistryEndpoint.h"
#include "registry/RegistryRequests.h"
#include "registry/ui/Closer.h"
#include "registry/ui/SearchPanel.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zolu {

class GameSession;
class PreGame;
struct LobbyPeers;

// Where the program finds its registry and how its online pieces keep time.
struct OnlineSetup {
    std::optional<RegistryEndpoint> registry; // none: ZOLU_REGISTRY, else the default
    SearchPanelIntervals search;
    CloserIntervals closer;
};

// The program's online side and its options dialog, joined to the running
// game: the registry client behind the lobby's search panel and news, the
// publishing of a hosted game, the options dialog whose OK changes the game
// being played, and the shutdown window that waits for a withdrawal.
//
// The program owns one; the lobby reaches it through its peers, the table
// window through OpenOptions and UpdateOnlineGame.
class OnlineWiring final {
  public:
    struct Parts {
        GameSession& session;
        GameSettings& settings;
        ConfigModel& config;
        TimerSource& timers; // the five-minute refresh of a published game
        OnlineSetup setup;
        uint32_t seed = 0;
        // The table window, to be held while the dialog is up; null: none.
        std::function<QWidget*()> tableWindow;
        // The options window was just built (hidden, in the lobby's look).
        std::function<void(Options&)> optionsBuilt;
    };

    explicit OnlineWiring(Parts parts);
    ~OnlineWiring();
    OnlineWiring(const OnlineWiring&) = delete;
    OnlineWiring& operator=(const OnlineWiring&) = delete;

    // The lobby's ways into the dialog and the registry.
    void FillPeers(LobbyPeers& peers);
    // Puts the search panel into the lobby. The options window is built when
    // it is first opened.
    void JoinLobby(PreGame& lobby);
    // This machine's addresses, for the dialog's copy of the list.
    void SetIPList(std::vector<std::string> addresses);
    // The running game takes what the dialog's model holds now: the password
    // joining players must give, the card options, taunts, publishing, and
    // bans made at the table going into the dialog's list.
    void ApplyGameOptions();

    // The table's options button: the game panel, titled "Game Options".
    void OpenOptions();
    // The lobby's two options buttons.
    void OpenOptions(bool connectionPanel);
    // Hidden without a word (the program going back to its lobby); the
    // windows it held take input again.
    void HideOptions();
    // Both win-mode and both game-mode choices offered again.
    void EnableModeChoices();

    // Publishes or refreshes the hosted game (only while hosting with
    // publishing on); withdraws it (only with publishing on). While `hold`
    // (see HoldPublishing) says so, a publish waits for ReleasePublishing.
    void UpdateOnlineGame();
    // A publish made while `hold` answers true waits: the router may still be
    // opening the port, and the registry would find it closed.
    void HoldPublishing(std::function<bool()> hold) { hold_ = std::move(hold); }
    // Sends the publish that waited, if one did.
    void ReleasePublishing();

    // A new hosting: the registry's first answer about reaching it, to a
    // publish made from now on, goes to `told` (once; none from an older
    // registry).
    void HostingStarted();
    void SetReachListener(std::function<void(const ReachAnswer&)> told) { reachTold_ = std::move(told); }
    void UnPostMe();
    bool UnpublishDone() const;
    // Publish and withdraw requests not finished yet, a gathered publish
    // (waiting for the end of its second) counted among them.
    std::size_t RequestsWaiting() const { return requests_->Waiting() + (publisher_->Gathering() ? 1 : 0); }

    // The lobby's close: the shutdown window shows and, once the pending
    // withdrawal is done (at most 4 seconds), runs `unloadAll` once.
    // `alsoDone`, when given, is one more thing to wait for (the router).
    void ShowCloser(int16_t look, std::function<void()> unloadAll, std::function<bool()> alsoDone = nullptr);
    // Unloading steps: the registry client's downloads, the dialog, the shutdown window.
    void UnloadFindGames();
    void UnloadOptions();
    void UnloadCloser();

    OptionsController& Controller() { return *controller_; }
    // The options window, built (hidden, in the lobby's look) on the first call.
    Options* OptionsWindow();
    Closer* CloserWindow() const { return closer_.data(); }
    SearchPanel* Search() const { return panel_.data(); }
    const RegistryEndpoint& Endpoint() const { return endpoint_; }

  private:
    class GameTarget;
    PublishSnapshot Snapshot() const;
    void Replied(const RegistryRequests::Outcome& outcome);
    void HoldWindows();
    void ReleaseWindows();

    GameSession& session_;
    GameSettings& settings_;
    ConfigModel& config_;
    const OnlineSetup setup_;
    const RegistryEndpoint endpoint_;
    std::function<QWidget*()> tableWindow_;
    std::function<void(Options&)> optionsBuilt_;
    std::unique_ptr<RegistryRequests> requests_;
    std::unique_ptr<Publisher> publisher_;
    std::unique_ptr<GameTarget> target_;
    std::unique_ptr<OptionsController> controller_;
    QPointer<PreGame> lobby_;
    QPointer<SearchPanel> panel_; // the lobby owns it
    QPointer<Options> window_;    // no parent: deleted here or by its unload
    bool unloaded_ = false;
    QPointer<Closer> closer_;
    QPointer<QWidget> heldTable_;
    std::function<bool()> hold_;
    bool publishHeld_ = false;
    std::function<void(const ReachAnswer&)> reachTold_;
    uint64_t hostingFirstId_ = 0; // requests before it belong to an earlier hosting
    bool reachSaid_ = true;       // nothing to tell before a hosting starts
};

} // namespace zolu
