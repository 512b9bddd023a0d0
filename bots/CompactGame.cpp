/*
 * Builds once the rule lookups that CompactGame judgements read: name class and colour per card
 * code, layable masks per pile and chain state, and where the multi-coloured PlusThree lands. It
 * also holds the dealt-card odds, the generator seeding and CompactGame's non-template steps. A
 * hand is per-kind counts, a held-kinds bitmask and a total, which AddCard and Take keep in step.
 * SetTable starts a turn, Actions lists the allowed steps and Allows checks one.
 */
#include "bots/CompactGame.h"

#include "cards/CardCatalogue.h"
#include "rules/Rules.h"

namespace zolu::search {
namespace {

struct Tables {
    std::array<KindFacts, kCardKinds> facts{};
    // [pile][chain]
    std::array<std::array<KindMask, 2>, kCardKinds> layable{};
    // [kind][pile]: only the multi-coloured PlusThree changes.
    std::array<CardIndex, kCardKinds> ultiPlusThreeOn{};

    Tables() {
        using namespace card_text;
        for (CardIndex c = 0; c < kCardKinds; ++c) {
            const auto name = CardNameOf(c);
            const auto color = CardColorOf(c);
            // Each code starts as an uncoloured number; the first matching name test wins, and
            // code 0 is the back.
            KindFacts f{kNumber, 0};
            if (c == 0) f.name = kBack;
            else if (rules::IsTwo(c)) f.name = kTwo;
            else if (name == Plus) f.name = kPlus;
            else if (name == Stop) f.name = kStop;
            else if (name == CourseChanger) f.name = kCourse;
            else if (name == ColorChanger) f.name = kColorChanger;
            else if (name == Merv) f.name = kMerv;
            else if (name == SuperMerv) f.name = kSuperMerv;
            else if (name == PlusThree) f.name = kPlusThree;
            else if (name == CardsChanger) f.name = kCardsChanger;
            else if (rules::IsBlank(c)) f.name = kBlank;
            if (color == Blue) f.color = 1;
            else if (color == Green) f.color = 2;
            else if (color == Red) f.color = 3;
            else if (color == Yellow) f.color = 4;
            else if (color == Ulti) f.color = kUlti;
            facts[c] = f;
            // Precomputed for every pile so Laid needs no rules call.
            ultiPlusThreeOn[c] = rules::AsLaid(rules::kUltiPlusThree, c);
        }
        for (CardIndex pile = 0; pile < kCardKinds; ++pile)
            for (int chain = 0; chain < 2; ++chain) {
                KindMask m = 0;
                // Kind 0 is skipped; under a chain only chain answers are tested.
                for (CardIndex k = 1; k < kHandKinds; ++k) {
                    if (chain && !rules::AnswersChain(k)) continue;
                    if (rules::IsLegalPlay(k, pile, chain != 0)) m |= KindMask{1} << k;
                }
                layable[pile][chain] = m;
            }
    }
};

// A function-local static is initialised once, even when several threads call at the same time.
const Tables& T() {
    // Never destroyed: a search still running on a worker when the program
    // ends must not find them gone.
    static const Tables* const tables = new Tables;
    return *tables;
}

// Advances x and returns a mixed value; Seed calls it once per state word, so one seed fills all
// four.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

void FastRandom::Seed(uint64_t seed) {
    for (auto& s : s_)
        s = SplitMix(seed);
}

CardOdds::CardOdds(bool disablePlusThree, bool disableCardsChanger) {
    for (CardIndex c = 1; c <= kLastDealtCard; ++c) {
        // Weights are slot counts. With nothing disabled there are 646 slots, so an ordinary kind
        // comes up with chance 12/646, and each slot adds 1/size_ to its kind. A weight of 0 gives
        // no slot.
        int weight = 12;
        if (c == rules::kBlueCardsChanger || c == rules::kRedCardsChanger) weight = disableCardsChanger ? 0 : 3;
        else if (c == rules::kUltiPlusThree) weight = disablePlusThree ? 0 : 6;
        else if (c == rules::kSuperMerv) weight = 4;
        else if (c == rules::kColorChanger) weight = 6;
        for (int i = 0; i < weight; ++i)
            slots_[size_++] = c;
    }
    for (uint32_t i = 0; i < size_; ++i)
        chance_[slots_[i]] += 1.0 / size_;
}

double CardOdds::Chance(KindMask kinds) const {
    double p = 0;
    // Clears the lowest set bit each pass: one pass per kind in the mask.
    for (; kinds; kinds &= kinds - 1)
        p += Chance(static_cast<CardIndex>(std::countr_zero(kinds)));
    return p;
}

const KindFacts& Facts(CardIndex c) {
    return T().facts[static_cast<std::size_t>(c)];
}

KindMask Layable(CardIndex pile, bool chain) {
    return T().layable[static_cast<std::size_t>(pile)][chain ? 1 : 0];
}

CardIndex Laid(CardIndex kind, CardIndex pile) {
    return kind == rules::kUltiPlusThree ? T().ultiPlusThreeOn[static_cast<std::size_t>(pile)] : kind;
}

void CompactGame::StartTurn() {
    ++turns_;
    // A chain counts for this turn only if it was pending when the turn began.
    chain_ = cardMode_;
    laidAny_ = owesCard_ = owesColor_ = mayEndRun_ = runOpen_ = superRun_ = false;
    runColor_ = 0;
}

void CompactGame::ClearHand(int s) {
    hands_[s] = {};
    kinds_[s] = 0;
    total_[s] = 0;
}

void CompactGame::AddCard(int s, CardIndex kind) {
    // The bit is set only on the rise from zero, so kinds_ marks exactly the kinds with a nonzero
    // count.
    if (hands_[s][kind]++ == 0) kinds_[s] |= KindMask{1} << kind;
    ++total_[s];
}

void CompactGame::Take(int s, CardIndex kind) {
    // The seat must hold the kind.
    if (--hands_[s][kind] == 0) kinds_[s] &= ~(KindMask{1} << kind);
    --total_[s];
}

void CompactGame::SetHand(int s, const std::array<uint8_t, kHandKinds>& counts) {
    ClearHand(s);
    for (CardIndex k = 1; k < kHandKinds; ++k)
        for (int i = 0; i < counts[k]; ++i)
            AddCard(s, k);
}

void CompactGame::SetTable(uint8_t playing, int current, int direction, CardIndex pile, int16_t cardsToTake,
                           bool chain) {
    playing_ = playing;
    current_ = static_cast<int8_t>(current);
    // Negative directions become -1, others 1; a cards-to-take below 1 becomes 1. Hands are left
    // as they are.
    direction_ = static_cast<int8_t>(direction >= 0 ? 1 : -1);
    pile_ = pile;
    ctt_ = cardsToTake < 1 ? 1 : cardsToTake;
    cardMode_ = chain;
    over_ = false;
    finished_ = 0;
    StartTurn();
}

KindMask CompactGame::LayableNow() const {
    if (over_ || owesColor_) return 0;
    return kinds_[current_] & Layable(pile_, chain_);
}

bool CompactGame::MayEnd() const {
    return !over_ && laidAny_ && !owesColor_ && !owesCard_ && mayEndRun_;
}

bool CompactGame::Allows(const Action& a) const {
    if (over_) return false;
    switch (a.act) {
    case Act::Lay:
        // The range test guards the shift of the 64-bit mask.
        return a.card >= 1 && a.card < kHandKinds && ((LayableNow() >> a.card) & 1);
    case Act::Color:
        return owesColor_ && a.card >= 58 && a.card <= 61;
    case Act::Draw:
        return MayDraw();
    case Act::End:
        return MayEnd();
    }
    return false;
}

int CompactGame::Actions(Action* out) const {
    if (over_) return 0;
    int n = 0;
    if (owesColor_) {
        // While a colour is owed, only the four colour choices are offered.
        for (CardIndex b = 58; b <= 61; ++b)
            out[n++] = {Act::Color, b};
        return n;
    }
    for (KindMask m = LayableNow(); m; m &= m - 1)
        out[n++] = {Act::Lay, static_cast<CardIndex>(std::countr_zero(m))};
    if (MayEnd()) out[n++] = {Act::End, 0};
    // Draw is always offered; at most 57 lays plus End and Draw fit in 64.
    out[n++] = {Act::Draw, 0};
    return n;
}

void CompactGame::Exchange(int d) {
    // Moves each playing seat's hand one playing seat on in direction d: seats 1, 2, 3 with d=1
    // send hand 1 to 2, hand 2 to 3 and hand 3 back to 1, with the last swap landing at `first`.
    const int first = NextSeat(0, d);
    const int n = std::popcount(playing_);
    auto carriedHand = hands_[first];
    KindMask carriedKinds = kinds_[first];
    uint8_t carriedTotal = total_[first];
    int cur = first;
    for (int i = 0; i < n; ++i) {
        const int e = NextSeat(cur, d);
        std::swap(hands_[e], carriedHand);
        std::swap(kinds_[e], carriedKinds);
        std::swap(total_[e], carriedTotal);
        cur = e;
    }
}

} // namespace zolu::search
