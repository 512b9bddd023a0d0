/*
 * GameSession joins a Table and its HostHandler to a ConFRM connection manager by implementing the
 * interfaces each side calls. The manager calls in with incoming data, removed players and seat
 * facts, while the table and host handler call in to send, check hosting and read admission facts.
 * Calls from the manager go first to a handler installed in handlers_ and only then fall back to
 * the host handler. ResetTransport can swap the manager, so every transport call reaches it
 * through con_ at the moment of the call.
 */
#include "lobby/GameSession.h"

#include <QTimer>

#include <algorithm>

namespace zolu {

GameSession::GameSession(const GameSettings& settings, const OptionsModel& options, Parts parts)
    : settings_(settings), options_(options), random_(parts.random), transport_(std::move(parts.transport)),
      localAddresses_(std::move(parts.localAddresses)) {
    // The manager is built first. The table and host handler get this session as their link and
    // reach the manager through con_, and host_ needs *table_ to exist, so the order of these
    // three lines matters.
    con_ = MakeManager();
    table_ = std::make_unique<Table>(settings_, static_cast<TableLink&>(*this), parts.timers, random_);
    host_ = std::make_unique<HostHandler>(*table_, static_cast<TableLink&>(*this),
                                          static_cast<HostServices&>(*this), parts.timers);
}

GameSession::~GameSession() {
    // The table's timers go before the managers it sends through.
    host_.reset();
    table_.reset();
    retired_.clear();
    con_.reset();
}

std::unique_ptr<ConFRM> GameSession::MakeManager() {
    return std::make_unique<ConFRM>(static_cast<ConnectionTable&>(*this), static_cast<LobbyLink&>(*this),
                                    static_cast<AdmissionFacts&>(*this), transport_, nullptr,
                                    localAddresses_);
}

// The port is read before the reset so the new manager can be set to it: a session on port 5000 is
// still on 5000 afterwards.
void GameSession::ResetTransport() {
    const uint16_t port = con_->GetPort();
    // Closing everything now frees the port for the next host at once; the
    // object itself may still be on the call stack.
    con_->CancelHost();
    con_->ResetAll();
    retired_.push_back(std::move(con_));
    // The zero-delay shot runs once control returns to the event loop and is tied to context_, so
    // the parked manager is freed only after the current call stack has unwound.
    QTimer::singleShot(0, &context_, [this] { retired_.clear(); });

    con_ = MakeManager();
    con_->ChangePort(port);
    con_->ResetAll();
}

void GameSession::StartHostedGame(std::string_view playerName) {
    table_->SetPlayerName(playerName);
    table_->StartGame();
    host_->StartWatching();
}

// Returns the table to an empty, idle state. The host handler stops watching first, then every
// table timer is stopped so none fires into a half-reset table, then the lists and per-seat flags
// are cleared for all kSeats seats.
void GameSession::CloseTable() {
    host_->StopWatching();
    Table& t = *table_;
    t.AutoDealTimer().Stop();
    t.AutoDealTimer().SetInterval(0);
    t.TimeOutTimer().Stop();
    t.BotTimer().Stop();
    t.KickTimer().Stop();

    t.ResetSpecs();
    t.ResetPlaying();
    t.ResetVersions();
    t.ResetScore();
    t.ResetTable();
    t.SetMyTurn(false);
    t.SetRoundInProgress(false);
    for (int seat = 0; seat < kSeats; ++seat) {
        t.SetBot(seat, false);
        t.SetKickPending(seat, false);
        t.SetWaitingToPlay(seat, false);
        t.SetConName("", seat);
    }
}

// ---- what the connection manager asks of the table --------------------------------

void GameSession::ProcessServerData(int16_t Index, const std::string& ComType,
                                    const std::string& TheCommand) {
    // An installed serverData handler takes all server data. Only without one does the host
    // handler see it, and only while this copy is hosting; with neither, the data goes nowhere.
    if (handlers_.serverData)
        handlers_.serverData(Index, ComType, TheCommand);
    else if (con_->AmIHosting())
        host_->ProcessServerData(Index, ComType, TheCommand);
}

void GameSession::ProcessClientData(const std::string& ComType, const std::string& TheCommand) {
    if (handlers_.clientData) handlers_.clientData(ComType, TheCommand);
}

void GameSession::RemovePlayer(int16_t Index, bool Error) {
    // Without a removePlayer handler the host handler is told the connection closed, and Error is
    // not passed on in that case.
    if (handlers_.removePlayer)
        handlers_.removePlayer(Index, Error);
    else
        host_->ConnectionClosed(Index);
}

int16_t GameSession::NumberOfPlayers() const {
    return table_->NumberOfPlayers();
}

bool GameSession::GetBot(int16_t Index) const {
    return table_->GetBot(Index);
}

std::string GameSession::GetConName(int16_t Index) const {
    return table_->GetConName(Index);
}

void GameSession::PlaySound(const std::string& SoundName) {
    if (handlers_.playSound) handlers_.playSound(SoundName);
}

// ---- what the table asks of the transport -------------------------------------------

void GameSession::SendData(const std::string& text, int16_t seat) {
    con_->SendData(text, seat);
}

void GameSession::SendToEverybody(const std::string& text, int16_t except) {
    con_->SendToEverybody(text, except);
}

bool GameSession::AmIHosting() const {
    return con_->AmIHosting();
}

bool GameSession::GetConnected(int16_t seat) const {
    return con_->GetConnected(seat);
}

void GameSession::SetConnected(int16_t seat, bool connected) {
    con_->SetConnected(seat, connected);
}

// ---- the host's admission facts -----------------------------------------------------

std::vector<std::string> GameSession::BanList() const {
    return options_.Bans.Entries();
}

int16_t GameSession::MaxPlayers() const {
    return settings_.MaxPlayers;
}

std::string GameSession::GameVersion() const {
    return settings_.GameVersion;
}

// ---- the host handler's view of the connections -----------------------------------------

bool GameSession::IsBanned(const std::string& address) const {
    return options_.Bans.Contains(address) ||
           std::find(addedBans_.begin(), addedBans_.end(), address) != addedBans_.end();
}

void GameSession::AddBannedIP(const std::string& address) {
    // An address that is already banned returns here, so neither list gains a duplicate. After
    // banKeeper_ has had its turn, IsBanned is asked again to learn whether the options' list took
    // the address.
    if (IsBanned(address)) return;
    // The options' list is the options dialog's to change: it hears of the ban
    // when it is there; otherwise this run keeps the ban beside it.
    if (banKeeper_) banKeeper_(address);
    // An address the list refuses (not in dotted form) is still banned for this run.
    if (!IsBanned(address)) addedBans_.push_back(address);
}

proto::ServerInfoInput GameSession::ServerInfo() const {
    proto::ServerInfoInput in;
    in.gameName = options_.GameName;
    const uint16_t listening = con_->ListeningPort();
    // A listening port of 0 is treated as none, and the manager's set port is reported instead:
    // listening 0 with GetPort 5000 gives 5000.
    in.port = listening != 0 ? listening : con_->GetPort();
    // Any AutoDeal value above zero counts as checked.
    in.autoDealChecked = settings_.AutoDeal > 0;
    in.disablePlusThree = table_->Options().DisablePlusThree;
    in.disableCardsChanger = table_->Options().DisableCardsChanger;
    return in;
}

// ---- the lobby ------------------------------------------------------------------------

void GameSession::YouAreConnected() {
    if (lobby_) lobby_->YouAreConnected();
}

void GameSession::ReturnHere() {
    if (lobby_) lobby_->ReturnHere();
}

void GameSession::ShowError(const std::string& text) {
    if (lobby_) lobby_->ShowError(text);
}

} // namespace zolu
