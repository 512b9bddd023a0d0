#pragma once

#include "cards/CardIndex.h"
#include "game/Random.h"

#include <vector>

namespace zolu {

// The two options of the host that keep cards out of the game.
struct DrawOptions {
    bool disablePlusThree = false;    // "Disable Plus Three"
    bool disableCardsChanger = false; // "Disable Cards Changer"
};

// There is no deck: every card is made up when it is dealt or drawn. Each of
// 1..57 is tried with equal chance and then kept with its own odds, so the
// CardsChangers come a quarter as often as a number card, the ColorChanger and
// the multi-coloured PlusThree half as often, the SuperMerv a third as often.
CardIndex DrawCard(RandomSource& random, const DrawOptions& options);
std::vector<CardIndex> DrawCards(RandomSource& random, const DrawOptions& options, int count);

} // namespace zolu
