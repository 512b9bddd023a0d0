#include "net/ConFRM.h"

#include "common/Numbers.h"
#include "net/Framing.h"

#include <algorithm>

namespace zolu {

namespace {

const char* const kKeyTag = "[FIRSTDOR]";
const char* const kVersionTag = "[GAME-VER]";

// Messages of the join handshake, which may reach a seat whose player is not
// yet admitted (and has no name yet).
bool IsHandshakeTag(const std::string& tag) {
    static const char* const tags[] = {"[GAME-VER]", "[PASSWORD]", "[REQ-USER]", "[URBANNED]", "[WRNGPASS]"};
    return std::any_of(std::begin(tags), std::end(tags), [&](const char* t) { return tag == t; });
}

} // namespace

ConFRM::ConFRM(ConnectionTable& table, LobbyLink& lobby, const AdmissionFacts& facts, TransportConfig config,
               std::unique_ptr<QueueTicker> ticker, std::vector<std::string> ipList)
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

ConFRM::~ConFRM() {
    ticker_->Stop();
}

// ---- hosting and admission ----

int16_t ConFRM::host(const std::string& NewKey) {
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
    connected_[0] = true;
    return 1;
}

void ConFRM::CancelHost() {
    connected_[0] = false;
    server_.Close();
    gameKey_ = defaultKey_;
    hosting_ = false;
}

uint16_t ConFRM::ListeningPort() const {
    return server_.State() == SocketControl::sckListening ? server_.LocalPort() : 0;
}

bool ConFRM::IsBanned(const std::string& address) const {
    const auto banned = facts_.BanList();
    return std::find(banned.begin(), banned.end(), address) != banned.end();
}

int16_t ConFRM::FindFreeSpot() const {
    if (gameClosed_) return -1;
    if (table_.NumberOfPlayers() >= facts_.MaxPlayers()) return -1;
    for (int16_t seat = 1; seat < kSeats; ++seat)
        if (seats_[seat].State() == SocketControl::sckClosed && !table_.GetBot(seat)) return seat;
    return -1;
}

void ConFRM::OnConnectionRequest(int32_t requestId) {
    // A request we do not accept here is dropped by the socket layer; the
    // listener itself stays open for the next one.
    if (IsBanned(server_.RemoteHostIP())) {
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
    if (IsBanned(seats_[seat].RemoteHostIP())) {
        seats_[seat].Close();
        seats_[seat].SetLocalPort(0);
        seats_[seat].SetRemotePort(0);
        RefreshListener(false);
        return;
    }
    RefreshListener(false);
    SendKey(seat);
}

void ConFRM::OnListenerFailure() {
    RefreshListener(true);
}

// Our listener can keep listening between admissions; it is re-opened only
// when it failed or when the port was changed since it opened.
void ConFRM::RefreshListener(bool force) {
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

void ConFRM::BeginSeat(int16_t seat) {
    readers_[seat].Reset();
    ++generation_[seat];
    seatOverflow_[seat] = false;
    // Whatever was queued for the seat's previous player is not for this one.
    PurgeQueueFor(seat);
}

void ConFRM::SendKey(int16_t seat) {
    // Scrambled with the default key: the newcomer knows no other yet. None of
    // the drop rules apply; the seat is not admitted and has no name.
    Enqueue(MakeFrame(defaultKey_, kKeyTag + gameKey_), seat);
}

// ---- client ----

void ConFRM::Connect(const std::string& address, uint16_t GamePort) {
    connected_.fill(false);
    for (auto& reader : readers_)
        reader.Reset();
    gotKey_ = false;
    gameClosed_ = false;
    linkOverflow_ = false;
    client_.Close();
    ++generation_[0];
    client_.SetRemotePort(GamePort);
    client_.Connect(address);
}

void ConFRM::FailClientLink() {
    client_.Close();
    // The lobby may discard this manager in ReturnHere; only locals after it.
    ConnectionTable& table = table_;
    LobbyLink& lobby = lobby_;
    lobby.ShowError("Connection Error");
    lobby.ReturnHere();
    table.PlaySound("ConnectionError");
}

// ---- seats ----

bool ConFRM::GetConnected(int16_t seat) const {
    return IsSeat(seat) && connected_[seat];
}

void ConFRM::SetConnected(int16_t seat, bool Value) {
    if (IsSeat(seat)) connected_[seat] = Value;
}

int16_t ConFRM::GetConnectionCount() const {
    return static_cast<int16_t>(std::count(connected_.begin(), connected_.end(), true));
}

std::string ConFRM::GetIPAddress(int16_t seat) const {
    return GetConnected(seat) ? GetIPAddressRisk(seat) : std::string{};
}

std::string ConFRM::GetIPAddressRisk(int16_t seat) const {
    return IsRemoteSeat(seat) ? seats_[seat].RemoteHostIP() : std::string{};
}

void ConFRM::ConClosed(int16_t seat, bool Error) {
    if (!IsRemoteSeat(seat)) return;
    seats_[seat].Close();
    readers_[seat].Reset();
    ++generation_[seat];
    seatOverflow_[seat] = false;
    const std::weak_ptr<char> alive = life_;
    table_.RemovePlayer(seat, Error);
    if (alive.expired()) return;
    connected_[seat] = false;
}

void ConFRM::ResetAll() {
    for (int16_t seat = 1; seat < kSeats; ++seat)
        seats_[seat].Close();
    server_.Close();
    client_.Close();
    connected_.fill(false);
    for (auto& reader : readers_)
        reader.Reset();
    for (auto& generation : generation_)
        ++generation;
    seatOverflow_.fill(false);
    linkOverflow_ = false;
    gotKey_ = false;
    gameClosed_ = false;
    queue_.Reset();
    ticker_->Stop();
}

uint64_t ConFRM::BytesReceived(int16_t seat) const {
    return IsSeat(seat) ? readers_[seat].BytesFed() : 0;
}

// ---- receiving ----

void ConFRM::OnSeatData(int16_t seat) {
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

void ConFRM::OnClientData() {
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

bool ConFRM::SendData(const std::string& text, int16_t seat) {
    // An empty message would frame as length 0, which makes the receiver throw
    // away the rest of its read; a longer one has no 4-digit length.
    if (text.empty() || text.size() > kMaxMessageLength) return false;
    if (hosting_) {
        if (!IsSeat(seat)) return false;
        const std::string tag = text.substr(0, kTagSize);
        const bool handshake = IsHandshakeTag(tag) && table_.GetConName(seat).empty();
        if (!handshake && !connected_[seat]) return false;
    }
    if (table_.GetBot(seat)) return false;
    return Enqueue(MakeFrame(gameKey_, text), seat);
}

void ConFRM::SendToEverybody(const std::string& DataToSend, int16_t Except) {
    if (!hosting_) return;
    for (int16_t seat = 1; seat < kSeats; ++seat)
        if (connected_[seat] && seat != Except && !table_.GetBot(seat)) SendData(DataToSend, seat);
}

bool ConFRM::Enqueue(std::string frame, int16_t seat) {
    if (hosting_ && IsRemoteSeat(seat)) {
        if (seatOverflow_[seat]) return false;
        if (queue_.PendingFor(seat) >= limits_.maxQueuedFramesPerSeat) {
            // Dropped on the next tick, away from whatever called us.
            seatOverflow_[seat] = true;
            ticker_->Start();
            return false;
        }
    } else if (!hosting_) {
        if (linkOverflow_) return false;
        const std::size_t waiting = queue_.IsEmpty() ? 0 : queue_.SlotCount();
        if (waiting >= limits_.maxQueuedFramesPerSeat) {
            linkOverflow_ = true;
            ticker_->Start();
            return false;
        }
    }
    queue_.Add(std::move(frame), seat);
    ticker_->Start();
    return true;
}

void ConFRM::PurgeQueueFor(int16_t seat) {
    const std::string target = std::to_string(seat);
    for (int i = static_cast<int>(queue_.SlotCount()) - 1; i >= 0; --i)
        if (!queue_.List(i).empty() && queue_.SendToIndex(i) == target) queue_.Remove(i);
}

void ConFRM::OnTick() {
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
    if (queue_.IsEmpty()) {
        ticker_->Stop();
        return;
    }

    const std::string frame = queue_.List(0);
    const int16_t seat = ParseInt16(queue_.SendToIndex(0)).value_or(-1);
    SocketControl* link = nullptr;
    if (hosting_ && IsRemoteSeat(seat) && seats_[seat].State() == SocketControl::sckConnected)
        link = &seats_[seat];
    else if (client_.State() == SocketControl::sckConnected)
        link = &client_;

    if (link) {
        if (link->BytesToWrite() > limits_.maxUnsentBytesPerSeat) {
            // The peer stopped reading: it is gone as far as the game goes.
            queue_.Remove(0);
            if (link == &client_)
                FailClientLink();
            else
                ConClosed(seat, true);
            return;
        }
        if (!link->SendData(frame)) return; // stays at the head for the next tick
    }
    queue_.Remove(0);
    if (queue_.IsEmpty()) ticker_->Stop();
}

} // namespace zolu
