#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolu {

// What the connection manager needs from the game table. Seats are 0..7 and
// the table's answers for any other seat are "no" / empty.
class ConnectionTable {
  public:
    virtual ~ConnectionTable() = default;
    // A message from the player in seat Index (host side).
    virtual void ProcessServerData(int16_t Index, const std::string& ComType,
                                   const std::string& TheCommand) = 0;
    // A message from the host (client side).
    virtual void ProcessClientData(const std::string& ComType, const std::string& TheCommand) = 0;
    // The connection of a seat has closed; Error when it failed rather than
    // closed.
    virtual void RemovePlayer(int16_t Index, bool Error) = 0;
    // A new connection took the seat (host side), before its first message.
    virtual void SeatOpened(int16_t /*Index*/) {}
    // The host plus every seat held by a bot or a connected player.
    virtual int16_t NumberOfPlayers() const = 0;
    virtual bool GetBot(int16_t Index) const = 0;
    // Host: whether the seat's connection finished joining (or a bot sits
    // there): only then does every message reach it. The table's seat keeper
    // knows; the manager keeps sockets, not seats.
    virtual bool Admitted(int16_t Index) const = 0;
    // Host: the seat is held for a player whose connection dropped; no new
    // connection is given it.
    virtual bool SeatHeld(int16_t /*Index*/) const { return false; }
    virtual std::string GetConName(int16_t Index) const = 0;
    // Host: whether a message with this tag may go to the seat although its
    // player is not admitted (the join handshake's replies to a seat with no
    // name yet). The message catalogue decides, not the transport.
    virtual bool ReachesUnadmitted(int16_t Index, const std::string& ComType) const = 0;
    virtual void PlaySound(const std::string& SoundName) = 0;
};

// What the connection manager tells the lobby. ReturnHere may discard the
// manager that calls it; the manager does nothing after that call.
class LobbyLink {
  public:
    virtual ~LobbyLink() = default;
    virtual void YouAreConnected() = 0;
    virtual void ReturnHere() = 0;
    // A message box titled "ZOLU" with the error icon.
    virtual void ShowError(const std::string& text) = 0;
};

// The host's admission facts held by the options.
class AdmissionFacts {
  public:
    virtual ~AdmissionFacts() = default;
    virtual int16_t MaxPlayers() const = 0;
    // Sent to the host as the first message of a join.
    virtual std::string GameVersion() const = 0;
};

} // namespace zolu
