#pragma once

#include "game/BotPlayers.h"
#include "game/ClientHandler.h"
#include "game/ClientUi.h"
#include "game/HostHandler.h"
#include "game/Random.h"
#include "game/RejoinView.h"
#include "game/Table.h"
#include "game/TableTalk.h"
#include "game/Timers.h"
#include "net/ConnectionLinks.h"
#include "net/ConnectionManager.h"
#include "options/GameSettings.h"
#include "options/OptionsModel.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

// The key the host hands to joining players: the host's name followed by a
// number from 1000 to 9999. Every way of hosting makes it here.
std::string MakeGameKey(std::string_view name, RandomSource& random);

// The one running game of a program copy: the connection manager, the table,
// the host's and the client's message handling, and the glue that lets each
// call the other. The windowed program, the dedicated host and the tests all
// drive this class, so a fault mended here is mended for all of them. It has
// no widgets: the windows reach it through the lobby link and the client UI.
//
// The connection manager is discarded and made afresh on every return to the
// idle lobby (a fresh manager is the surest way to have every socket closed).
// That may happen inside one of the manager's own events, so the old one is
// only parked and destroyed once the event loop is back.
class GameSession final : private ConnectionTable,
                          private TableLink,
                          private AdmissionFacts,
                          private HostServices,
                          private LobbyLink,
                          private ClientTransport,
                          private HostInbox {
  public:
    struct Parts {
        TimerSource& timers;
        RandomSource& random;
        TransportConfig transport{};
        std::vector<std::string> localAddresses{}; // this machine's, for the lobby and the options
        // Boxes and the name field for the client side, and the lobby link
        // while no lobby is set; null: a quiet one that answers nothing.
        ClientUi* ui = nullptr;
        // The bots' taunts and picks; null: `random`.
        RandomSource* botRandom = nullptr;
        // The host's rejoin tokens; null: the system's cryptographic source.
        TokenSource* tokens = nullptr;
        // Milliseconds on a clock that runs on while the program is frozen or
        // the machine sleeps, for how long a dropped client has been away;
        // unset: the timers' own clock.
        std::function<int64_t()> clock{};
    };

    // A client whose link drops while its table is open tries again every
    // kRetryMs for kRejoinMs (the host's hold) before it gives up.
    static constexpr int32_t kRetryMs = 2000;
    static constexpr int32_t kRejoinMs = HostHandler::kHoldMs;

    // What seats send goes to the session's own host handler, and what the
    // host sends to its own client handler; only the sounds may go elsewhere.
    struct MessageHandlers {
        // Unset: the table's observer plays it.
        std::function<void(const std::string& soundName)> playSound{};
    };

    // `settings` and `options` (its game name and ban list) must outlive the session.
    GameSession(const GameSettings& settings, OptionsModel& options, Parts parts);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Who hears YouAreConnected, ReturnHere and ShowError; null: the client UI.
    void SetLobby(LobbyLink* lobby) { lobby_ = lobby; }
    void SetMessageHandlers(MessageHandlers handlers) { handlers_ = std::move(handlers); }
    void SetEvents(HostEvents* events) { host_->SetEvents(events); }
    void SetRejoinView(RejoinView* view) { rejoinView_ = view; }
    // The client is coming back after its link dropped.
    bool Reconnecting() const { return rejoinLeft_ >= 0; }

    ConnectionManager& Con() { return *con_; }
    const ConnectionManager& Con() const { return *con_; }
    // What the table sends through, for those that play a seat from this
    // program (the host's bots).
    TableLink& Link() { return *this; }
    // A message as if the seat had sent it to this host: bots play through it.
    void HostMessage(int16_t seat, const std::string& tag, const std::string& data) {
        ProcessServerData(seat, tag, data);
    }
    // The password joining players must give; empty: none.
    void SetPassword(std::string password) { password_ = std::move(password); }
    // Where a ban made at the table goes (the options' ban list, which
    // Configs.ini keeps). Unset: the session keeps it for this run only.
    void SetBanKeeper(std::function<void(const std::string& address)> keep) { banKeeper_ = std::move(keep); }
    // The game information that "[JOINGAME]" and "[GAMEINFO]" carry.
    std::string MakeServerInfoText() const { return host_->MakeServerInfoText(); }
    Table& GetTable() { return *table_; }
    const Table& GetTable() const { return *table_; }
    // The host's handling of what seats send: the table window's chat and
    // kick frame work through it.
    HostHandler& Host() { return *host_; }
    ClientHandler& Client() { return *client_; }
    // The host's bots: they play through the host's own handling and take
    // and give back their seats through the host's seat keeper.
    BotPlayers& Bots() { return *bots_; }
    // The table's chat, kick frame and spectate buttons. There is one for
    // every way of running a table, window or none, so that a peer's line, the
    // creator's mute and a kick take the same road everywhere. Its lines and
    // sounds reach the table's observer.
    TableTalk& Talk() { return *talk_; }
    // Who hears the chat's beeps, notices and redraws (the table window);
    // null: nobody.
    void SetChatEvents(ChatEvents* events) { talkRelay_.events = events; }
    const ClientHandler& Client() const { return *client_; }
    RandomSource& Random() { return random_; }
    const std::vector<std::string>& LocalAddresses() const { return localAddresses_; }

    // Listens on the port (0: any free one) and opens the table as its host,
    // whose seat takes the name; the game's key is made from that name.
    bool HostGame(uint16_t port, std::string_view playerName);
    // The table opens for the host, whose seat takes the lobby's name.
    void StartHostedGame(std::string_view playerName);
    void Connect(const std::string& address, uint16_t port);
    // The port the game really listens on; 0 when not hosting.
    uint16_t ListeningPort() const { return con_->ListeningPort(); }
    // No more players are admitted (existing ones stay).
    void SetLocked(bool locked) { con_->SetGameClosed(locked); }

    // The transport's share of going back to the lobby: every seat's
    // connection state is forgotten and a fresh manager takes over on the
    // port the old one had.
    void ResetTransport();
    // Managers discarded and not yet destroyed.
    std::size_t RetiredManagers() const { return retired_.size(); }

    // Everything the table held for the game just left goes: its timers stop,
    // hands, pile and round end, and every seat (all eight, whatever
    // MaxPlayers is now) loses its name, bot, spectator, playing, waiting,
    // kick and score state.
    void CloseTable();
    // Leaving on purpose is said, so that nobody waits for a return: a
    // client's seat is freed at once, and a host's clients give their tables
    // up. Closing the table and the transport say it themselves; the program
    // says it before it closes its connections.
    void SayGoodbye();

  private:
    // ConnectionTable (and HostInbox: a bot's message is handled like a seat's)
    void ProcessServerData(int16_t Index, const std::string& ComType, const std::string& TheCommand) override;
    bool SeatHeld(int16_t Index) const override { return host_->Seats().Away(Index); }
    bool Admitted(int16_t Index) const override { return host_->Seats().Connected(Index); }
    void SeatOpened(int16_t Index) override;
    void ProcessClientData(const std::string& ComType, const std::string& TheCommand) override;
    void RemovePlayer(int16_t Index, bool Error) override;
    int16_t NumberOfPlayers() const override;
    bool GetBot(int16_t Index) const override;
    std::string GetConName(int16_t Index) const override;
    bool ReachesUnadmitted(int16_t Index, const std::string& ComType) const override;
    void PlaySound(const std::string& SoundName) override;

    // TableLink
    void SendData(const std::string& text, int16_t seat) override;
    void SendToEverybody(const std::string& text, int16_t except) override;
    bool AmIHosting() const override;
    bool GetConnected(int16_t seat) const override;
    bool GetAway(int16_t seat) const override;

    // AdmissionFacts
    int16_t MaxPlayers() const override;
    std::string GameVersion() const override;

    // HostServices
    std::string PeerAddress(int16_t seat) const override { return con_->GetIPAddressRisk(seat); }
    bool ConnectionOpen(int16_t seat) const override { return !con_->GetIPAddressRisk(seat).empty(); }
    void CloseConnection(int16_t seat) override { con_->ConClosed(seat, false); }
    bool IsBanned(const std::string& address) const override;
    void AddBannedIP(const std::string& address) override;
    std::string Password() const override { return password_; }
    bool GameLocked() const override { return con_->GetGameClosed(); }
    proto::ServerInfoInput ServerInfo() const override;
    bool MoveConnection(int16_t from, int16_t to) override { return con_->MoveConnection(from, to); }

    // LobbyLink, passed on to the lobby
    void YouAreConnected() override;
    void ReturnHere() override;
    void ShowError(const std::string& text) override;

    // ClientTransport: the address shown to the player is that of the
    // connection itself, whatever was typed or picked from a list.
    void CloseLink() override { con_->ResetAll(); }
    std::string HostAddress() const override { return con_->LinkPeerAddress(); }

    // The talk's way to the table's observer, whichever is set at the time,
    // and to the window's chat events.
    struct TalkRelay final : TableObserver, ChatEvents {
        GameSession& session;
        ChatEvents* events = nullptr;
        explicit TalkRelay(GameSession& s) : session(s) {}
        void PlaySound(std::string_view name) override;
        void AppendChat(std::string_view line) override;
        void Beep() override;
        void ShowNotice(std::string_view text) override;
        void ShowVuzar() override;
        void ClearInput() override;
        void ChatChanged() override;
    };

    LobbyLink* Lobby();
    // The client's way back after a dropped link.
    bool BeginRejoin(const std::string& error);
    void OnRejoinBeat();
    void RejoinEnded(bool taken, ClientHandler::Ending why);
    ClientHandler::RejoinDone RejoinAnswer();
    void StopRejoin();
    std::unique_ptr<ConnectionManager> MakeManager();

    const GameSettings& settings_;
    OptionsModel& options_;
    RandomSource& random_;
    const TransportConfig transport_;
    const std::vector<std::string> localAddresses_;
    std::unique_ptr<TokenSource> systemTokens_;
    std::unique_ptr<ClientUi> quietUi_;
    ClientUi& ui_;
    LobbyLink* lobby_ = nullptr;
    MessageHandlers handlers_;

    std::unique_ptr<ConnectionManager> con_;
    std::vector<std::unique_ptr<ConnectionManager>> retired_;
    std::unique_ptr<Table> table_;
    std::unique_ptr<HostHandler> host_;
    std::unique_ptr<ClientHandler> client_;
    std::unique_ptr<BotPlayers> bots_;
    TalkRelay talkRelay_{*this};
    std::unique_ptr<TableTalk> talk_;
    std::string password_;
    std::function<void(const std::string&)> banKeeper_;
    std::vector<std::string> addedBans_; // bans made during this run
    QObject context_;                    // deferred deletions die with the session

    std::string address_; // where the client connected, for coming back
    uint16_t port_ = 0;
    RejoinView* rejoinView_ = nullptr;
    std::unique_ptr<Timer> rejoinBeat_; // one second
    std::function<int64_t()> clock_;
    int rejoinLeft_ = -1;     // seconds; -1: not coming back
    int64_t rejoinStart_ = 0; // on clock_: when the link dropped
    int64_t nextTry_ = 0;     // on clock_
};

} // namespace zolu
