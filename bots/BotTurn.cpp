/*
 * Plans a bot turn from a plain BotSituation, shown to a BotMind through a SituationView, with the
 * game card's colour in force.
 */
#include "bots/BotTurn.h"

#include "cards/CardCatalogue.h"

namespace zolu {
namespace {

// Any bot seat does: the situation holds one hand.
constexpr int16_t kSomeBotSeat = 1;

} // namespace

std::span<const BotMove> BotPlanner::Plan(const BotSituation& situation) {
    view_.Show(situation);
    mind_.SetFirstCall();
    mind_.BotPlay(kSomeBotSeat, CardColorOf(situation.gameCard));
    return mind_.Plan();
}

BotPlan PlanBotTurn(const BotSituation& situation, bool fairPlay) {
    SituationView view(situation);
    BotMind mind(view);
    mind.SetFairPlay(fairPlay);
    mind.BotPlay(kSomeBotSeat, CardColorOf(situation.gameCard));
    const auto plan = mind.Plan();
    // Copied out, since the plan belongs to the local mind.
    return {plan.begin(), plan.end()};
}

} // namespace zolu
