/*
 * Makes up each card by drawing again until a draw is kept. A card from 1 to kLastDealtCard is
 * picked with equal chance; the CardsChangers, the PlusThree, the SuperMerv and the ColorChanger
 * are then kept only with their own odds, and cards turned off by the options are never kept.
 * DrawCards repeats this count times, and a count of 0 or less gives an empty vector.
 */
#include "game/CardGenerator.h"

#include "rules/Rules.h"

namespace zolu {

CardIndex DrawCard(RandomSource& random, const DrawOptions& options) {
    for (;;) {
        const auto c = static_cast<CardIndex>(random.Uniform(1, kLastDealtCard));
        switch (c) {
        case rules::kBlueCardsChanger:
        case rules::kRedCardsChanger:
            if (options.disableCardsChanger) continue;
            // Kept one time in four. On a miss the loop picks again from the whole range rather
            // than falling back to another card.
            if (random.Uniform(1, 4) == 1) return c;
            continue;
        case rules::kUltiPlusThree:
            if (options.disablePlusThree) continue;
            if (random.Uniform(1, 2) == 1) return c;
            continue;
        case rules::kSuperMerv:
            if (random.Uniform(1, 3) == 1) return c;
            continue;
        case rules::kColorChanger:
            // Keeping on 2 out of 1..2 gives the same one-in-two odds as keeping on 1.
            if (random.Uniform(1, 2) == 2) return c;
            continue;
        default:
            return c;
        }
    }
}

std::vector<CardIndex> DrawCards(RandomSource& random, const DrawOptions& options, int count) {
    std::vector<CardIndex> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(DrawCard(random, options));
    return cards;
}

} // namespace zolu
