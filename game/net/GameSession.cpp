#include "game/net/GameSession.h"

#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace zolu {

namespace {

// For a session nobody watches: no boxes, no password, no name of its own.
class QuietUi final : public ClientUi {
  public:
    void YouAreConnected() override {}
    void ReturnHere() override {}
    void ShowError(const std::string&) override {}
    std::string PlayerName() const override { return {}; }
    void AskPassword(std::string_view, PasswordAnswer answer) override { answer(std::nullopt); }
    void ShowMessage(BoxKind, std::string_view) override {}
    void ResetConnection() override {}
};

// 128 bits from the system's cryptographic source, as hexadecimal text.
class SystemTokens final : public TokenSource {
  public:
    std::string NewToken() override {
        static const char* const kHex = "0123456789abcdef";
        std::string token;
        for (int i = 0; i < 4; ++i) {
            const quint32 v = QRandomGenerator::system()->generate();
            for (int shift = 28; shift >= 0; shift -= 4)
                token += kHex[(v >> shift) & 0xF];
        }
        return token;
    }
};

} // namespace

std::string MakeGameKey(std::string_view name, RandomSource& random) {
    return std::string(name) + std::to_string(random.Uniform(1000, 9999));
}

GameSession::GameSession(const GameSettings& settings, OptionsModel& options, Parts parts)
    : settings_(settings), options_(options), random_(parts.random), transport_(std::move(parts.transport)),
      localAddresses_(std::move(parts.localAddresses)),
      systemTokens_(parts.tokens ? nullptr : std::make_unique<SystemTokens>()),
      quietUi_(parts.ui ? nullptr : std::make_unique<QuietUi>()), ui_(parts.ui ? *parts.ui : *quietUi_),
      clock_(parts.clock ? std::move(parts.clock) : [&timers = parts.timers] { return timers.NowMs(); }) {
    con_ = MakeManager();
    rejoinBeat_ = parts.timers.MakeTimer();
    rejoinBeat_->SetInterval(1000);
    rejoinBeat_->SetHandler([this] { OnRejoinBeat(); });
    table_ = std::make_unique<Table>(settings_, static_cast<TableLink&>(*this), parts.timers, random_);
    host_ = std::make_unique<HostHandler>(*table_, static_cast<TableLink&>(*this),
                                          static_cast<HostServices&>(*this), parts.timers);
    client_ = std::make_unique<ClientHandler>(*table_, static_cast<TableLink&>(*this), ui_,
                                              static_cast<ClientTransport&>(*this));
    bots_ =
        std::make_unique<BotPlayers>(*table_, static_cast<TableLink&>(*this), static_cast<HostInbox&>(*this),
                                     parts.botRandom ? *parts.botRandom : random_);
    bots_->SetSeatKeeper(&host_->Seats());
    host_->SetTokenSource(parts.tokens ? parts.tokens : systemTokens_.get());
    talk_ = std::make_unique<TableTalk>(TableTalk::Parts{.table = *table_,
                                                         .link = static_cast<TableLink&>(*this),
                                                         .output = talkRelay_,
                                                         .timers = parts.timers,
                                                         .events = talkRelay_,
                                                         .bans = options_.Bans,
                                                         .host = *host_,
                                                         .client = client_.get()});
}

GameSession::~GameSession() {
    SayGoodbye();
    rejoinBeat_.reset();
    // The table's timers go before the managers it sends through.
    talk_.reset();
    bots_.reset();
    client_.reset();
    host_.reset();
    table_.reset();
    retired_.clear();
    con_.reset();
}

std::unique_ptr<ConnectionManager> GameSession::MakeManager() {
    return std::make_unique<ConnectionManager>(
        static_cast<ConnectionTable&>(*this), static_cast<LobbyLink&>(*this),
        static_cast<AdmissionFacts&>(*this), transport_, nullptr, localAddresses_);
}

