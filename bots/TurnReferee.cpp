/*
 * Referees one turn by card text. The Refuse methods return a reason or an empty view, and LayCard
 * and NameColor advance the pile and the state of the turn: laid, owed card or colour, run open or
 * super, turn over. PlanFault replays a bot plan through these, and it also checks that each
 * entry's index is the slot's card as it would land on the pile.
 */
#include "bots/TurnReferee.h"

#include "cards/CardCatalogue.h"

#include <array>

namespace zolu {
namespace {

using namespace card_text;

} // namespace

CardIndex TurnReferee::AsLaid(CardIndex handCard, CardIndex pile) {
    // A PlusThree takes the pile's colour; when that colour has no PlusThree card (index 0), the
    // card stays as it is.
    if (CardNameOf(handCard) != PlusThree) return handCard;
    const CardIndex as = CardIndexOf(PlusThree, CardColorOf(pile));
    return as != 0 ? as : handCard;
}

bool TurnReferee::IsLegalPlay(CardIndex card, CardIndex pile, bool chainPending) {
    const std::string_view name = CardNameOf(card), pileName = CardNameOf(pile);
    const std::string_view color = CardColorOf(card), pileColor = CardColorOf(pile);
    // A Two may go on a PlusThree only while a chain is pending.
    return name == pileName || color == pileColor || color == Ulti || pileColor == Ulti ||
           (name == "Two" && pileName == PlusThree && chainPending);
}

std::string_view TurnReferee::RefuseCard(CardIndex handCard) const {
    if (!IsHandCard(handCard)) return "no card in that slot";
    if (turnOver_) return "laid after the turn has passed";
    if (owesColor_) return "laid before the colour is named";
    if (chain_ && !(CardNameOf(handCard) == "Two" || handCard == 57))
        return "a chain is answered only with a Two or a PlusThree";
    if (!IsLegalPlay(handCard, pile_, chain_)) return "does not fit the pile card";
    return {};
}

void TurnReferee::LayCard(CardIndex handCard) {
    const CardIndex card = AsLaid(handCard, pile_);
    pile_ = card;
    laidAny_ = true;
    const std::string_view name = CardNameOf(card), color = CardColorOf(card);
    // A Plus owes a further card, and any other card clears that debt.
    owesCard_ = name == Plus;
    if (name == ColorChanger) {
        owesColor_ = true;
        return;
    }
    // Runs: a Merv opens one in its colour, a SuperMerv lets the next card
    // choose; a card of another colour closes the run and ends the turn.
    bool ends = true;
    // A Merv, or any card while a super run is pending, opens the run in that card's colour; a
    // PlusThree leaves the super run pending.
    if (name == Merv || superRun_) {
        ends = false;
        if (name != PlusThree) superRun_ = false;
        runColor_ = color;
        runOpen_ = true;
    }
    if (name == SuperMerv) {
        ends = false;
        superRun_ = true;
    }
    if (runOpen_) ends = false;
    // A card that is neither Ulti nor of the run's colour closes the run and ends the turn.
    if (runOpen_ && color != Ulti && color != runColor_) {
        runOpen_ = false;
        ends = true;
    }
    // A Plus never ends the turn itself, even when it closes a run.
    if (name != Plus && ends) turnOver_ = true;
}

std::string_view TurnReferee::RefuseColorChoice() const {
    return owesColor_ ? std::string_view{} : "a colour named without a ColorChanger";
}

void TurnReferee::NameColor(CardIndex blank) {
    pile_ = blank;
    owesColor_ = false;
    // Naming the colour always ends the turn.
    turnOver_ = true;
}

std::string_view TurnReferee::RefuseTake(CardIndex code, int16_t cardsToTake) const {
    if (turnOver_) return "drawn after the turn has passed";
    if (owesColor_) return "drawn before the colour is named";
    if (code != TakeMove(cardsToTake).index) return "70 draws one card, 80 takes a chain";
    return {};
}

std::string_view TurnReferee::RefuseEnd() const {
    // Ending is allowed once the turn is already over, so an end entry after a final card is
    // accepted.
    if (turnOver_) return {};
    if (owesColor_) return "ended before the colour is named";
    if (!laidAny_) return "ended without laying or drawing";
    if (owesCard_) return "ended on a Plus";
    if (!runOpen_ && !superRun_) return "ended with no run open";
    return {};
}

std::string PlanFault(const BotSituation& s, std::span<const BotMove> plan) {
    std::array<CardIndex, 100> hand{};
    for (int c = 1; c <= 99 && IsHandCard(s.hand[c - 1]); ++c)
        hand[c] = s.hand[c - 1];

    TurnReferee referee(s.gameCard, s.chainPending);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const BotMove& m = plan[i];
        std::string_view why;
        if (IsTake(m.index)) {
            why = referee.RefuseTake(m.index, s.cardsToTake);
            if (why.empty()) return {};
        } else if (m.index == bot_code::EndTurn) {
            why = referee.RefuseEnd();
            if (why.empty()) return {};
        } else if (IsColorChoice(m.index) && m.position == m.index) {
            why = referee.RefuseColorChoice();
            if (why.empty()) referee.NameColor(m.index);
        } else {
            const CardIndex held = m.position >= 1 && m.position <= 99 ? hand[m.position] : CardIndex(0);
            why = referee.RefuseCard(held);
            // An index that does not match the held card as it would be laid is refused, even when
            // the card itself fits.
            if (why.empty() && m.index != TurnReferee::AsLaid(held, referee.Pile()))
                why = "not the card that slot holds";
            if (why.empty()) {
                referee.LayCard(held);
                hand[m.position] = 0;
            }
        }
        if (!why.empty())
            return "entry " + std::to_string(i) + " (" + std::to_string(m.position) + "/" +
                   std::to_string(m.index) + " " + MoveText(m) + "): " + std::string(why);
    }
    return "runs out without ending the turn";
}

} // namespace zolu
