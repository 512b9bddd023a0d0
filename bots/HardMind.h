#pragma once

#include "bots/BotPlan.h"
#include "bots/CompactGame.h"
#include "bots/LevelPlans.h"
#include "bots/SeatView.h"

#include <cstdint>
#include <functional>

namespace zolu::search {

// How much a Hard decision may spend. Rollouts bound the work; the clock
// bounds the time: past `softMs` the best plan so far is taken, and a
// decision that ends past `capMs` plays the Normal plan instead.
struct HardBudget {
    int rollouts = 6000;
    double softMs = 100;
    double capMs = 250;
    int candidates = 24;
    uint64_t maxTurns = 400; // per imagined round
};

// Milliseconds from any fixed point; injected so tests never wait.
using MsClock = std::function<double()>;
MsClock SteadyMsClock();

// Fills the hidden hands of one imagined world. The table's bots get one that
// reads the view only (ViewSampler); a benchmark may hand in another.
class WorldSampler {
  public:
    virtual ~WorldSampler() = default;
    virtual void Fill(CompactGame& world, const SeatView& view, FastRandom& r) const = 0;
};

// Each other hand as many cards as the seat holds, drawn with the card
// generator's odds; the cards from before a seat's last draw never fit the
// pile it drew on.
class ViewSampler final : public WorldSampler {
  public:
    void Fill(CompactGame& world, const SeatView& view, FastRandom& r) const override;
};

struct HardOutcome {
    BotPlan plan;
    bool fellBack = false; // the cap was reached: the Normal plan
    int candidates = 0;
    int rollouts = 0;
    double ms = 0;
};

// Hard: weighs whole-turn plans (the Normal plan always among them) by
// playing each out in the same imagined worlds, hidden hands sampled from
// what the seat has seen, the rest of the round played in the Normal manner;
// the budget is spread by successive halving. Same view, plan and seed: same
// decision.
HardOutcome DecideHard(const SeatView& view, const BotPlan& normalPlan, uint64_t seed, const HardBudget& budget,
                       const MsClock& clock, const WorldSampler& sampler = ViewSampler());

// The steps of a bot plan on the seat's own turn (cut where the turn ends).
Steps StepsOf(const BotSituation& s, std::span<const BotMove> plan);

} // namespace zolu::search
