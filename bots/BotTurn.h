#pragma once

#include "bots/BotMind.h"
#include "bots/BotPlan.h"
#include "bots/BotSituation.h"

#include <span>

namespace zolu {

// Plans one whole turn the way the table asks for it (the colour in force is
// the game card's). Pure: the same situation always gives the same plan.
// `fairPlay` as BotMind::SetFairPlay.
BotPlan PlanBotTurn(const BotSituation& situation, bool fairPlay = true);

// The same without allocating a mind per call, for callers that plan many
// turns in a row; the returned plan lives until the next call.
class BotPlanner {
  public:
    BotPlanner() : view_(empty_), mind_(view_) {}
    BotPlanner(const BotPlanner&) = delete;
    BotPlanner& operator=(const BotPlanner&) = delete;

    std::span<const BotMove> Plan(const BotSituation& situation);
    void SetFairPlay(bool on) { mind_.SetFairPlay(on); }

  private:
    BotSituation empty_;
    SituationView view_;
    BotMind mind_;
};

} // namespace zolu
