/*
 * Wires one game together: it owns the transport, the table, and the host and client handlers, and
 * each of them calls back through this object's interfaces. Incoming messages go to the host
 * handler while hosting and to the client handler otherwise, while the table's outgoing messages
 * pass straight to the transport. host() or Connect() picks the role, and ResetTransport() returns
 * to the lobby.
 */
#include "game/net/NetworkTable.h"

namespace zolu {

NetworkTable::NetworkTable(const GameSettings& settings, TimerSource& timers, RandomSource& random,
                           ClientUi& ui, ::zolu::BanList& banList, TransportConfig config,
                           std::unique_ptr<QueueTicker> ticker)
    : settings_(settings), random_(random), ui_(ui), banList_(banList), config_(std::move(config)),
      con_(MakeTransport(ConFRM::kStandardPort, std::move(ticker))), table_(settings, *this, timers, random),
      host_(table_, *this, *this, timers), client_(table_, *this, ui, *this) {}

NetworkTable::~NetworkTable() = default;

std::unique_ptr<ConFRM> NetworkTable::MakeTransport(uint16_t port, std::unique_ptr<QueueTicker> ticker) {
    ConnectionTable& table = *this;
    const AdmissionFacts& facts = *this;
    auto con = std::make_unique<ConFRM>(table, ui_, facts, config_, std::move(ticker));
    con->ChangePort(port);
    return con;
}

bool NetworkTable::host(uint16_t port, std::string key) {
    // With the seat-0 name "Dan" and a draw of 4321, the key becomes "Dan4321".
    if (key.empty()) key = table_.GetConName(0) + std::to_string(random_.Uniform(1000, 9999));
    con_->ChangePort(port);
    // A zero result means hosting failed, so neither the table nor the host's watching is started.
    if (con_->host(key) == 0) return false;
    table_.StartGame();
    host_.StartWatching();
    return true;
}

void NetworkTable::Connect(const std::string& address, uint16_t port) {
    hostAddress_ = address;
    con_->Connect(address, port);
}

void NetworkTable::ResetTransport() {
    host_.StopWatching();
    // Seat 0 is the local player; seats 1 to kSeats-1 are released through the host handler before
    // the transport goes.
    for (int16_t s = 1; s < kSeats; ++s)
        host_.ConnectionClosed(s);
    // The port is read before ResetAll so the new transport keeps it.
    const uint16_t port = con_->GetPort();
    con_->ResetAll();
    // Replaced rather than reset, as the lobby always did; only the port stays.
    con_ = MakeTransport(port, nullptr);
}

proto::ServerInfoInput NetworkTable::ServerInfo() const {
    proto::ServerInfoInput in;
    in.gameName = setup_.gameName;
    const uint16_t listening = con_->ListeningPort();
    // After hosting on port 0 this reports the port actually bound, not 0.
    in.port = listening != 0 ? listening : con_->GetPort();
    in.autoDealChecked = settings_.AutoDeal > 0;
    in.disablePlusThree = table_.Options().DisablePlusThree;
    in.disableCardsChanger = table_.Options().DisableCardsChanger;
    return in;
}

// ---- TableLink -------------------------------------------------------------------------

void NetworkTable::SendData(const std::string& text, int16_t seat) {
    con_->SendData(text, seat);
}

void NetworkTable::SendToEverybody(const std::string& text, int16_t except) {
    con_->SendToEverybody(text, except);
}

bool NetworkTable::AmIHosting() const {
    return con_->AmIHosting();
}

bool NetworkTable::GetConnected(int16_t seat) const {
    return con_->GetConnected(seat);
}

void NetworkTable::SetConnected(int16_t seat, bool connected) {
    con_->SetConnected(seat, connected);
}

// ---- ConnectionTable -----------------------------------------------------------------------

void NetworkTable::ProcessServerData(int16_t Index, const std::string& ComType,
                                     const std::string& TheCommand) {
    // Server messages are ignored unless this side is hosting; client messages below are handled
    // the opposite way.
    if (con_->AmIHosting()) host_.ProcessServerData(Index, ComType, TheCommand);
}

void NetworkTable::ProcessClientData(const std::string& ComType, const std::string& TheCommand) {
    if (!con_->AmIHosting()) client_.ProcessClientData(ComType, TheCommand);
}

void NetworkTable::RemovePlayer(int16_t Index, bool /*Error*/) {
    // The error flag is ignored, so clean and failed disconnects free the seat the same way.
    host_.ConnectionClosed(Index);
}

void NetworkTable::PlaySound(const std::string& SoundName) {
    if (auto* o = table_.Observer()) o->PlaySound(SoundName);
}

} // namespace zolu
