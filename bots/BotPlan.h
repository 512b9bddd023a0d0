#pragma once

#include "cards/CardIndex.h"
#include "rules/Rules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zolu {

// One entry of a bot's plan (or of the moves being built). `position` is the
// entry of `FinalList`/`MovesList`, `index` the entry of
// `FinalCardIndexList`/`CardIndexList`.
//
// The index entry alone tells what the entry is:
//   1..57, 62..65  lay the card from hand slot `position` (a multi-coloured
//                  "PlusThree" already carries the colour it is laid in)
//   58..61         name a colour after a "ColorChanger" (`position` equals it)
//   70             take one card        80  take the pending chain
//   90             end the turn
// A hand slot may itself be numbered 58..90, so never read the kind from the
// position entry.
struct BotMove {
    int16_t position = 0;
    CardIndex index = 0;

    friend bool operator==(const BotMove&, const BotMove&) = default;
};

using BotPlan = std::vector<BotMove>;

namespace bot_code {
inline constexpr CardIndex TakeOne = 70;
inline constexpr CardIndex TakeMany = 80;
inline constexpr CardIndex EndTurn = 90;
} // namespace bot_code

// What a hand can hold (the rules' answer): a "Blank" or any other value
// would read as a colour choice or a take once planned.
using rules::IsHandCard;

constexpr bool IsColorChoice(CardIndex code) {
    return code >= 58 && code <= 61;
}
constexpr bool IsTake(CardIndex code) {
    return code == bot_code::TakeOne || code == bot_code::TakeMany;
}

// A take or an end entry: once the table carries it out the turn has passed,
// so nothing behind it is ever used.
constexpr bool EndsTurn(CardIndex code) {
    return IsTake(code) || code == bot_code::EndTurn;
}

// The draw a bot makes when it must take: 70 for an ordinary draw, else 80.
constexpr BotMove TakeMove(int16_t cardsToTake) {
    const CardIndex code = cardsToTake == 1 ? bot_code::TakeOne : bot_code::TakeMany;
    return {code, code};
}

// The line the "Botz Mind" lists showed for an entry, e.g. "Seven -> Red",
// "Color Changed -> Blue", "Bot Takes 1 Card", "end turn". Handy in logs and
// test messages.
std::string MoveText(const BotMove& move);

} // namespace zolu
