#pragma once

#include "cards/CardIndex.h"
#include "rules/Rules.h"

#include <cstdint>
#include <string_view>

namespace zolu::rules {

// Why a step of a turn is not allowed now; `None` when it is.
enum class Refusal : uint8_t {
    None,
    NoCard,         // the slot holds no card of the hand
    TurnOver,       // a card or a colour choice has already ended the turn
    ColorOwed,      // a ColorChanger waits for its colour
    ChainAnswer,    // a pending count is answered only with a Two or a PlusThree
    DoesNotFit,     // the card does not go on the pile card
    NotAsHeld,      // the card laid is not the card the slot holds
    NoColorChanger, // a colour named without a ColorChanger
    NothingLaid,    // ended without laying or drawing
    EndsOnPlus,     // a Plus wants another card or a draw
    NoRunOpen,      // ended by hand with no run to close
};

// The words for a refusal, as logs and the bots' checks show them; empty for `None`.
std::string_view Why(Refusal r);

// One player's turn, step by step: what the table holds the local player to,
// what the host holds a remote seat to and what a bot's plan is checked
// against. Each Refuse... answers for the step as the turn stands; only
// allowed steps should then be taken.
class Turn {
  public:
    Turn() = default;
    Turn(CardIndex pile, bool chainPending) : pile_(pile), chain_(chainPending) {}

    // Laying the card a slot holds (before it takes the pile's colour).
    Refusal RefuseCard(CardIndex handCard) const;
    // Laying `laid` from a slot that holds `held`: the card must also be what
    // the held card becomes on this pile.
    Refusal RefuseLay(CardIndex held, CardIndex laid) const;
    // Lays a card as it lies on the pile (see AsLaid).
    LaidOutcome Lay(CardIndex laid);

    Refusal RefuseColorChoice() const { return owesColor_ ? Refusal::None : Refusal::NoColorChanger; }
    // The colour chosen after a ColorChanger: one of the blanks. It ends the turn.
    void NameColor(CardIndex blank);

    // Drawing (one card, or the pending count) ends the turn by itself.
    Refusal RefuseDraw() const;
    // Ending the turn with the pile card as it stands.
    Refusal RefuseEnd() const;

    CardIndex Pile() const { return pile_; }
    bool ChainPending() const { return chain_; }
    bool LaidAny() const { return laidAny_; }
    // A card or a colour choice ended the turn.
    bool TurnOver() const { return turnOver_; }
    // The last card was a "Plus": another card or a draw must follow.
    bool OwesCard() const { return owesCard_; }
    bool OwesColor() const { return owesColor_; }
    // An open run may be closed by hand now.
    bool MayEndRun() const { return mayEndRun_; }
    const RunState& Run() const { return run_; }

  private:
    CardIndex pile_ = kCardBack;
    bool chain_ = false;
    bool laidAny_ = false;
    bool turnOver_ = false;
    bool owesCard_ = false;
    bool owesColor_ = false;
    bool mayEndRun_ = false;
    RunState run_;
};

} // namespace zolu::rules
