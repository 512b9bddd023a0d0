#pragma once

#include "cards/CardIndex.h"

#include <cstdint>

namespace zolu {

// What the bot mind may read of the host's table. The table implements it;
// tests, the benchmark and a simulator can hand in a fixed snapshot instead
// (BotTurn.h). Every answer must be total: out-of-range arguments give 0.
class BotTableView {
  public:
    virtual ~BotTableView() = default;

    // Slot `position` (1..99) of seat `seat`'s hand; 0 for an empty slot.
    virtual CardIndex GetRemoteCard(int16_t seat, int16_t position) const = 0;
    // The card on the pile.
    virtual CardIndex GetGameCard() const = 0;
    // -1 while a chain of "Two"/"PlusThree" cards waits for an answer, else 0.
    virtual int16_t GetCardMode() const = 0;
    // How many cards the player must take now; 1 is an ordinary draw.
    virtual int16_t GetCTT() const = 0;
};

} // namespace zolu
