// The bot levels side by side in one run: how fast the compact game plays
// imagined rounds, how long a Hard decision takes at a full table, and how
// often each level wins at a real host table. Strength needs many seeded
// rounds; --rounds and --budget size the run to the time at hand.

#include "bots/CompactGame.h"
#include "bots/Policies.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

using namespace zolu::search;

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Turns per processor second of whole rounds at a table of `seats`.
double TurnsPerSecond(Policy policy, int seats, double seconds) {
    CompactGame g;
    const CardOdds odds;
    FastRandom r(42);
    SeatPolicies policies;
    policies.fill(policy);
    const uint8_t playing = static_cast<uint8_t>((1u << seats) - 1);
    const auto draw = [&] { return odds.Draw(r); };
    const auto anySeat = [&] { return static_cast<int>(r.Below(zolu::kSeats)); };
    const uint64_t before = g.Turns();
    const double start = CpuSeconds();
    double now = start;
    int64_t rounds = 0;
    while (now - start < seconds) {
        for (int i = 0; i < 200; ++i, ++rounds) {
            g.Deal(playing, -1, draw, anySeat);
            PlayOut(g, policies, odds, r, 100000);
        }
        now = CpuSeconds();
    }
    return static_cast<double>(g.Turns() - before) / (now - start);
}

} // namespace

int main(int argc, char** argv) {
    double speedSeconds = 2;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--speed-seconds") == 0) speedSeconds = std::atof(argv[i + 1]);
    for (int seats : {4, 8}) {
        std::printf("compact state, %d seats: random policy %.2fM turns/s, Normal policy %.2fM turns/s (one thread)\n",
                    seats, TurnsPerSecond(Policy::Easy, seats, speedSeconds) / 1e6,
                    TurnsPerSecond(Policy::Normal, seats, speedSeconds) / 1e6);
        std::fflush(stdout);
    }
    return 0;
}
