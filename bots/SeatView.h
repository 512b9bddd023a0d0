#pragma once

#include "bots/BotSituation.h"
#include "bots/CompactGame.h"

#include <array>
#include <cstdint>

namespace zolu::search {

// Everything one seat knows when its turn begins, and nothing more: its own
// hand, the pile and the chain, who plays and how many cards each holds, the
// direction of play as the turns showed it, and what the others' draws gave
// away. A Hard bot decides from this alone; it has no way to another hand.
struct SeatView {
    int seat = 1;
    GameShape shape;
    BotSituation own; // its hand in slot order, the pile, the chain
    uint8_t playing = 0;
    int direction = 1;
    std::array<int16_t, kSeats> counts{};
    // A seat that drew on a pile held nothing that fitted it: the kinds its
    // cards from before that draw cannot be, and how many cards that is.
    std::array<KindMask, kSeats> cannotHold{};
    std::array<int16_t, kSeats> constrained{};
    std::array<int8_t, kSeats> cardsToGet{};
};

// Builds a SeatView from what the table sends to one seat: the deal, the card
// counts, whose turn it is, each card laid and the chain's count. The table's
// own messages are read by the host's bot players and handed in here as they
// pass; nothing else is ever looked at.
class SeatMemory {
  public:
    explicit SeatMemory(int seat = 1) : seat_(seat) {}

    void NewRound(const GameShape& shape, CardIndex startingCard);
    // [CARDLEFT]: each seat's count; below 0 means not playing.
    void Counts(const std::array<int16_t, kSeats>& counts);
    // [YOURTURN]
    void TurnOf(int seat);
    // [GOT-CARD], laid by the seat on turn.
    void Laid(CardIndex card);
    // [PLUS-TWO] with the count to take / [NORMODE].
    void Chain(int16_t cardsToTake);
    void ChainTaken();

    int Seat() const { return seat_; }
    // The view at the start of the seat's own turn; `own` is its hand as the
    // table reported it to the seat.
    SeatView View(const BotSituation& own) const;

  private:
    void CloseTurn(const std::array<int16_t, kSeats>& after);
    int Next(int from, int d) const;

    int seat_;
    GameShape shape_;
    uint8_t playing_ = 0;
    int direction_ = 1;
    CardIndex pile_ = 0;
    bool chain_ = false;
    std::array<int16_t, kSeats> counts_{};
    std::array<KindMask, kSeats> cannotHold_{};
    std::array<int16_t, kSeats> constrained_{};
    std::array<int8_t, kSeats> cardsToGet_{};
    // The turn being watched.
    int turnSeat_ = -1;
    int16_t countAtStart_ = 0;
    int laid_ = 0;
    bool chainAtStart_ = false;
    CardIndex lastLaid_ = 0;
    bool countsSinceTurn_ = false;
};

} // namespace zolu::search
