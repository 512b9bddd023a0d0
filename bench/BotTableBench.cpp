// Bot turns per second at a host table: whole rounds of eight bots (the host's
// seat played by a mind too), the clock stepped from tick to tick. Side by
// side: the bare table, and the same with the simulator's accounting of every
// hand and turn, in both game modes.

#include "bench/sim/Simulation.h"

#include <benchmark/benchmark.h>

namespace {

using zolu::sim::SimOptions;
using zolu::sim::Simulation;

void TurnsAtTheTable(benchmark::State& state, bool checks, int16_t gameMode) {
    SimOptions o;
    o.bots = 8;
    o.seed = 42;
    o.gameMode = gameMode;
    o.checks = checks;
    Simulation sim(o);
    const int64_t before = sim.Result().turns;
    for (auto _ : state)
        if (!sim.PlayRound()) state.SkipWithError("the table could not go on");
    const auto r = sim.Result();
    state.SetItemsProcessed(r.turns - before);
    state.counters["turns_per_round"] =
        benchmark::Counter(static_cast<double>(r.turns - before) / static_cast<double>(state.iterations()));
    state.SetLabel("bot turns");
}

void BM_BotTurnsBareTable(benchmark::State& state) {
    TurnsAtTheTable(state, false, 0);
}
void BM_BotTurnsAccounted(benchmark::State& state) {
    TurnsAtTheTable(state, true, 0);
}
void BM_BotTurnsBareTableSpecial(benchmark::State& state) {
    TurnsAtTheTable(state, false, 1);
}
void BM_BotTurnsAccountedSpecial(benchmark::State& state) {
    TurnsAtTheTable(state, true, 1);
}

BENCHMARK(BM_BotTurnsBareTable);
BENCHMARK(BM_BotTurnsAccounted);
BENCHMARK(BM_BotTurnsBareTableSpecial);
BENCHMARK(BM_BotTurnsAccountedSpecial);

} // namespace

BENCHMARK_MAIN();