void GameSession::ResetTransport() {
    SayGoodbye();
    StopRejoin();
    client_->ForgetTable();
    host_->StopWatching();
    host_->Seats().ForgetAll();
    const uint16_t port = con_->GetPort();
    // Closing everything now frees the port for the next host at once; the
    // object itself may still be on the call stack.
    con_->CancelHost();
    con_->ResetAll();
    retired_.push_back(std::move(con_));
    QTimer::singleShot(0, &context_, [this] { retired_.clear(); });

    con_ = MakeManager();
    con_->ChangePort(port);
    con_->ResetAll();
}

bool GameSession::HostGame(uint16_t port, std::string_view playerName) {
    con_->ChangePort(port);
    if (con_->host(MakeGameKey(playerName, random_)) == 0) return false;
    StartHostedGame(playerName);
    return true;
}

void GameSession::StartHostedGame(std::string_view playerName) {
    table_->SetPlayerName(playerName);
    table_->StartGame();
    host_->StartWatching();
    talk_->TableOpened();
}

void GameSession::CloseTable() {
    SayGoodbye();
    StopRejoin();
    host_->StopWatching();
    Table& t = *table_;
    t.AutoDealTimer().Stop();
    t.AutoDealTimer().SetInterval(0);
    t.TimeOutTimer().Stop();
    t.BotTimer().Stop();

    t.ResetPlaying(); // no bot plays on behind the host
    t.ResetVersions();
    t.ResetTable();
    t.SetMyTurn(false);
    t.SetRoundInProgress(false);
    // Every seat as one never used, through the one reset of a seat record:
    // field by field, a held seat kept its "away".
    for (int seat = 0; seat < kSeats; ++seat)
        t.ClearSeat(seat);
}

// ---- what the connection manager asks of the table --------------------------------

void GameSession::ProcessServerData(int16_t Index, const std::string& ComType,
                                    const std::string& TheCommand) {
    if (con_->AmIHosting()) host_->ProcessServerData(Index, ComType, TheCommand);
}

void GameSession::SeatOpened(int16_t Index) {
    if (con_->AmIHosting()) host_->ConnectionOpened(Index);
}

void GameSession::ProcessClientData(const std::string& ComType, const std::string& TheCommand) {
    if (!con_->AmIHosting()) client_->ProcessClientData(ComType, TheCommand);
}

void GameSession::RemovePlayer(int16_t Index, bool /*Error*/) {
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

bool GameSession::ReachesUnadmitted(int16_t Index, const std::string& ComType) const {
    const auto tag = proto::TagOf(ComType);
    return tag && proto::ReachesUnadmitted(*tag) && table_->GetConName(Index).empty();
}

void GameSession::PlaySound(const std::string& SoundName) {
    // Each failed try to come back is no news to the player.
    if (Reconnecting() && SoundName == "ConnectionError") return;
    if (handlers_.playSound)
        handlers_.playSound(SoundName);
    else if (auto* o = table_->Observer())
        o->PlaySound(SoundName);
}

// ---- what the table asks of the transport -------------------------------------------

void GameSession::SendData(const std::string& text, int16_t seat) {
    // The transport drops what goes to a bot's seat; the bots hear it first.
    if (bots_ && con_->AmIHosting()) bots_->Overhear(text, seat);
    con_->SendData(text, seat);
}

void GameSession::SendToEverybody(const std::string& text, int16_t except) {
    if (bots_ && con_->AmIHosting()) bots_->OverhearAll(text, except);
    con_->SendToEverybody(text, except);
}

bool GameSession::AmIHosting() const {
    return con_->AmIHosting();
}

bool GameSession::GetConnected(int16_t seat) const {
    return con_->GetConnected(seat);
}

bool GameSession::GetAway(int16_t seat) const {
    return con_->AmIHosting() && host_->Seats().Away(seat);
}

// ---- the host's admission facts -----------------------------------------------------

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
    in.port = listening != 0 ? listening : con_->GetPort();
    in.autoDealChecked = settings_.AutoDeal > 0;
    in.disablePlusThree = table_->Options().DisablePlusThree;
    in.disableCardsChanger = table_->Options().DisableCardsChanger;
    return in;
}

// ---- the lobby ------------------------------------------------------------------------

// ---- the talk's way out ------------------------------------------------------------

