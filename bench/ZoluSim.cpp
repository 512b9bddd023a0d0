// zolu_sim: plays rounds of bots only at a host table, with no window and no
// socket, and prints one summary line. The exit status is 1 when any
// invariant was broken, 2 for a bad command line.
//
//   zolu_sim --rounds 10000 --bots 8 --seed 7 --win-mode 1 --game-mode 1
//            --start-cards 8 --disable-plus-three --disable-cards-changer

#include "bench/sim/Simulation.h"
#include "common/Numbers.h"

#include <cstdio>
#include <string_view>

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: zolu_sim [--rounds N] [--bots 2..8] [--seed S]\n"
        "                [--win-mode 0|1] [--game-mode 0|1] [--start-cards 6..12]\n"
        "                [--disable-plus-three] [--disable-cards-changer] [--no-checks] [--no-fair-play]\n"
        "  win mode 0: one winner, 1: one loser; game mode 0: normal, 1: special\n"
        "  with 8 bots the host's own seat is played too; with fewer the host watches\n"
        "  --no-fair-play lets the bots' rule breaks through, for the checks to find\n");
}

} // namespace

int main(int argc, char** argv) {
    zolu::sim::SimOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        }
        if (arg == "--disable-plus-three") {
            o.disablePlusThree = true;
            continue;
        }
        if (arg == "--disable-cards-changer") {
            o.disableCardsChanger = true;
            continue;
        }
        if (arg == "--no-fair-play") {
            o.fairPlay = false;
            continue;
        }
        if (arg == "--no-checks") {
            o.checks = false;
            continue;
        }
        struct Numeric {
            std::string_view flag;
            long long lo, hi;
        };
        static constexpr Numeric kNumeric[] = {
            {"--rounds", 1, 1'000'000'000}, {"--bots", 2, 8},      {"--seed", 0, INT64_MAX},
            {"--win-mode", 0, 1},           {"--game-mode", 0, 1}, {"--start-cards", 6, 12},
        };
        const Numeric* which = nullptr;
        for (const Numeric& n : kNumeric)
            if (arg == n.flag) which = &n;
        if (!which) {
            std::fprintf(stderr, "zolu_sim: unknown option %s\n", argv[i]);
            Usage();
            return 2;
        }
        const auto value =
            i + 1 < argc ? zolu::ParseInteger(argv[i + 1], which->lo, which->hi) : std::nullopt;
        if (!value) {
            std::fprintf(stderr, "zolu_sim: %s takes a whole number from %lld to %lld\n", argv[i], which->lo,
                         which->hi);
            return 2;
        }
        ++i;
        if (arg == "--rounds")
            o.rounds = *value;
        else if (arg == "--bots")
            o.bots = static_cast<int>(*value);
        else if (arg == "--seed")
            o.seed = static_cast<uint64_t>(*value);
        else if (arg == "--win-mode")
            o.winMode = static_cast<int16_t>(*value);
        else if (arg == "--game-mode")
            o.gameMode = static_cast<int16_t>(*value);
        else
            o.startCards = static_cast<int16_t>(*value);
    }
    const zolu::sim::SimResult r = zolu::sim::RunSimulation(o);
    std::printf("%s\n", r.SummaryLine().c_str());
    return r.Violations() > 0 || r.rounds < o.rounds ? 1 : 0;
}
