/*
 * Card-play rules as pure functions over card indices: whether a card may be laid, what a laid
 * card counts as, which seat moves next, what a card's ending effect is and how laying changes an
 * open run. Only AfterLaying changes state, the RunState it is given.
 */
#include "rules/Rules.h"

#include "cards/CardCatalogue.h"

#include <algorithm>
#include <limits>

namespace zolu::rules {

using namespace card_text;

bool IsLegalPlay(CardIndex c, CardIndex g, bool cardMode) {
    if (c < 1 || c > kLastCard) return false; // the back of a card is never laid
    const auto cName = CardNameOf(c), cColor = CardColorOf(c);
    const auto gName = CardNameOf(g), gColor = CardColorOf(g);
    // An Ulti colour on either card matches anything; a two goes on a PlusThree only when cardMode
    // is set.
    return cName == gName || cColor == gColor || cColor == Ulti || gColor == Ulti ||
           (IsTwo(c) && gName == PlusThree && cardMode);
}

CardIndex AsLaid(CardIndex c, CardIndex g) {
    // A PlusThree takes g's colour when such a card exists; CardIndexOf returning 0 keeps c.
    if (CardNameOf(c) != PlusThree) return c;
    const CardIndex colored = CardIndexOf(PlusThree, CardColorOf(g));
    return colored != 0 ? colored : c;
}

int16_t NextSeat(int from, int d, const std::array<bool, kSeats>& playing) {
    int c = from;
    // kSeats + 1 steps, so the loop can come back round to from itself; with no seat playing it
    // returns 0.
    for (int i = 0; i <= kSeats; ++i) {
        c += d;
        if (c > kSeats - 1) c = 0;
        if (c < 0) c = kSeats - 1;
        if (playing[static_cast<std::size_t>(c)]) return static_cast<int16_t>(c);
    }
    return 0;
}

EndEffect EffectOfEnd(CardIndex card, int16_t owedNow) {
    const auto name = CardNameOf(card);
    if (name == PlusThree || IsTwo(card)) {
        const int step = name == PlusThree ? 3 : 2;
        // An owed 1 is replaced, not added to: a PlusThree then gives 3, a two on 3 owed gives 5,
        // capped at the int16_t maximum.
        const int grown = owedNow == 1 ? step : owedNow + step;
        return {EndEffect::Kind::Owe, static_cast<int16_t>(std::min<int>(grown, std::numeric_limits<int16_t>::max())),
                0};
    }
    if (name == Stop) return {EndEffect::Kind::Skip, owedNow, 0};
    if (name == CourseChanger) return {EndEffect::Kind::Reverse, owedNow, 0};
    if (name == CardsChanger) return {EndEffect::Kind::PassHands, owedNow, card == kBlueCardsChanger ? 1 : -1};
    return {EndEffect::Kind::None, owedNow, 0};
}

LaidOutcome AfterLaying(RunState& run, CardIndex c) {
    const auto name = CardNameOf(c);
    const auto color = CardColorOf(c);
    if (name == ColorChanger) return {false, true, false};

    bool ends = true;
    if (name == Merv || run.superRun) {
        ends = false;
        if (name != PlusThree) run.superRun = false;
        run.runColor = color;
        run.runOpen = true;
    }
    bool endRun = name != Plus && run.runOpen;
    if (name == SuperMerv) {
        ends = false;
        run.superRun = true;
        endRun = true;
    }
    if (run.runOpen) ends = false;
    // A card off the run's colour, unless Ulti, closes the run; a Plus never sets the first
    // result.
    if (run.runOpen && color != Ulti && color != run.runColor) {
        run.runOpen = false;
        ends = true;
        endRun = false;
    }
    return {ends && name != Plus, false, endRun};
}

} // namespace zolu::rules
