/*
 * Ties the program's online side to the running game and the lobby. The constructor builds the
 * pieces in a fixed order. First comes the registry request client, whose replies go to Replied.
 * Next comes the Publisher, which reads the game through Snapshot. Then comes the GameTarget,
 * through which the options controller acts on the session. Last comes the controller itself. Each
 * piece takes a reference to one built before it. Opening the dialog disables the lobby and table
 * windows until OptionsClosed or HideOptions enables them again. A publish may wait while hold_
 * answers true, and ShowCloser and the Unload steps run the shutdown.
 */
#include "lobby/ui/OnlineWiring.h"

#include "game/net/GameSession.h"
#include "lobby/ui/PreGame.h"
#include "options/ui/Options.h"

#include <QWidget>

#include <utility>

namespace zolu {

// What the options dialog's OK does to the game that runs behind the lobby.
class OnlineWiring::GameTarget final : public OptionsTarget {
  public:
    explicit GameTarget(OnlineWiring& online) : online_(online) {}

    // The manager's port is narrowed to int16_t for the dialog.
    int16_t GetPort() const override { return static_cast<int16_t>(Con().GetPort()); }
    void ChangePort(int16_t port) override {
        // Zero and negative values are dropped; any other value goes to the manager unchanged.
        if (port >= 1) Con().ChangePort(static_cast<uint16_t>(port));
    }
    bool GetGameClosed() const override { return Con().GetGameClosed(); }
    void SetGameClosed(bool closed) override { Con().SetGameClosed(closed); }
    bool AmIHosting() const override { return Con().AmIHosting(); }
    void SendToEverybody(const std::string& message) override { Con().SendToEverybody(message, 0); }

    bool RoundInProgress() const override { return online_.session_.GetTable().RoundInProgress(); }
    void StopTurnTimer() override { online_.session_.GetTable().TimeOutTimer().Stop(); }
    // The table's timers belong to a hosted game: in the lobby or on a client
    // they would time out or deal a game that is not there.
    void StartTurnTimer(int32_t intervalMs) override {
        if (!AmIHosting()) return;
        Timer& timer = online_.session_.GetTable().TimeOutTimer();
        timer.Stop();
        timer.SetInterval(intervalMs);
        timer.Start();
    }
    void StopAutoDealTimer() override { online_.session_.GetTable().AutoDealTimer().Stop(); }
    void StartAutoDealTimer(int32_t intervalMs) override {
        if (!AmIHosting()) return;
        Timer& timer = online_.session_.GetTable().AutoDealTimer();
        timer.Stop();
        timer.SetInterval(intervalMs);
        timer.Start();
    }
    std::string MakeServerInfoText() const override { return online_.session_.MakeServerInfoText(); }
    // The dialog closing by itself gives input back to the windows HoldWindows disabled.
    void OptionsClosed() override { online_.ReleaseWindows(); }
    void ApplyGameOptions() override { online_.ApplyGameOptions(); }

    // OK publishes with the box set and withdraws with it clear; a game this
    // program published stays listed no longer than publishing stays on.
    void UpdateOnlineGame() override { online_.publisher_->OptionsConfirmed(); }
    void UnPostMe() override { online_.publisher_->OptionsConfirmed(); }

  private:
    // The manager is made afresh on every return to the lobby: ask each time.
    ConnectionManager& Con() const { return online_.session_.Con(); }

