#pragma once

// What every plan must be, whatever its cards: the bookkeeping the table
// relies on when it replays a plan blindly.

#include "bots/BotPlan.h"
#include "bots/BotSituation.h"

#include <span>
#include <string>

namespace zolu::testing_support {

// Empty when the plan is sound: distinct hand slots that held a card when the
// turn began, each entry the card that was there (a multi-coloured PlusThree
// in the colour of the card it goes on), colour choices right after a
// ColorChanger and only there, a take matching the count to take and followed
// by nothing but an end, and an end the table can act on.
std::string ShapeFault(const BotSituation& situation, std::span<const BotMove> plan);

} // namespace zolu::testing_support
