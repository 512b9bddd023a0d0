/*
 * Replays a plan against the hand it was made for, entry by entry, tracking the pile card each
 * entry lands on and whether a colour is still owed. It returns a message for the first rule
 * broken, naming that entry through At. It returns an empty string once a sound end or take closes
 * the plan, and "no end entry" when the entries run out first.
 */
#include "bots/tests/PlanShape.h"

#include "cards/CardCatalogue.h"

#include <array>

namespace zolu::testing_support {
namespace {

// Gives the entry number, its position and index, and the move's text before the complaint, so a
// failing test shows which entry broke which rule.
std::string At(std::size_t i, const BotMove& m, const std::string& what) {
    return "entry " + std::to_string(i) + " (" + std::to_string(m.position) + "/" + std::to_string(m.index) +
           " " + MoveText(m) + "): " + what;
}

// Written from the table's side: the pile card decides, not the bot's lists.
CardIndex PlusThreeOn(CardIndex pile) {
    const CardIndex as = CardIndexOf("PlusThree", CardColorOf(pile));
    // When the catalogue has no PlusThree in the pile card's colour, card 57 is expected instead.
    return as != 0 ? as : CardIndex(57);
}

} // namespace

std::string ShapeFault(const BotSituation& s, std::span<const BotMove> plan) {
    if (plan.empty()) return "empty plan";
    int loaded = 0;
    // Slots count only up to the first empty one, so a card placed after a gap is never a slot of
    // the hand.
    while (loaded < 99 && s.hand[loaded] != 0)
        ++loaded;
    std::array<bool, 100> used{};
    CardIndex pile = s.gameCard;
    bool owesColor = false;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const BotMove& m = plan[i];
        if (EndsTurn(m.index)) {
            if (m.position != m.index) return At(i, m, "code and position differ");
            if (owesColor) return At(i, m, "ColorChanger without a colour");
            if (IsTake(m.index)) {
                if (m != TakeMove(s.cardsToTake)) return At(i, m, "take does not match the count to take");
                // A take may close the plan alone, or be followed by exactly one EndTurn entry.
                const bool onlyEnd =
                    plan.size() == i + 1 || (plan.size() == i + 2 && plan[i + 1].index == bot_code::EndTurn);
                if (!onlyEnd) return At(i, m, "more than an end after a take");
            } else if (i + 1 != plan.size()) {
                return At(i, m, "entries after the end");
            }
            return {};
        }
        // A colour choice counts as one only when its position repeats its index, the same form an
        // end takes.
        if (IsColorChoice(m.index) && m.position == m.index) {
            if (!owesColor) return At(i, m, "colour choice without a ColorChanger");
            owesColor = false;
            pile = m.index;
            continue;
        }
        if (owesColor) return At(i, m, "ColorChanger without a colour");
        if (m.position < 1 || m.position > loaded) return At(i, m, "not a slot of the hand");
        if (used[m.position]) return At(i, m, "slot planned twice");
        used[m.position] = true;
        const CardIndex held = s.hand[m.position - 1];
        // A held PlusThree must appear in the colour of the card it is laid on, so the pile
        // tracked so far decides which index is expected.
        const CardIndex laid = CardNameOf(held) == "PlusThree" ? PlusThreeOn(pile) : held;
        if (m.index != laid) return At(i, m, "slot held " + std::to_string(held));
        owesColor = held == 39;
        pile = m.index;
    }
    // Reached only when no entry ended the turn.
    return "no end entry";
}

} // namespace zolu::testing_support
