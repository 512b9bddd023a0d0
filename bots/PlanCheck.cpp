/*
 * Checks a bot's plan against rules::Turn. It replays the plan entry by entry on a copy of the
 * hand and turns the first refusal into a message that names the entry.
 */
#include "bots/PlanCheck.h"

#include <array>

namespace zolu {
namespace {

// The step a refusal was met at, for the reasons that read the same for all.
std::string Said(std::string_view step, rules::Refusal r) {
    const std::string_view why = rules::Why(r);
    // TurnOver and ColorOwed get the step's verb in front (for example "laid " and then the
    // reason); every other refusal reads as the reason alone.
    if (r == rules::Refusal::TurnOver || r == rules::Refusal::ColorOwed)
        return std::string(step) + " " + std::string(why);
    return std::string(why);
}

} // namespace

std::string RefuseTake(const rules::Turn& turn, CardIndex code, int16_t cardsToTake) {
    if (const rules::Refusal r = turn.RefuseDraw(); r != rules::Refusal::None) return Said("drawn", r);
    // The draw code must match TakeMove for the pending count, so a chain needs the chain code and
    // a plain turn the single-card code.
    if (code != TakeMove(cardsToTake).index) return "70 draws one card, 80 takes a chain";
    return {};
}

std::string PlanFault(const BotSituation& s, std::span<const BotMove> plan) {
    // Indexed by slot 1..99; slot 0 is never filled, so a position out of range reads as no card.
    std::array<CardIndex, 100> hand{};
    for (int c = 1; c <= 99 && rules::IsHandCard(s.hand[c - 1]); ++c)
        hand[c] = s.hand[c - 1];

    rules::Turn turn(s.gameCard, s.chainPending);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const BotMove& m = plan[i];
        std::string why;
        if (IsTake(m.index)) {
            why = RefuseTake(turn, m.index, s.cardsToTake);
            // A draw that is allowed ends the turn, so entries after it are not checked.
            if (why.empty()) return {};
        } else if (m.index == bot_code::EndTurn) {
            why = Said("ended", turn.RefuseEnd());
            if (why.empty()) return {};
        } else if (IsColorChoice(m.index) && m.position == m.index) {
            why = Said("named", turn.RefuseColorChoice());
            if (why.empty()) turn.NameColor(m.index);
        } else {
            const CardIndex held = m.position >= 1 && m.position <= 99 ? hand[m.position] : CardIndex(0);
            why = Said("laid", turn.RefuseLay(held, m.index));
            if (why.empty()) {
                turn.Lay(m.index);
                // Emptying the slot refuses any later entry that lays the same slot again.
                hand[m.position] = 0;
            }
        }
        if (!why.empty())
            return "entry " + std::to_string(i) + " (" + std::to_string(m.position) + "/" +
                   std::to_string(m.index) + " " + MoveText(m) + "): " + why;
    }
    // Reached only when every entry was allowed and none was a draw or an end.
    return "runs out without ending the turn";
}

} // namespace zolu
