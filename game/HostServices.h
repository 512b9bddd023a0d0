#pragma once

#include "cards/CardIndex.h"
#include "game/protocol/ServerInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zolu {

// What the host's seat keeper and message handler need beyond the table: the
// connections behind the seats and the host's admission settings. The network
// session implements it over the connection manager; tests use a fake.
class HostServices {
  public:
    virtual ~HostServices() = default;
    // The peer address of the seat's connection, admitted or not; empty when none.
    virtual std::string PeerAddress(int16_t seat) const = 0;
    // Whether a connection (admitted or still joining) holds the seat.
    virtual bool ConnectionOpen(int16_t seat) const = 0;
    // Closes the seat's connection now; the table hears RemovePlayer.
    virtual void CloseConnection(int16_t seat) = 0;
    virtual bool IsBanned(const std::string& address) const = 0;
    virtual void AddBannedIP(const std::string& address) = 0;
    virtual std::string Password() const = 0; // empty: no password
    virtual bool GameLocked() const = 0;      // no more players are taken
    virtual int16_t MaxPlayers() const = 0;
    virtual proto::ServerInfoInput ServerInfo() const = 0;
    // Hands the connection in seat `from` over to seat `to`, whose own
    // connection is closed, without a close event for either; false when it
    // cannot. A returning player's new connection takes its held seat so.
    virtual bool MoveConnection(int16_t /*from*/, int16_t /*to*/) { return false; }
};

// One line per event of a hosted game, for a log or the dedicated host's output.
// Every call has an empty default.
class HostEvents {
  public:
    virtual ~HostEvents() = default;
    virtual void Joined(int16_t /*seat*/, std::string_view /*name*/, std::string_view /*address*/) {}
    virtual void Refused(int16_t /*seat*/, std::string_view /*address*/, std::string_view /*reason*/) {}
    virtual void CardLaid(int16_t /*seat*/, CardIndex /*card*/) {}
    virtual void Drew(int16_t /*seat*/, int /*count*/) {}
    virtual void TurnEnded(int16_t /*seat*/, int /*code*/) {}
    virtual void Watching(int16_t /*seat*/, bool /*watching*/) {}
    virtual void Removed(int16_t /*seat*/, std::string_view /*name*/) {}
    virtual void Abuse(int16_t /*seat*/, std::string_view /*name*/, std::string_view /*address*/) {}
    // A person's connection dropped and the seat is held; it came back; the hold ran out.
    virtual void Held(int16_t /*seat*/, std::string_view /*name*/) {}
    virtual void Returned(int16_t /*seat*/, std::string_view /*name*/, std::string_view /*address*/) {}
    virtual void HoldExpired(int16_t /*seat*/, std::string_view /*name*/) {}
};

} // namespace zolu
