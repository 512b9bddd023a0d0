#pragma once

#include "common/Seats.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zolu {

constexpr bool IsSeatIndex(int s) {
    return s >= 0 && s < kSeats;
}
// Seats that belong to connections and bots; seat 0 is the host's own.
constexpr bool IsRemoteSeat(int s) {
    return s >= 1 && s < kSeats;
}

// What CardsLeft holds besides a count.
inline constexpr int16_t kNoHand = -1;     // present, not in the round ("N/A")
inline constexpr int16_t kFinished = -2;   // emptied the hand this round ("won")
inline constexpr int16_t kSeatUnused = -3; // nobody sits here

struct SeatRecord {
    std::string ConName; // empty: nobody sits here
    bool IsBot = false;  // known to the host only
    bool Spec = false;
    bool Playing = false;
    bool WaitingToPlay = false;
    bool FinishedRound = false;
    int16_t CardsLeft = kNoHand;
    int16_t Score = 0;
    int16_t CardsToGet = 8; // refills left in the special game mode
};

// Who holds a remote seat, as the host's seat keeper sees it. A seat is taken
// by a connection that joins or by a bot, held for a while when a person's
// connection drops, and freed by any of the ways a holder goes.
enum class SeatHolder : uint8_t {
    Nobody,  // never used, or freed
    Joining, // a connection that has not finished joining
    Player,  // an admitted person
    Bot,
    Away, // an admitted person whose connection dropped; held for its return
};

// How far a seat's connection has come in the join handshake.
enum class JoinStage : uint8_t { None, AskedPassword, AskedName, Admitted, Refused };

enum class SeatState { Empty, Playing, Waiting, Spectator, Finished, Idle };

constexpr SeatState StateOf(const SeatRecord& s) {
    if (s.ConName.empty()) return SeatState::Empty;
    if (s.FinishedRound || s.CardsLeft == kFinished) return SeatState::Finished;
    if (s.WaitingToPlay) return SeatState::Waiting;
    if (s.Spec) return SeatState::Spectator;
    if (s.Playing) return SeatState::Playing;
    return SeatState::Idle;
}

// Bots take the name of their seat.
inline constexpr std::array<std::string_view, kSeats> BotNames = {
    "", "Vizeri", "Bot-Man", "Zadiv", "Vir-Aro", "RA-VoruV", "Zidu Raduv", "Dorovavo",
};

} // namespace zolu