    OnlineWiring& online_;
};

// endpoint_ reads setup_.registry. This works because setup_ is declared before endpoint_, and
// members are initialised in declaration order, not in the order written here.
OnlineWiring::OnlineWiring(Parts parts)
    : session_(parts.session), settings_(parts.settings), config_(parts.config),
      setup_(std::move(parts.setup)),
      endpoint_(setup_.registry ? *setup_.registry : RegistryEndpoint::FromEnvironment()),
      tableWindow_(std::move(parts.tableWindow)), optionsBuilt_(std::move(parts.optionsBuilt)) {
    // The reply callback and the snapshot lambda capture this. Both live in members owned here, so
    // neither outlives the object.
    requests_ = std::make_unique<RegistryRequests>(
        endpoint_, [this](const RegistryRequests::Outcome& outcome) { Replied(outcome); });
    publisher_ = std::make_unique<Publisher>(
        *requests_, settings_, [this] { return Snapshot(); }, parts.seed, parts.timers);
    target_ = std::make_unique<GameTarget>(*this);
    controller_ = std::make_unique<OptionsController>(settings_, config_, *target_);
    // Bans made through the session land in the dialog's banned list. The destructor clears this
    // callback before anything else, so the session calls nothing on a controller being destroyed.
    session_.SetBanKeeper([this](const std::string& address) { controller_->AddBannedIP(address); });
}

OnlineWiring::~OnlineWiring() {
    session_.SetBanKeeper(nullptr);
    // UnloadOptions also enables any held windows again before deleting the dialog.
    UnloadOptions();
    // QPointer gives null if the closer is already gone, and deleting null does nothing.
    delete closer_.data();
}

PublishSnapshot OnlineWiring::Snapshot() const {
    PublishSnapshot game;
    const ConnectionManager& con = session_.Con();
    const Table& table = session_.GetTable();
    game.Hosting = con.AmIHosting();
    game.PublishGame = config_.Options.PublishGame;
    // Joining players need the port the listener really holds.
    const uint16_t listening = con.ListeningPort();
    // A listening port of 0 means nothing is listening yet, so the configured port is reported
    // instead.
    game.Port = listening != 0 ? listening : con.GetPort();
    game.GameName = config_.Options.GameName;
    game.HasPassword = !config_.Options.Password.empty();
    game.LockGame = con.GetGameClosed();
    // The seat count comes from the snapshot's own Connected array, so it follows that array's
    // size.
    for (int16_t seat = 0; seat < static_cast<int16_t>(game.Connected.size()); ++seat) {
        game.Connected[static_cast<std::size_t>(seat)] = con.GetConnected(seat);
        game.Names[static_cast<std::size_t>(seat)] = table.GetConName(seat);
    }
    return game;
}

void OnlineWiring::FillPeers(LobbyPeers& peers) {
    peers.openOptions = [this](bool connectionPanel) { OpenOptions(connectionPanel); };
    peers.hideOptions = [this] { HideOptions(); };
    peers.enableModeChoices = [this] { EnableModeChoices(); };
    peers.publishGame = [this] { UpdateOnlineGame(); };
    peers.unPostMe = [this] { UnPostMe(); };
    peers.resetSearchFlags = [this] {
        if (panel_) panel_->ResetSearch();
    };
    peers.returnSearchPanel = [this] {
        if (panel_) panel_->ReturnHere();
    };
}

void OnlineWiring::JoinLobby(PreGame& lobby) {
    lobby_ = &lobby;
    if (!panel_) {
        // Built once and without a parent; PlaceSearchPanel makes the lobby its parent. A later
        // JoinLobby call only updates lobby_.
        panel_ = new SearchPanel(endpoint_, nullptr, setup_.search);
        lobby.PlaceSearchPanel(panel_);
    }
}

Options* OnlineWiring::OptionsWindow() {
    // After UnloadOptions nothing is built again and the result may be null. The look comes from
    // the lobby when there is one, else from settings.
    if (!window_ && !unloaded_) {
        window_ = new Options(*controller_, nullptr, lobby_ ? lobby_->Look() : settings_.WholeSkin);
        // Called only on the build, never on later calls that return the existing window.
        if (optionsBuilt_) optionsBuilt_(*window_);
    }
    return window_.data();
}

void OnlineWiring::SetIPList(std::vector<std::string> addresses) {
    controller_->SetIPList(std::move(addresses));
}

void OnlineWiring::ApplyGameOptions() {
    const OptionsModel& o = config_.Options;
    session_.SetPassword(o.Password);
    Table& table = session_.GetTable();
    TableOptions options = table.Options();
    options.DisablePlusThree = o.DisablePlusThree;
    options.DisableCardsChanger = o.DisableCardsChanger;
    options.EnableTaunts = o.Taunts;
    options.PublishOnline = o.PublishGame;
    table.SetOptions(options);
}

void OnlineWiring::OpenOptions() {
    OptionsWindow();
    // Holding comes before Open, so the windows behind are already disabled when the dialog
    // appears.
    HoldWindows();
    controller_->Open(OptionsPanel::Game, "Game Options");
}

void OnlineWiring::OpenOptions(bool connectionPanel) {
    OptionsWindow();
    HoldWindows();
    controller_->Open(connectionPanel ? OptionsPanel::Connection : OptionsPanel::Game,
                      connectionPanel ? "Connection Options" : "Game Options");
}

void OnlineWiring::HideOptions() {
    controller_->Hide();
    ReleaseWindows();
}

void OnlineWiring::EnableModeChoices() {
    controller_->SetWinModeEnabled(true);
    controller_->SetGameModeEnabled(true);
}

// The dialog is modal in effect: the windows behind it take no input until it closes.
void OnlineWiring::HoldWindows() {
    if (lobby_) lobby_->setEnabled(false);
    // The table window is asked for each time, since it may differ between openings. A null
    // callback or a null answer means no table is held.
    heldTable_ = tableWindow_ ? tableWindow_() : nullptr;
    if (heldTable_) heldTable_->setEnabled(false);
}

void OnlineWiring::ReleaseWindows() {
    if (lobby_) lobby_->setEnabled(true);
    if (heldTable_) heldTable_->setEnabled(true);
    heldTable_ = nullptr;
}

void OnlineWiring::UpdateOnlineGame() {
    // The publish is only remembered, not queued. Any number of held calls lead to one publish on
    // ReleasePublishing.
    if (hold_ && hold_()) {
        publishHeld_ = true;
        return;
    }
    publisher_->UpdateOnlineGame();
}

void OnlineWiring::ReleasePublishing() {
    if (!publishHeld_) return;
    publishHeld_ = false;
    publisher_->UpdateOnlineGame();
}

void OnlineWiring::HostingStarted() {
    // Requests numbered from NextId onwards belong to this hosting. If NextId is 42, a late reply
    // to request 41 is ignored. reachSaid_ going false arms exactly one answer.
    hostingFirstId_ = requests_->NextId();
    reachSaid_ = false;
    publishHeld_ = false;
}

// Told once per hosting, and only while it lasts: a reply to a publish of an
// earlier hosting says nothing about this one.
void OnlineWiring::Replied(const RegistryRequests::Outcome& outcome) {
    // Only an answered publish from this hosting, arriving while this machine still hosts, can
    // carry the reach answer.
    if (reachSaid_ || outcome.kind != RegistryRequests::Kind::Publish || !outcome.answered ||
        outcome.id < hostingFirstId_ || !session_.Con().AmIHosting())
        return;
    const std::optional<ReachAnswer> answer = ReadReachAnswer(outcome.body);
    // A body that gives no reach answer does not use up the single telling; a later reply may
    // still provide it.
    if (!answer) return;
    reachSaid_ = true;
    if (reachTold_) reachTold_(*answer);
}

void OnlineWiring::UnPostMe() {
    // A publish still held is dropped, so ReleasePublishing cannot post the game again after it is
    // withdrawn.
    publishHeld_ = false;
    publisher_->UnPostMe();
}

bool OnlineWiring::UnpublishDone() const {
    return publisher_->UnpublishDone();
}

void OnlineWiring::ShowCloser(int16_t look, std::function<void()> unloadAll, std::function<bool()> alsoDone) {
    // A second close while the closer exists does nothing.
    if (closer_) return;
    closer_ =
        new Closer([this, alsoDone] { return publisher_->UnpublishDone() && (!alsoDone || alsoDone()); },
                   std::move(unloadAll), nullptr, setup_.closer, look);
    closer_->show();
}

void OnlineWiring::UnloadFindGames() {
    // Only a search in progress is cancelled.
    if (panel_ && panel_->Searching()) panel_->CancelSearchGames();
}

void OnlineWiring::UnloadOptions() {
    unloaded_ = true; // the program is ending: no window is built any more
    ReleaseWindows();
    // Deleting through QPointer is a no-op if the window is already gone.
    delete window_.data();
}

void OnlineWiring::UnloadCloser() {
    // Its own timer may be what runs the unloading: it goes once that is over.
    if (closer_) closer_->deleteLater();
}

} // namespace zolu
