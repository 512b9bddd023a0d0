#pragma once

#include "bots/BotPlan.h"
#include "bots/BotSituation.h"
#include "cards/CardIndex.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zolu {

// The card rules of one player's turn, replayed step by step: the rules the
// table's own click handling holds a human to. The host lays a bot's cards
// without testing them, so a bot's plan is held to them here instead.
//
// Each Refuse... names the rule a step would break now, or is empty when the
// step is allowed; only allowed steps may then be taken.
class TurnReferee {
  public:
    TurnReferee(CardIndex gameCard, bool chainPending) : pile_(gameCard), chain_(chainPending) {}

    std::string_view RefuseCard(CardIndex handCard) const;
    void LayCard(CardIndex handCard);
    std::string_view RefuseColorChoice() const;
    void NameColor(CardIndex blank);
    // A draw: 70 for one card, 80 for a pending chain.
    std::string_view RefuseTake(CardIndex code, int16_t cardsToTake) const;
    // Ending the turn with the pile card as it stands (90).
    std::string_view RefuseEnd() const;

    CardIndex Pile() const { return pile_; }
    bool LaidAny() const { return laidAny_; }
    // A card or a colour choice ended the turn.
    bool TurnOver() const { return turnOver_; }
    // The last card was a "Plus": another card or a draw must follow.
    bool OwesCard() const { return owesCard_; }
    bool OwesColor() const { return owesColor_; }

    // The card a hand card becomes on this pile: a multi-coloured "PlusThree"
    // takes the pile card's colour.
    static CardIndex AsLaid(CardIndex handCard, CardIndex pile);
    static bool IsLegalPlay(CardIndex card, CardIndex pile, bool chainPending);

  private:
    CardIndex pile_;
    bool chain_;
    bool laidAny_ = false;
    bool turnOver_ = false;
    bool owesCard_ = false;
    bool owesColor_ = false;
    bool runOpen_ = false;
    bool superRun_ = false;
    std::string_view runColor_;
};

// Replays a whole plan on a situation: the first rule it breaks, with its entry
// ("entry 2 (17 Five -> Blue): does not fit ..."), or empty when the table's
// rules allow all of it. Entries after the turn's end are not looked at.
std::string PlanFault(const BotSituation& situation, std::span<const BotMove> plan);

} // namespace zolu
