// The bot levels side by side in one run: how fast the compact game plays
// imagined rounds, how long a Hard decision takes at a full table, and how
// often each level wins at a real host table (seats rotated, seeded).
//
//   bench_botlevels [--rounds N] [--heads-up-rounds N] [--rollouts N] [--decisions N] [--seed S]
//                   [--only speed|time|four|ceiling|heads-up|easy]
//
// Strength needs many rounds; --rounds and --rollouts size the run to the
// time at hand (the Hard seats' clock stands still in those games, so their
// figures are the same on every machine; only the decision time is wall time).

#include "bench/sim/Simulation.h"
#include "bots/BotTurn.h"
#include "bots/CompactGame.h"
#include "bots/HardMind.h"
#include "bots/Policies.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace zolu;
using namespace zolu::search;

// A seat's view of a compact game some turns in: what a Hard bot at the
// table decides from.
SeatView ViewAt(const CompactGame& g) {
    SeatView v;
    v.seat = g.Current();
    int i = 0;
    for (CardIndex k = 1; k < kHandKinds; ++k)
        for (int n = 0; n < g.Count(v.seat, k) && i < 99; ++n)
            v.own.hand[static_cast<std::size_t>(i++)] = k;
    v.own.gameCard = g.Pile();
    v.own.chainPending = g.Chain();
    v.own.cardsToTake = g.CardsToTake();
    v.playing = g.PlayingMask();
    v.direction = g.Direction();
    for (int s = 0; s < kSeats; ++s) {
        v.counts[s] = static_cast<int16_t>(g.Total(s));
        v.cardsToGet[s] = 8;
    }
    return v;
}

void DecisionTimes(int seats, int decisions, uint64_t seed) {
    FastRandom r(seed);
    const CardOdds odds;
    SeatPolicies normal;
    normal.fill(Policy::Normal);
    const auto draw = [&] { return odds.Draw(r); };
    const auto anySeat = [&] { return static_cast<int>(r.Below(static_cast<uint32_t>(seats))); };
    HardBudget live; // the table's: about 100 ms, never past 250 ms
    live.rollouts = 1 << 30;
    const MsClock clock = SteadyMsClock();
    std::vector<double> ms, cpuMs;
    const auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    int fellBack = 0;
    int64_t rollouts = 0;
    while (static_cast<int>(ms.size()) < decisions) {
        CompactGame g;
        g.Deal(static_cast<uint8_t>((1u << seats) - 1), -1, draw, anySeat);
        PlayOut(g, normal, odds, r, 1 + r.Below(30));
        if (g.Over() || g.OwesColor() || g.LaidAny()) continue;
        const SeatView view = ViewAt(g);
        const double cpuStart = threadCpuMs();
        const HardOutcome out = DecideHard(view, PlanBotTurn(view.own), seed + ms.size(), live, clock);
        cpuMs.push_back(threadCpuMs() - cpuStart);
        ms.push_back(out.ms);
        fellBack += out.fellBack;
        rollouts += out.rollouts;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    const auto at = [](const std::vector<double>& v, double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
    };
    std::printf("hard decision with %d seats at the table (%d decisions): wall clock median %.1f ms, p99 %.1f ms, max %.1f "
                "ms; its thread's processor time median %.1f ms, p99 %.1f ms; fell back to Normal %d; rollouts per "
                "decision %.0f\n",
                seats, decisions, at(ms, 0.5), at(ms, 0.99), ms.back(), at(cpuMs, 0.5), at(cpuMs, 0.99), fellBack,
                static_cast<double>(rollouts) / decisions);
}

void Strength(const char* what, int bots, std::initializer_list<std::pair<int, sim::SeatKind>> seats, int64_t rounds,
              int rolloutBudget, uint64_t seed, bool seesAll = false) {
    sim::SimOptions o;
    o.rounds = rounds;
    o.bots = bots;
    o.seed = seed;
    o.checks = false;
    o.hardBudget.rollouts = rolloutBudget;
    o.hardSeesAll = seesAll;
    for (const auto& [seat, kind] : seats)
        o.kinds[static_cast<std::size_t>(seat)] = kind;
    const sim::SimResult r = sim::RunSimulation(o);
    std::printf("%s (%lld rounds, %d rollouts a decision, %.0f s):\n%s", what, static_cast<long long>(r.rounds),
                rolloutBudget, r.seconds, r.KindLines().c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    int64_t rounds = 2000;
    int64_t headsUpRounds = -1; // as --rounds unless given
    int rollouts = 1500;
    int decisions = 100;
    uint64_t seed = 1;
    double speedSeconds = 1;
    std::string only; // one part: speed, time, four, ceiling, heads-up or easy
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rounds") rounds = std::atoll(argv[i + 1]);
        else if (a == "--heads-up-rounds") headsUpRounds = std::atoll(argv[i + 1]);
        else if (a == "--rollouts") rollouts = std::atoi(argv[i + 1]);
        else if (a == "--decisions") decisions = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (a == "--speed-seconds") speedSeconds = std::atof(argv[i + 1]);
        else if (a == "--only") only = argv[i + 1];
    }
    const auto part = [&](const char* name) { return only.empty() || only == name; };
    for (int seats : {4, 8})
        if (part("speed"))
            std::printf("compact state, %d seats, one thread: random policy %.2fM turns/s, Normal policy %.2fM turns/s\n",
                    seats, CompactTurnsPerSecond(seed, speedSeconds, Policy::Easy, seats) / 1e6,
                    CompactTurnsPerSecond(seed, speedSeconds, Policy::Normal, seats) / 1e6);
    std::fflush(stdout);
    // Eight seats is the goal's table; four and two are the tables the
    // strength runs seat, so their rollouts show what a live budget buys there.
    for (int seats : {8, 4, 2})
        if (part("time")) DecisionTimes(seats, decisions, seed);
    std::fflush(stdout);
    using K = sim::SeatKind;
    if (part("four")) Strength("hard among three normal", 4, {{1, K::Hard}}, rounds, rollouts, seed);
    if (part("ceiling")) Strength("the same search handed every hand (ceiling)", 4, {{1, K::Hard}}, rounds, rollouts, seed, true);
    if (part("heads-up")) Strength("hard heads-up against normal", 2, {{1, K::Hard}}, headsUpRounds > 0 ? headsUpRounds : rounds, rollouts,
             seed);
    if (part("easy")) Strength("normal among three easy", 4, {{1, K::Normal}, {2, K::Easy}, {3, K::Easy}, {4, K::Easy}}, rounds,
             rollouts, seed);
    return 0;
}
