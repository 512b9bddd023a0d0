// The one turn against the two ways the turn was judged before it: the bots'
// plan checker and the host's record of a remote seat's turn. Both are kept
// here, frozen, as the oracle: every pile card, with and without a pending
// count, and every sequence of up to three steps from it.
#include "rules/Turn.h"

#include "cards/CardCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zolu::rules {
namespace {

using namespace card_text;

// How the bots' plans were checked.
struct PlanChecker {
    PlanChecker(CardIndex p, bool c) : pile(p), chain(c) {}
    CardIndex pile;
    bool chain;
    bool laidAny = false, turnOver = false, owesCard = false, owesColor = false;
    bool runOpen = false, superRun = false;
    std::string_view runColor;

    // Gives words instead of a Refusal. Walk only requires them to end with Why of Turn's refusal,
    // so a leading word such as "laid" is not counted as a difference.
    std::string_view RefuseCard(CardIndex c) const {
        if (c < 1 || c > 57) return "no card in that slot";
        if (turnOver) return "laid after the turn has passed";
        if (owesColor) return "laid before the colour is named";
        // 57 is kUltiPlusThree, so this allows exactly the cards that AnswersChain allows, as long
        // as every card named Two is one of IsTwo's cards.
        if (chain && !(CardNameOf(c) == "Two" || c == 57))
            return "a chain is answered only with a Two or a PlusThree";
        const auto name = CardNameOf(c), pileName = CardNameOf(pile);
        const auto color = CardColorOf(c), pileColor = CardColorOf(pile);
        if (!(name == pileName || color == pileColor || color == Ulti || pileColor == Ulti ||
              (name == "Two" && pileName == PlusThree && chain)))
            return "does not fit the pile card";
        return {};
    }
    // A PlusThree of any colour is looked up again as the PlusThree in the pile card's colour;
    // when the lookup gives 0, the held card is kept.
    static CardIndex AsLaidBefore(CardIndex c, CardIndex g) {
        if (CardNameOf(c) != PlusThree) return c;
        const CardIndex as = CardIndexOf(PlusThree, CardColorOf(g));
        return as != 0 ? as : c;
    }
    // Takes the held card and converts it here, whereas Turn::Lay is handed the card already as
    // laid; Walk gives each the form it expects.
    void Lay(CardIndex held) {
        const CardIndex card = AsLaidBefore(held, pile);
        pile = card;
        laidAny = true;
        const auto name = CardNameOf(card), color = CardColorOf(card);
        owesCard = name == Plus;
        // The early return skips all run handling, so a ColorChanger neither opens nor closes a
        // run and leaves turnOver for NameColor to set.
        if (name == ColorChanger) {
            owesColor = true;
            return;
        }
        bool ends = true;
        // Inside a SuperMerv run every card except a PlusThree fixes the run's colour and ends the
        // super run; a PlusThree leaves the colour choice to the next card.
        if (name == Merv || superRun) {
            ends = false;
            if (name != PlusThree) superRun = false;
            runColor = color;
            runOpen = true;
        }
        if (name == SuperMerv) {
            ends = false;
            superRun = true;
        }
        if (runOpen) ends = false;
        // A multi-coloured card never closes a run; any other colour than the run's colour closes
        // it and ends the turn.
        if (runOpen && color != Ulti && color != runColor) {
            runOpen = false;
            ends = true;
        }
        // A Plus never sets turnOver, even when it closes a run, so another card or a draw is
        // still owed.
        if (name != Plus && ends) turnOver = true;
    }
    std::string_view RefuseColorChoice() const {
        return owesColor ? std::string_view{} : "a colour named without a ColorChanger";
    }
    void NameColor(CardIndex blank) {
        pile = blank;
        owesColor = false;
        turnOver = true;
    }
    std::string_view RefuseTake() const {
        if (turnOver) return "drawn after the turn has passed";
        if (owesColor) return "drawn before the colour is named";
        return {};
    }
    std::string_view RefuseEnd() const {
        if (turnOver) return {};
        if (owesColor) return "ended before the colour is named";
        if (!laidAny) return "ended without laying or drawing";
        if (owesCard) return "ended on a Plus";
        if (!runOpen && !superRun) return "ended with no run open";
        return {};
    }
};

// How the host followed a person's turn at a remote seat.
struct HostRecord {
    HostRecord(CardIndex p, bool c) : pile(p), chain(c) {}
    CardIndex pile;
    bool chain;
    int laid = 0;
    bool colorPending = false, ended = false, mayEndRun = false;
    RunState run;

    // While a colour is owed, only a blank is taken, and it ends the turn. At any other time a
    // blank is refused. laid counts colour choices as well as cards.
    bool Lay(CardIndex held, CardIndex card) {
        if (ended) return false;
        if (colorPending) {
            if (!IsBlank(card)) return false;
            colorPending = false;
            ended = true;
            ++laid;
            pile = card;
            return true;
        }
        if (IsBlank(card) || held < 1 || held > 57) return false;
        if (chain && !AnswersChain(held)) return false;
        if (!IsLegalPlay(held, pile, chain)) return false;
        if (card != AsLaid(held, pile)) return false;
        ++laid;
        const LaidOutcome out = AfterLaying(run, card);
        colorPending = out.choosesColor;
        ended = out.endsTurn;
        mayEndRun = out.endRunEnabled;
        pile = card;
        return true;
    }
    // Ending needs at least one lay and no colour pending, and then either a card that ended the
    // turn or a run that may be closed by hand.
    bool MayEnd() const { return laid > 0 && !colorPending && (ended || mayEndRun); }
    bool MayDraw() const { return !ended && !colorPending; }
};

// Counts every state compared and every step tried, but keeps the path of only the first
// difference, so a failure names one sequence that can be replayed.
struct Walk {
    long steps = 0;
    long differences = 0;
    std::string first;

