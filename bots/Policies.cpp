/*
 * Step policies for imagined rounds. Masks of kinds by colour and by name are built once from
 * Facts, so EasyStep and NormalStep choose cards with bit operations. PlayOut applies each seat's
 * policy step by step and draws from CardOdds until the round ends or the turn limit is reached.
 * CompactTurnsPerSecond deals and plays rounds over and over to measure throughput.
 */
#include "bots/Policies.h"

#include <ctime>

namespace zolu::search {
namespace {

struct Masks {
    std::array<KindMask, 6> color{};
    std::array<KindMask, kBack + 1> name{};
    Masks() {
        // Every hand kind from 1 up to kHandKinds - 1 sets its bit in the mask for its colour and
        // in the mask for its name.
        for (CardIndex k = 1; k < kHandKinds; ++k) {
            const KindFacts& f = Facts(k);
            color[f.color] |= KindMask{1} << k;
            name[f.name] |= KindMask{1} << k;
        }
    }
};

const Masks& M() {
    // Function-local static initialisation runs once, and C++ makes it safe across threads.
    static const Masks* const masks = new Masks; // never destroyed, as the card tables
    return *masks;
}

CardIndex Lowest(KindMask m) {
    return static_cast<CardIndex>(std::countr_zero(m));
}

// Picks a uniform index among the set bits, clears that many of the lowest bits and returns the
// lowest bit left; for example, mask 0b10110 with pick 2 clears bits 1 and 2 and gives kind 4. The
// caller must pass a mask that is not empty.
CardIndex RandomOf(KindMask m, FastRandom& r) {
    uint32_t pick = r.Below(static_cast<uint32_t>(std::popcount(m)));
    for (; pick > 0; --pick)
        m &= m - 1;
    return Lowest(m);
}

constexpr KindMask Bit(CardIndex k) {
    return KindMask{1} << k;
}

Action Lay(CardIndex k) {
    return {Act::Lay, k};
}

} // namespace

KindMask ColorKinds(int color) {
    return M().color[static_cast<std::size_t>(color)];
}

KindMask NameKinds(CardName name) {
    return M().name[name];
}

int BestColor(const CompactGame& g, int seat) {
    int best = 1, most = 0;
    for (int c = 1; c <= 4; ++c) {
        int n = 0;
        for (KindMask m = g.Kinds(seat) & ColorKinds(c); m; m &= m - 1)
            n += g.Count(seat, Lowest(m));
        // The comparison is strict, so a tie keeps the earlier colour, and a seat with no coloured
        // cards gets colour 1. Cards are counted, not kinds.
        if (n > most) {
            most = n;
            best = c;
        }
    }
    return best;
}

Action EasyStep(const CompactGame& g, FastRandom& r) {
    // The colour codes run from 58 to 61; NormalStep reaches the same range as 57 + BestColor, so
    // BestColor 3 gives 60.
    if (g.OwesColor()) return {Act::Color, static_cast<CardIndex>(58 + r.Below(4))};
    if (const KindMask layable = g.LayableNow()) return Lay(RandomOf(layable, r));
    if (g.MayEnd()) return {Act::End, 0};
    return {Act::Draw, 0};
}

Action NormalStep(const CompactGame& g) {
    const int seat = g.Current();
    if (g.OwesColor()) return {Act::Color, static_cast<CardIndex>(57 + BestColor(g, seat))};
    const KindMask layable = g.LayableNow();
    const KindFacts pile = Facts(g.Pile());
    if (g.Chain()) {
        // A chain is answered with the lowest Two, else with kind 57, else by taking.
        if (const KindMask twos = layable & NameKinds(kTwo)) return Lay(Lowest(twos));
        if (layable & Bit(57)) return Lay(57);
        return {Act::Draw, 0};
    }
    // plain leaves out kind 39, which is laid only through the layable fallbacks, when nothing
    // else fits.
    const KindMask plain = layable & ~Bit(39);
    if (g.RunOpen() || g.SuperRun()) {
        if (g.SuperRun()) {
            // The next card sets the run's colour: the one most held.
            const KindMask best = plain & ColorKinds(BestColor(g, seat));
            // Among the best colour's cards, one that is not a Plus is preferred.
            if (best) return Lay(Lowest(best & ~NameKinds(kPlus) ? best & ~NameKinds(kPlus) : best));
        } else {
            const KindMask own = plain & (ColorKinds(g.RunColor()) | ColorKinds(kUlti));
            if (const KindMask notPlus = own & ~NameKinds(kPlus)) return Lay(Lowest(notPlus));
            if (own) return Lay(Lowest(own));
            // Close on a card of another colour that matches by name: one more card shed.
            if (const KindMask partner = plain & ~ColorKinds(g.RunColor()) & ~ColorKinds(kUlti))
                return Lay(Lowest(partner));
        }
        if (g.MayEnd()) return {Act::End, 0};
        if (plain) return Lay(Lowest(plain));
        if (layable) return Lay(Lowest(layable));
        return {Act::Draw, 0};
    }
    if (!g.LaidAny()) {
        // On the first card of the turn a Merv comes first; when the pile is a Merv or Ulti, the
        // Merv of the colour held most is preferred.
        if (const KindMask merv = plain & NameKinds(kMerv)) {
            if (pile.name == kMerv || pile.color == kUlti) {
                const KindMask best = merv & ColorKinds(BestColor(g, seat));
                if (best) return Lay(Lowest(best));
            }
            return Lay(Lowest(merv));
        }
        // Kind 44 comes next, and only as the first card of the turn.
        if (plain & Bit(44)) return Lay(44);
    }
    if (const KindMask plus = plain & NameKinds(kPlus) & ColorKinds(pile.color)) return Lay(Lowest(plus));
    if (plain) return Lay(Lowest(plain));
    if (layable) return Lay(Lowest(layable));
    return {Act::Draw, 0};
}

void PlayOut(CompactGame& g, const SeatPolicies& policies, const CardOdds& odds, FastRandom& r,
             uint64_t maxTurns) {
    const auto draw = [&] { return odds.Draw(r); };
    // The limit counts from the turns already begun on entry, so maxTurns is relative to the
    // current round.
    const uint64_t end = g.Turns() + maxTurns;
    while (!g.Over() && g.Turns() < end) {
        const Action a =
            policies[static_cast<std::size_t>(g.Current())] == Policy::Easy ? EasyStep(g, r) : NormalStep(g);
        g.Apply(a, draw);
    }
}

double CompactTurnsPerSecond(uint64_t seed, double seconds, Policy policy, int seats) {
    CompactGame g;
    const CardOdds odds;
    FastRandom r(seed);
    SeatPolicies policies;
    policies.fill(policy);
    // The first `seats` bits are set; for example, 4 seats give 0b1111.
    const auto playing = static_cast<uint8_t>((1u << seats) - 1);
    const auto draw = [&] { return odds.Draw(r); };
    const auto anySeat = [&] { return static_cast<int>(r.Below(kSeats)); };
    const auto cpu = [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
    const double start = cpu();
    double now = start;
    while (now - start < seconds) {
        // The clock is read only after every 200 rounds, so the run may go past `seconds` by up to
        // one batch.
        for (int i = 0; i < 200; ++i) {
            g.Deal(playing, -1, draw, anySeat);
            PlayOut(g, policies, odds, r, 100000);
        }
        now = cpu();
    }
    // std::clock measures processor time; when none has elapsed, the result is 0.
    return now > start ? static_cast<double>(g.Turns()) / (now - start) : 0.0;
}

} // namespace zolu::search
