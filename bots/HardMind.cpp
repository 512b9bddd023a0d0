/*
 * Picks a hard bot's turn by simulation. StepsOf replays the usual bot's plan as CompactGame
 * steps. DecideHard adds those steps to the candidates and builds the table the seat sees. For
 * each sampled world it fills the hidden hands, replays each live candidate on its own copy with
 * the same luck, plays the round out with Normal policies and scores the seat. Each round keeps
 * the better half until one is left or time runs out.
 */
#include "bots/HardMind.h"

#include "bots/Policies.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zolu::search {
namespace {

// Separate salts give a world its hidden hands (1) and its draws (2) from unrelated streams; the
// same world number always gives the same seeds.
uint64_t WorldSeed(uint64_t seed, int world, uint64_t salt) {
    uint64_t x = seed ^ (static_cast<uint64_t>(world) * 0x9e3779b97f4a7c15ULL) ^ salt;
    x ^= x >> 31;
    x *= 0xbf58476d1ce4e5b9ULL;
    return x ^ (x >> 29);
}

// How often a seat draws although a card of its hand fits.
constexpr double kDrawsDespiteAFit = 0.05;

const CardOdds& Odds(const GameShape& shape) {
    // Never destroyed: a worker may still be searching while the program ends.
    static const CardOdds* const all = new CardOdds[4]{CardOdds(false, false), CardOdds(false, true),
                                                       CardOdds(true, false), CardOdds(true, true)};
    return all[(shape.disablePlusThree ? 2 : 0) + (shape.disableCardsChanger ? 1 : 0)];
}

// Draws a card the seat's older cards may be.
CardIndex DrawAvoiding(const CardOdds& odds, KindMask avoid, FastRandom& r) {
    // Up to 64 rejection tries, then any card, so an avoid mask covering every kind still ends.
    for (int i = 0; i < 64; ++i) {
        const CardIndex c = odds.Draw(r);
        if (!((avoid >> c) & 1)) return c;
    }
    return odds.Draw(r);
}

// 1 for a round the seat won, 0 for one it lost; a round cut short counts by
// how the seat's hand compares.
double Score(const CompactGame& g, int seat) {
    if (g.Over() || g.Finished() > 0) {
        // With one winner, the first seat to finish decides: 1 only if it is this seat.
        if (g.Shape().winMode == 0) return g.Finisher(0) == seat ? 1.0 : 0.0;
        // One loser: anything but the last seat left is a win.
        for (int i = 0; i < g.Finished(); ++i)
            if (g.Finisher(i) == seat) return 1.0;
        // If the round is not over, the seat is still in and falls through to the hand comparison.
        if (g.Over()) return 0.0;
    }
    int fewer = 0, seats = 0;
    for (int s = 0; s < kSeats; ++s)
        if (g.Playing(s) && s != seat) {
            ++seats;
            fewer += g.Total(s) < g.Total(seat);
        }
    // Cut-short rounds score at most 0.5, so they never beat a win. With 3 opponents of whom 1
    // holds fewer cards, the score is 0.5 × (1 − 1/3) ≈ 0.33; with no opponent left it is 0.5.
    return seats == 0 ? 0.5 : 0.5 * (1.0 - static_cast<double>(fewer) / seats);
}

} // namespace