    void Differ(const std::string& what) {
        if (differences++ == 0) first = what;
    }

    // A path is the pile card, then "chain" when a count is pending, then each held card or
    // "colour" with its blank, in the order they were taken.
    void Compare(const Turn& t, const PlanChecker& p, const HostRecord& h, const std::string& path) {
        ++steps;
        if (t.Pile() != p.pile || t.Pile() != h.pile) Differ(path + ": pile");
        if (t.TurnOver() != p.turnOver || t.OwesColor() != p.owesColor || t.OwesCard() != p.owesCard ||
            t.LaidAny() != p.laidAny || t.OwesColor() != h.colorPending || t.LaidAny() != (h.laid > 0))
            Differ(path + ": state");
        const Refusal end = t.RefuseEnd();
        // Turn must agree with both others on whether ending is allowed. Why of None is empty and
        // every string ends with it, so for None only the allowed flags are compared.
        if ((end == Refusal::None) != p.RefuseEnd().empty() || (end == Refusal::None) != h.MayEnd() ||
            !p.RefuseEnd().ends_with(Why(end)))
            Differ(path + ": end");
        const Refusal draw = t.RefuseDraw();
        if ((draw == Refusal::None) != p.RefuseTake().empty() || (draw == Refusal::None) != h.MayDraw() ||
            !p.RefuseTake().ends_with(Why(draw)))
            Differ(path + ": draw");
    }

    void From(const Turn& t, const PlanChecker& p, const HostRecord& h, const std::string& path, int depth) {
        Compare(t, p, h, path);
        if (depth == 0) return;
        // Every index from 0 through kLastCard is tried, including indices no hand can hold, so
        // NoCard is compared too.
        for (CardIndex held = 0; held <= kLastCard; ++held) {
            const std::string here = path + " " + std::to_string(held);
            ++steps;
            // laid is always what AsLaid gives, so RefuseLay here can only pass on RefuseCard's
            // answer and never gives NotAsHeld.
            const CardIndex laid = AsLaid(held, t.Pile());
            const Refusal r = t.RefuseLay(held, laid);
            const std::string_view old = p.RefuseCard(held);
            // The host reads any blank as the colour choice (the loop below).
            HostRecord hostAfter = h;
            // For a blank, hostTook is simply Turn's own answer, so the host comparison passes by
            // construction.
            const bool hostTook = IsBlank(laid) ? r == Refusal::None : hostAfter.Lay(held, laid);
            if ((r == Refusal::None) != old.empty() || (r == Refusal::None) != hostTook ||
                !old.ends_with(Why(r))) {
                Differ(here + ": lay");
                continue;
            }
            // A card laid as something else is refused by both.
            if (IsColoredPlusThree(laid) || laid != held) {
                HostRecord other = h;
                if (t.RefuseLay(held, held) == Refusal::None || other.Lay(held, held))
                    Differ(here + ": as held");
            }
            if (r != Refusal::None) continue;
            // Copies take the step, so t, p and h stay as they were for the next held card tried
            // at this depth.
            Turn next = t;
            PlanChecker checkerAfter = p;
            next.Lay(laid);
            checkerAfter.Lay(held);
            From(next, checkerAfter, hostAfter, here, depth - 1);
        }
        // Indices 58 to 61 are the blanks. Each is offered as a colour choice whether or not one
        // is owed, so the refusal is compared as well.
        for (CardIndex blank = 58; blank <= 61; ++blank) {
            const std::string here = path + " colour " + std::to_string(blank);
            ++steps;
            const Refusal r = t.RefuseColorChoice();
            HostRecord hostAfter = h;
            // 0 goes in as the held card because the host's colour branch reads only the blank.
            const bool hostTook = hostAfter.Lay(0, blank);
            if ((r == Refusal::None) != p.RefuseColorChoice().empty() || (r == Refusal::None) != hostTook ||
                Why(r) != p.RefuseColorChoice()) {
                Differ(here);
                continue;
            }
            if (r != Refusal::None) continue;
            Turn next = t;
            PlanChecker checkerAfter = p;
            next.NameColor(blank);
            checkerAfter.NameColor(blank);
            From(next, checkerAfter, hostAfter, here, depth - 1);
        }
    }
};

TEST(TurnAgreement, EveryPileAndEveryShortSequenceIsJudgedAsBefore) {
    Walk walk;
    // Each pile from 1 through kLastCard, with and without a pending count, starts a walk of up to
    // three lays or colour choices.
    for (CardIndex pile = 1; pile <= kLastCard; ++pile)
        for (const bool chain : {false, true})
            walk.From(Turn(pile, chain), PlanChecker(pile, chain), HostRecord(pile, chain),
                      std::to_string(pile) + (chain ? " chain" : ""), 3);
    EXPECT_EQ(walk.differences, 0) << "first: " << walk.first << " (of " << walk.steps << " steps)";
    // The walk reaches deep runs, not only first cards.
    EXPECT_GT(walk.steps, 500000) << walk.steps;
}

} // namespace
} // namespace zolu::rules
