/*
 * Renders a plan entry as a readable line, chosen by its index code.
 */
#include "bots/BotPlan.h"

#include "cards/CardCatalogue.h"

namespace zolu {

std::string MoveText(const BotMove& move) {
    if (move.index == bot_code::TakeOne) return "Bot Takes 1 Card";
    if (move.index == bot_code::TakeMany) return "Bot Takes 2 or more Cards";
    if (move.index == bot_code::EndTurn) return "end turn";
    // Colour choices need position equal to index; anything else reads as a card's name and
    // colour.
    if (IsColorChoice(move.index) && move.position == move.index)
        return "Color Changed -> " + std::string(CardColorOf(move.index));
    std::string text(CardNameOf(move.index));
    text += " -> ";
    text += CardColorOf(move.index);
    return text;
}

} // namespace zolu
