#include "net/ConnectionManager.h"

#include "common/Numbers.h"
#include "net/Framing.h"

#include <algorithm>

namespace zolu {

namespace {

const char* const kKeyTag = "[FIRSTDOR]";
const char* const kVersionTag = "[GAME-VER]";

} // namespace

ConnectionManager::ConnectionManager(ConnectionTable& table, LobbyLink& lobby, const AdmissionFacts& facts,
                                     TransportConfig config, std::unique_ptr<QueueTicker> ticker,
                                     std::vector<std::string> ipList)
    : table_(table), lobby_(lobby), facts_(facts), defaultKey_(std::move(config.defaultKey)),
      limits_(config.limits), ipList_(std::move(ipList)), gameKey_(defaultKey_),
      ticker_(ticker ? std::move(ticker) : std::make_unique<TimerQueueTicker>()) {
    server_.SetLocalAddress(config.localAddress);
    server_.SetLocalPort(port_);
    SocketControl::Events listener;
    listener.ConnectionRequest = [this](int32_t id) { OnConnectionRequest(id); };
    listener.Close = [this] { OnListenerFailure(); };
    listener.Error = [this] { OnListenerFailure(); };
    server_.SetEvents(std::move(listener));
    for (int16_t seat = 1; seat < kSeats; ++seat) {
        SocketControl::Events link;
        link.DataArrival = [this, seat] { OnSeatData(seat); };
        link.Close = [this, seat] { ConClosed(seat, false); };
        link.Error = [this, seat] { ConClosed(seat, true); };
        seats_[seat].SetLocalPort(0);
        seats_[seat].SetEvents(std::move(link));
    }
    SocketControl::Events toHost;
    toHost.Connect = [this] { lobby_.YouAreConnected(); };
    toHost.DataArrival = [this] { OnClientData(); };
    toHost.Close = [this] {
        client_.Close();
        lobby_.ReturnHere();
    };
    toHost.Error = [this] { FailClientLink(); };
    client_.SetLocalAddress(config.localAddress);
    client_.SetEvents(std::move(toHost));
    ticker_->SetOnTick([this] { OnTick(); });
}

ConnectionManager::~ConnectionManager() {
    ticker_->Stop();
}

// ---- hosting and admission ----

int16_t ConnectionManager::host(const std::string& NewKey) {
    hosting_ = true;
    server_.Close();
    server_.SetLocalPort(port_);
    // A key that cannot travel in one frame would leave every joining player
    // without it.
    if (NewKey.size() + kTagSize > kMaxMessageLength || !server_.Listen()) {
        CancelHost();
        return 0;
    }
    listenerPort_ = port_;
    gameKey_ = NewKey;
    ownSeat_ = true;
    return 1;
}

void ConnectionManager::CancelHost() {
    ownSeat_ = false;
    server_.Close();
    gameKey_ = defaultKey_;
    hosting_ = false;
}

uint16_t ConnectionManager::ListeningPort() const {
    return server_.State() == SocketControl::sckListening ? server_.LocalPort() : 0;
}

int16_t ConnectionManager::FindFreeSpot() const {
    // A held seat's player may come back to a locked or full table; anybody
    // else that knocks then is refused when it gives its name.
    bool held = false;
    for (int16_t seat = 1; seat < kSeats; ++seat)
        held = held || table_.SeatHeld(seat);
    if (!held && (gameClosed_ || table_.NumberOfPlayers() >= facts_.MaxPlayers())) return -1;
    for (int16_t seat = 1; seat < kSeats; ++seat)
        if (seats_[seat].State() == SocketControl::sckClosed && !table_.GetBot(seat) &&
            !table_.SeatHeld(seat))
            return seat;
    return -1;
}

bool ConnectionManager::MoveConnection(int16_t from, int16_t to) {
    if (!hosting_ || !IsRemoteSeat(from) || !IsRemoteSeat(to) || from == to) return false;
    if (seats_[to].State() != SocketControl::sckClosed) return false;
    if (!seats_[to].TakeOver(seats_[from])) return false;
    readers_[to] = std::move(readers_[from]);
    readers_[from].Reset();
    ++generation_[from];
    ++generation_[to];
    seatOverflow_[to] = seatOverflow_[from];
    seatOverflow_[from] = false;
    out_[to] = std::move(out_[from]);
    out_[from].Clear();
    if (!out_[to].frames.empty()) ticker_->Start();
    return true;
}

void ConnectionManager::SendNow(const std::string& text) {
    if (hosting_) {
        for (int16_t seat = 1; seat < kSeats; ++seat)
            if (Admitted(seat) && seats_[seat].State() == SocketControl::sckConnected)
                seats_[seat].SendData(MakeFrame(gameKey_, text));
        return;
    }
    if (client_.State() == SocketControl::sckConnected) client_.SendData(MakeFrame(gameKey_, text));
}

void ConnectionManager::OnConnectionRequest(int32_t requestId) {
    // A request we do not accept here is dropped by the socket layer; the
    // listener itself stays open for the next one. A banned address is let in
    // like anybody: the join tells it so ("[URBANNED]") before it goes, while
    // the limit below keeps it from holding more than a few unnamed seats.
    //
    // One address may hold only a few seats while their joins are unfinished;
    // the rest of the table stays open to everybody else.
    if (UnfinishedJoinsFrom(server_.RemoteHostIP()) >= limits_.maxUnfinishedJoinsPerAddress) {
        RefreshListener(false);
        return;
    }
    const int16_t seat = FindFreeSpot();
    if (seat < 0) {
        RefreshListener(false);
        return;
    }
    seats_[seat].Close();
    if (!seats_[seat].Accept(server_, requestId)) {
        RefreshListener(false);
        return;
    }
    BeginSeat(seat);
    RefreshListener(false);
    SendKey(seat);
    table_.SeatOpened(seat);
}

int ConnectionManager::UnfinishedJoinsFrom(const std::string& address) const {
    int count = 0;
    for (int16_t seat = 1; seat < kSeats; ++seat)
        if (!Admitted(seat) && seats_[seat].State() != SocketControl::sckClosed &&
            seats_[seat].RemoteHostIP() == address)
            ++count;
    return count;
}

void ConnectionManager::OnListenerFailure() {
    RefreshListener(true);
}

// Our listener can keep listening between admissions; it is re-opened only
// when it failed or when the port was changed since it opened.
void ConnectionManager::RefreshListener(bool force) {
    if (!force && (!hosting_ || (server_.State() == SocketControl::sckListening && listenerPort_ == port_)))
        return;
    server_.Close();
    server_.SetRemotePort(0);
    server_.SetLocalPort(port_);
    if (!hosting_) return;
    if (server_.Listen()) {
        listenerPort_ = port_;
        return;
    }
    // The new port is taken: stay reachable where the players already know
    // the game to be.
    if (listenerPort_ != port_) {
        server_.SetLocalPort(listenerPort_);
        server_.Listen();
    }
}

void ConnectionManager::BeginSeat(int16_t seat) {
    readers_[seat].Reset();
    ++generation_[seat];
    seatOverflow_[seat] = false;
    // Whatever was queued for the seat's previous player is not for this one.
    PurgeQueueFor(seat);
}

void ConnectionManager::SendKey(int16_t seat) {
    // Scrambled with the default key: the newcomer knows no other yet. None of
    // the drop rules apply; the seat is not admitted and has no name.
    Enqueue(MakeFrame(defaultKey_, kKeyTag + gameKey_), seat);
}

// ---- client ----

void ConnectionManager::Connect(const std::string& address, uint16_t GamePort) {
    ownSeat_ = false;
    for (auto& reader : readers_)
        reader.Reset();
    gotKey_ = false;
    gameClosed_ = false;
    linkOverflow_ = false;
    out_[0].Clear();
    client_.Close();
    ++generation_[0];
    client_.SetRemotePort(GamePort);
    client_.Connect(address);
}

void ConnectionManager::FailClientLink() {
    client_.Close();
    // The lobby may discard this manager in ReturnHere; only locals after it.
    ConnectionTable& table = table_;
    LobbyLink& lobby = lobby_;
    lobby.ShowError("Connection Error");
    lobby.ReturnHere();
    table.PlaySound("ConnectionError");
}

// ---- seats ----

bool ConnectionManager::GetConnected(int16_t seat) const {
    return seat == 0 ? ownSeat_ : Admitted(seat);
}

int16_t ConnectionManager::GetConnectionCount() const {
    int16_t n = 0;
    for (int16_t seat = 0; seat < kSeats; ++seat)
        n += GetConnected(seat);
    return n;
}

bool ConnectionManager::Admitted(int16_t seat) const {
    return IsRemoteSeat(seat) && table_.Admitted(seat);
}

std::string ConnectionManager::GetIPAddress(int16_t seat) const {
    return GetConnected(seat) ? GetIPAddressRisk(seat) : std::string{};
}

std::string ConnectionManager::GetIPAddressRisk(int16_t seat) const {
    return IsRemoteSeat(seat) ? seats_[seat].RemoteHostIP() : std::string{};
}

void ConnectionManager::ConClosed(int16_t seat, bool Error) {
    if (!IsRemoteSeat(seat)) return;
    seats_[seat].Close();
    readers_[seat].Reset();
    ++generation_[seat];
    seatOverflow_[seat] = false;
    out_[seat].Clear();
    // The table's seat keeper lets go of the seat; it may discard this manager.
    table_.RemovePlayer(seat, Error);
}

void ConnectionManager::ResetAll() {
    for (int16_t seat = 1; seat < kSeats; ++seat)
        seats_[seat].Close();
    server_.Close();
    client_.Close();
    ownSeat_ = false;
    for (auto& reader : readers_)
        reader.Reset();
    for (auto& generation : generation_)
        ++generation;
    seatOverflow_.fill(false);
    linkOverflow_ = false;
    gotKey_ = false;
    gameClosed_ = false;
    for (auto& box : out_)
        box.Clear();
    ticker_->Stop();
}

uint64_t ConnectionManager::BytesReceived(int16_t seat) const {
    return IsSeat(seat) ? readers_[seat].BytesFed() : 0;
}

// ---- receiving ----

void ConnectionManager::OnSeatData(int16_t seat) {
    const std::vector<std::string> payloads = readers_[seat].Feed(seats_[seat].GetData());
    const std::weak_ptr<char> alive = life_;
    const uint32_t generation = generation_[seat];
    for (const std::string& payload : payloads) {
        auto [tag, data] = SplitTag(Scramble(ReceiveKey(), payload));
        table_.ProcessServerData(seat, tag, data);
        // The table may have closed the seat (or more) while handling it.
        if (alive.expired() || generation_[seat] != generation) return;
    }
}

void ConnectionManager::OnClientData() {
    const std::vector<std::string> payloads = readers_[0].Feed(client_.GetData());
    const std::weak_ptr<char> alive = life_;
    const uint32_t generation = generation_[0];
    for (const std::string& payload : payloads) {
        // The key may change between two frames of one read.
        auto [tag, data] = SplitTag(Scramble(ReceiveKey(), payload));
        if (tag == kKeyTag) {
            gameKey_ = std::move(data);
            gotKey_ = true;
            SendData(kVersionTag + facts_.GameVersion(), 0);
            continue;
        }
        table_.ProcessClientData(tag, data);
        if (alive.expired() || generation_[0] != generation) return;
    }
}

// ---- sending ----

bool ConnectionManager::SendData(const std::string& text, int16_t seat) {
    // An empty message would frame as length 0, which makes the receiver throw
    // away the rest of its read; a longer one has no 4-digit length.
    if (text.empty() || text.size() > kMaxMessageLength) return false;
    if (hosting_) {
        if (!IsSeat(seat)) return false;
        if (!GetConnected(seat) && !table_.ReachesUnadmitted(seat, text.substr(0, kTagSize))) return false;
    }
    if (table_.GetBot(seat)) return false;
    return Enqueue(MakeFrame(gameKey_, text), seat);
}

void ConnectionManager::SendToEverybody(const std::string& DataToSend, int16_t Except) {
    if (!hosting_) return;
    for (int16_t seat = 1; seat < kSeats; ++seat)
        if (Admitted(seat) && seat != Except && !table_.GetBot(seat)) SendData(DataToSend, seat);
}

SocketControl* ConnectionManager::LinkFor(int16_t seat) {
    return const_cast<SocketControl*>(static_cast<const ConnectionManager&>(*this).LinkFor(seat));
}

const SocketControl* ConnectionManager::LinkFor(int16_t seat) const {
    if (hosting_) return IsRemoteSeat(seat) ? &seats_[seat] : nullptr;
    return seat == 0 ? &client_ : nullptr;
}

// Only what this peer has not taken counts against it: its own queue and its
// socket's unsent bytes. What other peers are sent or fail to read never does.
bool ConnectionManager::OverBacklog(int16_t seat, std::size_t adding) const {
    const Outbox& box = out_[seat];
    if (box.frames.size() + (adding > 0 ? 1 : 0) > limits_.maxQueuedFramesPerSeat) return true;
    const SocketControl* link = LinkFor(seat);
    const int64_t unsent = link ? link->BytesToWrite() : 0;
    return static_cast<int64_t>(box.bytes + adding) + unsent > limits_.maxUnsentBytesPerSeat;
}

bool ConnectionManager::Enqueue(std::string frame, int16_t seat) {
    // On a client everything goes to the host, whatever seat it names.
    const int16_t box = hosting_ ? seat : 0;
    if (hosting_ && !IsRemoteSeat(seat)) return false;
    bool& overflow = hosting_ ? seatOverflow_[box] : linkOverflow_;
    if (overflow) return false;
    if (OverBacklog(box, frame.size())) {
        // Dropped on the next tick, away from whatever called us.
        overflow = true;
        ticker_->Start();
        return false;
    }
    out_[box].bytes += frame.size();
    out_[box].frames.push_back(std::move(frame));
    ticker_->Start();
    return true;
}

void ConnectionManager::PurgeQueueFor(int16_t seat) {
    if (IsSeat(seat)) out_[seat].Clear();
}

const std::deque<std::string>& ConnectionManager::Outgoing(int16_t seat) const {
    static const std::deque<std::string> none;
    return IsSeat(seat) ? out_[seat].frames : none;
}

std::size_t ConnectionManager::OutgoingBytes(int16_t seat) const {
    return IsSeat(seat) ? out_[seat].bytes : 0;
}

int64_t ConnectionManager::UnsentBytes(int16_t seat) const {
    const SocketControl* link = IsSeat(seat) ? LinkFor(seat) : nullptr;
    return link ? link->BytesToWrite() : 0;
}

bool ConnectionManager::NothingToSend() const {
    return std::all_of(out_.begin(), out_.end(), [](const Outbox& box) { return box.frames.empty(); });
}

bool ConnectionManager::SendHead(int16_t seat) {
    Outbox& box = out_[seat];
    SocketControl* link = LinkFor(seat);
    if (!link || link->State() != SocketControl::sckConnected) {
        // Nobody to take it: the frame goes, as it always did at the head.
        box.bytes -= box.frames.front().size();
        box.frames.pop_front();
        return true;
    }
    if (OverBacklog(seat, 0)) {
        // The peer stopped reading: it is gone as far as the game goes.
        box.Clear();
        if (link == &client_)
            FailClientLink();
        else
            ConClosed(seat, true);
        return false;
    }
    if (!link->SendData(box.frames.front())) return true; // stays at the head for the next tick
    box.bytes -= box.frames.front().size();
    box.frames.pop_front();
    return true;
}

void ConnectionManager::OnTick() {
    const std::weak_ptr<char> alive = life_;
    for (int16_t seat = 1; seat < kSeats; ++seat) {
        if (!seatOverflow_[seat]) continue;
        ConClosed(seat, true);
        if (alive.expired()) return;
    }
    if (linkOverflow_) {
        linkOverflow_ = false;
        FailClientLink();
        return;
    }
    // Each connection sends its own next frame; none waits for another.
    for (int16_t seat = 0; seat < kSeats; ++seat) {
        if (out_[seat].frames.empty()) continue;
        if (!SendHead(seat) && alive.expired()) return;
    }
    if (NothingToSend()) ticker_->Stop();
}

} // namespace zolu
