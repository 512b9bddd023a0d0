// Bot plans per second over hands and pile cards shaped like real play. The
// variants side by side show what fair play and a fresh mind per call cost.

#include "bots/BotTurn.h"
#include "bots/tests/SituationGen.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace zolu;

const std::vector<BotSituation>& Situations() {
    static const std::vector<BotSituation> all = [] {
        std::mt19937 rng(2024);
        std::vector<BotSituation> v(4096);
        for (BotSituation& s : v)
            s = testing_support::RandomSituation(rng);
        return v;
    }();
    return all;
}

void PlansWithOneMind(benchmark::State& state, bool fairPlay) {
    const auto& all = Situations();
    BotPlanner planner;
    planner.SetFairPlay(fairPlay);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(planner.Plan(all[i]).size());
        i = (i + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("plans");
}

void BM_BotPlanFair(benchmark::State& state) {
    PlansWithOneMind(state, true);
}
void BM_BotPlanAsChosen(benchmark::State& state) {
    PlansWithOneMind(state, false);
}

void BM_PlanBotTurnFreshMind(benchmark::State& state) {
    const auto& all = Situations();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlanBotTurn(all[i]).size());
        i = (i + 1) % all.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("plans");
}

BENCHMARK(BM_BotPlanFair);
BENCHMARK(BM_BotPlanAsChosen);
BENCHMARK(BM_PlanBotTurnFreshMind);

} // namespace

BENCHMARK_MAIN();
