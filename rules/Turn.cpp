/*
 * Answers, for one turn, whether each next step is allowed and what laying a card does to the
 * turn. Each Refuse... check looks at the turn's flags in a fixed order and returns the first
 * refusal that applies. Lay and NameColor move those flags on, with AfterLaying deciding what
 * happens to the run. Why gives each refusal its words.
 */
#include "rules/Turn.h"

#include "cards/CardCatalogue.h"

namespace zolu::rules {

// Every enumerator has its own case, so the return after the switch is reached only for a value
// outside the enum, and it also gives empty words.
std::string_view Why(Refusal r) {
    switch (r) {
    case Refusal::None:
        return {};
    case Refusal::NoCard:
        return "no card in that slot";
    case Refusal::TurnOver:
        return "after the turn has passed";
    case Refusal::ColorOwed:
        return "before the colour is named";
    case Refusal::ChainAnswer:
        return "a chain is answered only with a Two or a PlusThree";
    case Refusal::DoesNotFit:
        return "does not fit the pile card";
    case Refusal::NotAsHeld:
        return "not the card that slot holds";
    case Refusal::NoColorChanger:
        return "a colour named without a ColorChanger";
    case Refusal::NothingLaid:
        return "ended without laying or drawing";
    case Refusal::EndsOnPlus:
        return "ended on a Plus";
    case Refusal::NoRunOpen:
        return "ended with no run open";
    }
    return {};
}

// The checks run in this order, so a card that no hand can hold reports NoCard even after the turn
// is over, and a pending chain reports ChainAnswer before any fit test.
Refusal Turn::RefuseCard(CardIndex handCard) const {
    if (!IsHandCard(handCard)) return Refusal::NoCard;
    if (turnOver_) return Refusal::TurnOver;
    if (owesColor_) return Refusal::ColorOwed;
    if (chain_ && !AnswersChain(handCard)) return Refusal::ChainAnswer;
    if (!IsLegalPlay(handCard, pile_, chain_)) return Refusal::DoesNotFit;
    return Refusal::None;
}

Refusal Turn::RefuseLay(CardIndex held, CardIndex laid) const {
    const Refusal r = RefuseCard(held);
    if (r != Refusal::None) return r;
    // With a multi-coloured PlusThree held and a green seven on the pile, only the green PlusThree
    // passes; laying it as itself gives NotAsHeld.
    return laid == AsLaid(held, pile_) ? Refusal::None : Refusal::NotAsHeld;
}

LaidOutcome Turn::Lay(CardIndex laid) {
    pile_ = laid;
    laidAny_ = true;
    // A Plus keeps the turn open until another card or a draw follows; the next Lay clears the
    // flag unless that card is a Plus too.
    owesCard_ = CardNameOf(laid) == card_text::Plus;
    const LaidOutcome out = AfterLaying(run_, laid);
    owesColor_ = out.choosesColor;
    mayEndRun_ = out.endRunEnabled;
    // turnOver_ is only ever set, never cleared, so once a card ends the turn every later
    // RefuseCard and RefuseDraw gives TurnOver.
    if (out.endsTurn) turnOver_ = true;
    return out;
}

void Turn::NameColor(CardIndex blank) {
    pile_ = blank;
    owesColor_ = false;
    mayEndRun_ = false;
    turnOver_ = true;
}

Refusal Turn::RefuseDraw() const {
    if (turnOver_) return Refusal::TurnOver;
    if (owesColor_) return Refusal::ColorOwed;
    return Refusal::None;
}

Refusal Turn::RefuseEnd() const {
    // A turn already ended by a card or a colour needs nothing more, so ending it is allowed
    // whatever the other flags say.
    if (turnOver_) return Refusal::None;
    if (owesColor_) return Refusal::ColorOwed;
    if (!laidAny_) return Refusal::NothingLaid;
    if (owesCard_) return Refusal::EndsOnPlus;
    if (!mayEndRun_) return Refusal::NoRunOpen;
    return Refusal::None;
}

} // namespace zolu::rules
