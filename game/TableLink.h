#pragma once

#include <cstdint>
#include <string>

namespace zolu {

// What the table needs from the transport. The connection manager implements it;
// tests use a recording fake. Texts are whole messages built by the catalogue
// (game/protocol/Messages.h).
class TableLink {
  public:
    virtual ~TableLink() = default;

    // To one seat (on a client: to the host, whatever the seat).
    virtual void SendData(const std::string& text, int16_t seat) = 0;
    // Host only: to every admitted client seat 1..7 that is not a bot, in seat
    // order, leaving out `except` (0 or any value outside 1..7 leaves nobody out).
    virtual void SendToEverybody(const std::string& text, int16_t except = 0) = 0;

    virtual bool AmIHosting() const = 0;
    // Host: whether the seat is admitted and its connection live (a seated
    // bot counts too); seat 0 counts while hosting. The host's seat keeper
    // answers; the table only asks.
    virtual bool GetConnected(int16_t seat) const = 0;
    // Host: the seat is held for a person whose connection dropped.
    virtual bool GetAway(int16_t /*seat*/) const { return false; }
};

} // namespace zolu
