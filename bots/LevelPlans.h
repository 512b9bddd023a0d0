#pragma once

#include "bots/BotPlan.h"
#include "bots/BotSituation.h"
#include "bots/CompactGame.h"

#include <span>
#include <vector>

namespace zolu::search {

// A turn as steps on the compact game (the last step ends the turn).
using Steps = std::vector<Action>;

// The compact game of one seat's turn: its hand as the situation reports it,
// the pile and the chain; nobody else holds anything.
CompactGame TurnOnly(const BotSituation& s, int seat = 1);

// The steps as the table replays them: each card from the first unused slot
// that holds its kind (laid as it becomes on the pile), the colour choice,
// the take, and 90 after whatever ends the turn with a card.
BotPlan PlanOf(const BotSituation& s, std::span<const Action> steps);

// Easy: a random card that fits, else the end of an open run, else a draw.
BotPlan EasyPlan(const BotSituation& s, FastRandom& r);

// A random player: any step the rules allow, drawing and ending included,
// each as likely as the others.
BotPlan RandomPlan(const BotSituation& s, FastRandom& r);

// Every different way to play the whole turn, at most `cap` of them: what is
// laid (and in what order, where it matters), the colour named, and whether
// it ends with the end of a run or a draw. Two orders that leave the same
// hand, pile and effect count once.
std::vector<Steps> TurnCandidates(const CompactGame& g, int cap);

} // namespace zolu::search