MsClock SteadyMsClock() {
    return [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

void ViewSampler::Fill(CompactGame& world, const SeatView& view, FastRandom& r) const {
    const CardOdds& odds = Odds(view.shape);
    for (int s = 0; s < kSeats; ++s) {
        if (s == view.seat || !((view.playing >> s) & 1)) continue;
        world.ClearHand(s);
        const int n = std::clamp<int>(view.counts[s], 0, kHandCap);
        // The first `old` cards, clamped to the hand size, are drawn avoiding cannotHold kinds;
        // the rest are free draws. The seat's own hand is never touched.
        int old = std::clamp<int>(view.constrained[s], 0, n);
        if (old > 0) {
            // Players do draw now and then with a card that fits (the usual
            // bot does when its plan breaks a rule, a person by choice): the
            // draw only makes "nothing fitted" likelier, by Bayes.
            const double none = std::pow(1.0 - odds.Chance(view.cannotHold[s]), old);
            const double someAnyway = kDrawsDespiteAFit * (1.0 - none);
            // Take p = 0.3 and old = 2: none = 0.49 and someAnyway = 0.0255, so about 5% of worlds
            // drop the constraint. The ratio is compared in 20-bit fixed point.
            if (r.Below(1u << 20) < static_cast<uint32_t>((someAnyway / (someAnyway + none)) * (1u << 20))) old = 0;
        }
        for (int i = 0; i < old; ++i)
            world.AddCard(s, DrawAvoiding(odds, view.cannotHold[s], r));
        for (int i = old; i < n; ++i)
            world.AddCard(s, odds.Draw(r));
    }
}

Steps StepsOf(const BotSituation& s, std::span<const BotMove> plan) {
    constexpr int seat = 1;
    CompactGame g = TurnOnly(s, seat);
    Steps steps;
    for (const BotMove& m : plan) {
        // After the first step, an over game, a cleared LaidAny or another seat to move means the
        // turn has passed, so later entries are ignored.
        if (!steps.empty() && (g.Over() || !g.LaidAny() || g.Current() != seat)) break;
        Action a;
        if (IsTake(m.index))
            a = {Act::Draw, 0};
        else if (m.index == bot_code::EndTurn)
            a = {Act::End, 0};
        else if (IsColorChoice(m.index) && m.position == m.index)
            a = {Act::Color, m.index};
        else
            a = {Act::Lay, m.position >= 1 && m.position <= 99 ? s.hand[static_cast<std::size_t>(m.position - 1)]
                                                                : CardIndex(0)};
        if (!g.Allows(a)) break;
        steps.push_back(a);
        g.Apply(a, [] { return CardIndex(1); });
        if (a.act == Act::Draw) break;
    }
    return steps;
}

HardOutcome DecideHard(const SeatView& view, const BotPlan& normalPlan, uint64_t seed, const HardBudget& budget,
                       const MsClock& clock, const WorldSampler& sampler) {
    const double start = clock();
    HardOutcome out;
    out.plan = normalPlan;

    CompactGame own = TurnOnly(view.own, view.seat);
    std::vector<Steps> candidates = TurnCandidates(own, budget.candidates);
    const Steps normal = StepsOf(view.own, normalPlan);
    if (!normal.empty() && std::find(candidates.begin(), candidates.end(), normal) == candidates.end())
        candidates.push_back(normal);
    out.candidates = static_cast<int>(candidates.size());
    // With at most one candidate nothing is searched; a lone candidate other than the usual steps
    // becomes the plan.
    if (candidates.size() <= 1) {
        if (candidates.size() == 1 && candidates[0] != normal) out.plan = PlanOf(view.own, candidates[0]);
        out.ms = clock() - start;
        return out;
    }

    // The imagined table as the seat sees it; the hidden hands come per world.
    CompactGame base(view.shape);
    for (CardIndex c : view.own.hand)
        if (c >= 1 && c < kHandKinds) base.AddCard(view.seat, c);
    base.SetTable(view.playing, view.seat, view.direction, view.own.gameCard, view.own.cardsToTake,
                  view.own.chainPending);
    for (int s = 0; s < kSeats; ++s)
        base.SetCardsToGet(s, view.cardsToGet[s] > 0 ? view.cardsToGet[s] : view.shape.startCards);

    const CardOdds& odds = Odds(view.shape);
    SeatPolicies policies;
    policies.fill(Policy::Normal);
    std::vector<double> total(candidates.size(), 0.0);
    std::vector<int> tried(candidates.size(), 0);
    std::vector<int> alive(candidates.size());
    for (std::size_t i = 0; i < alive.size(); ++i)
        alive[i] = static_cast<int>(i);

    // Take 5 candidates: they give ceil(log2 5) = 3 rounds. With 600 rollouts the first round
    // gives each of them 600/(3×5) = 40 worlds, and never fewer than 2.
    const int rounds = std::max(1, static_cast<int>(std::ceil(std::log2(static_cast<double>(candidates.size())))));
    int world = 0;
    bool outOfTime = false;
    for (int round = 0; round < rounds && !outOfTime && alive.size() > 1; ++round) {
        const int perCandidate =
            std::max(2, budget.rollouts / (rounds * static_cast<int>(alive.size())));
        for (int w = 0; w < perCandidate && !outOfTime; ++w, ++world) {
            // `world` keeps counting across rounds, so each round meets fresh worlds.
            FastRandom hidden(WorldSeed(seed, world, 1));
            CompactGame sampled = base;
            sampler.Fill(sampled, view, hidden);
            // Every plan meets the same hands and the same luck.
            for (int c : alive) {
                CompactGame g = sampled;
                FastRandom luck(WorldSeed(seed, world, 2));
                const auto draw = [&] { return odds.Draw(luck); };
                for (const Action& a : candidates[static_cast<std::size_t>(c)])
                    if (!g.Over() && g.Allows(a)) g.Apply(a, draw);
                PlayOut(g, policies, odds, luck, budget.maxTurns);
                total[static_cast<std::size_t>(c)] += Score(g, view.seat);
                ++tried[static_cast<std::size_t>(c)];
                ++out.rollouts;
            }
            // The soft limit is checked after each world, so a round may overrun it by one world.
            if (clock() - start > budget.softMs) outOfTime = true;
        }
        // Keep the better half.
        std::stable_sort(alive.begin(), alive.end(), [&](int a, int b) {
            return total[a] / std::max(1, tried[a]) > total[b] / std::max(1, tried[b]);
        });
        // Ranking is by mean score, stable on ties so earlier candidates stay ahead; 5 alive keep
        // 3, then 2, then 1.
        alive.resize(std::max<std::size_t>(1, (alive.size() + 1) / 2));
    }
    out.ms = clock() - start;
    // Past the hard cap the search result is dropped and the usual plan kept, flagged by fellBack.
    if (out.ms > budget.capMs) {
        out.fellBack = true;
        return out;
    }
    const Steps& best = candidates[static_cast<std::size_t>(alive.front())];
    if (best != normal) out.plan = PlanOf(view.own, best);
    return out;
}

} // namespace zolu::search