void GameSession::TalkRelay::PlaySound(std::string_view name) {
    if (auto* o = session.table_->Observer()) o->PlaySound(name);
}

void GameSession::TalkRelay::AppendChat(std::string_view line) {
    if (auto* o = session.table_->Observer()) o->AppendChat(line);
}

void GameSession::TalkRelay::Beep() {
    if (events) events->Beep();
}

void GameSession::TalkRelay::ShowNotice(std::string_view text) {
    if (events) events->ShowNotice(text);
}

void GameSession::TalkRelay::ShowVuzar() {
    if (events) events->ShowVuzar();
}

void GameSession::TalkRelay::ClearInput() {
    if (events) events->ClearInput();
}

void GameSession::TalkRelay::ChatChanged() {
    if (events) events->ChatChanged();
}

LobbyLink* GameSession::Lobby() {
    return lobby_ ? lobby_ : static_cast<LobbyLink*>(&ui_);
}

void GameSession::YouAreConnected() {
    if (Reconnecting()) return;
    Lobby()->YouAreConnected();
}

// The manager reports a dropped link (and each failed try to come back) as an
// error text and a return to the lobby. With the table open and a token in
// hand, the client tries to come back instead.
void GameSession::ReturnHere() {
    if (Reconnecting() || BeginRejoin({})) return;
    Lobby()->ReturnHere();
}

void GameSession::ShowError(const std::string& text) {
    if (Reconnecting() || BeginRejoin(text)) return;
    Lobby()->ShowError(text);
}

// ---- coming back after a dropped link ------------------------------------------------

void GameSession::Connect(const std::string& address, uint16_t port) {
    StopRejoin();
    client_->ForgetTable();
    address_ = address;
    port_ = port;
    con_->Connect(address, port);
}

ClientHandler::RejoinDone GameSession::RejoinAnswer() {
    return [this](bool taken, ClientHandler::Ending why) { RejoinEnded(taken, why); };
}

bool GameSession::BeginRejoin(const std::string&) {
    if (con_->AmIHosting() || !client_->CanRejoin()) return false;
    rejoinStart_ = clock_();
    nextTry_ = rejoinStart_ + kRetryMs;
    rejoinLeft_ = kRejoinMs / 1000;
    // Whatever turn was ours passes on at the host while we are away.
    table_->SetMyTurn(false);
    client_->BeginRejoin(RejoinAnswer());
    rejoinBeat_->Start();
    if (rejoinView_) rejoinView_->ShowReconnecting(rejoinLeft_);
    return true;
}

// Counted on the clock, not in beats: a program frozen or asleep for longer
// than the hold finds it over when it wakes, and says so at once.
void GameSession::OnRejoinBeat() {
    if (!Reconnecting()) return;
    const int64_t now = clock_();
    const int64_t leftMs = kRejoinMs - (now - rejoinStart_);
    if (leftMs <= 0) {
        RejoinEnded(false, ClientHandler::Ending::SeatGivenUp);
        return;
    }
    rejoinLeft_ = static_cast<int>((leftMs + 999) / 1000);
    if (rejoinView_) rejoinView_->ShowReconnecting(rejoinLeft_);
    // A try that got through is left to finish its join.
    if (now >= nextTry_ && !con_->LinkUp()) {
        nextTry_ = now + kRetryMs;
        client_->BeginRejoin(RejoinAnswer());
        con_->Connect(address_, port_);
    }
}

void GameSession::StopRejoin() {
    rejoinBeat_->Stop();
    client_->EndRejoin();
    const bool was = Reconnecting();
    rejoinLeft_ = -1;
    if (was && rejoinView_) rejoinView_->ShowReconnecting(-1);
}

void GameSession::RejoinEnded(bool taken, ClientHandler::Ending why) {
    StopRejoin();
    if (taken) return;
    // Given up: the link goes, the player reads why, then the lobby comes back.
    client_->Farewell(why);
}

void GameSession::SayGoodbye() {
    if (!con_ || !client_) return;
    if (con_->AmIHosting() || client_->CanRejoin()) con_->SendNow(proto::Bare(proto::Tag::Leaving));
    client_->ForgetTable();
}

} // namespace zolu
