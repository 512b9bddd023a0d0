#pragma once

#include "bots/BotPlan.h"
#include "bots/BotSituation.h"
#include "rules/Turn.h"

#include <cstdint>
#include <span>
#include <string>

namespace zolu {

// The host lays a bot's cards without testing them, so a bot's plan is held to
// the table's rules (rules::Turn) here instead.

// A draw entry: refused as any draw is, and 70 must be one card, 80 a chain.
std::string RefuseTake(const rules::Turn& turn, CardIndex code, int16_t cardsToTake);

// Replays a whole plan on a situation: the first rule it breaks, with its entry
// ("entry 2 (17 Five -> Blue): does not fit ..."), or empty when the table's
// rules allow all of it. Entries after the turn's end are not looked at.
std::string PlanFault(const BotSituation& situation, std::span<const BotMove> plan);

} // namespace zolu
