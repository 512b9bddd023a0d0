#pragma once

// Random bot situations shaped like real play: cards come with the weights
// the host's card generator uses, pile cards include colour choices and laid
// (coloured) PlusThrees, and chains wait on Twos and PlusThrees.

#include "bots/BotTurn.h"

#include <random>

namespace zolu::testing_support {

inline CardIndex DrawWeightedCard(std::mt19937& rng) {
    std::uniform_int_distribution<int> card(1, 57);
    for (;;) {
        const int c = card(rng);
        const auto oneIn = [&](int n) { return std::uniform_int_distribution<int>(1, n)(rng) == 1; };
        if ((c == 37 || c == 38) && !oneIn(4)) continue;
        if ((c == 57 || c == 39) && !oneIn(2)) continue;
        if (c == 44 && !oneIn(3)) continue;
        return static_cast<CardIndex>(c);
    }
}

inline BotSituation RandomSituation(std::mt19937& rng) {
    BotSituation s;
    std::uniform_int_distribution<int> percent(1, 100);
    int size = std::uniform_int_distribution<int>(1, 14)(rng);
    const int shape = percent(rng);
    if (shape <= 2)
        size = std::uniform_int_distribution<int>(15, 99)(rng); // after long chains
    else if (shape <= 3)
        size = 0;
    for (int i = 0; i < size; ++i)
        s.hand[i] = DrawWeightedCard(rng);

    s.gameCard = DrawWeightedCard(rng);
    const int pile = percent(rng);
    if (pile <= 8)
        s.gameCard = static_cast<CardIndex>(std::uniform_int_distribution<int>(58, 61)(rng));
    else if (pile <= 12)
        s.gameCard = static_cast<CardIndex>(std::uniform_int_distribution<int>(62, 65)(rng));

    const bool chains = (s.gameCard >= 5 && s.gameCard <= 8) || s.gameCard == 57 || s.gameCard >= 62;
    if (chains && percent(rng) <= 60) {
        s.chainPending = true;
        s.cardsToTake = static_cast<int16_t>(std::uniform_int_distribution<int>(2, 12)(rng));
    }
    return s;
}

} // namespace zolu::testing_support
