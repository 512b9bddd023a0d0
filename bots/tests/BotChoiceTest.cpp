// Which moves a bot plans for a given pile card, hand and chain: small hands,
// one case per rule of the move choice.

#include "bots/BotTurn.h"
#include "bots/PlanCheck.h"
#include "bots/tests/BotFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace zolu {
namespace {

using namespace testing_support;

// One table row: a label, a situation built with Hand, and the exact plan the move choice must
// produce for it.
struct ChoiceCase {
    const char* what;
    BotSituation situation;
    std::vector<BotMove> plan;
};

// gtest finds this overload by argument-dependent lookup in the same namespace, so a failing row
// prints as its label instead of as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.what;
}

class BotChoice : public testing::TestWithParam<ChoiceCase> {};

// A row passes only if its plan is what the bot picks with fair play off, what the one-argument
// call picks, and what PlanFault accepts, so every expected plan here is both chosen and within
// the table's rules.
TEST_P(BotChoice, PlansTheTurn) {
    const ChoiceCase& c = GetParam();
    // With fairPlay false the plan comes back exactly as chosen, with nothing cut.
    EXPECT_EQ(PlanBotTurn(c.situation, /*fairPlay=*/false), c.plan) << c.what;
    // Every one of these is within the rules, so fair play leaves it alone.
    EXPECT_EQ(PlanBotTurn(c.situation), c.plan) << c.what;
    // PlanFault returns an empty string only when every entry up to the turn's end is allowed.
    EXPECT_EQ(PlanFault(c.situation, c.plan), "") << c.what;
}

// Slots in Lay are counted from 1. For example, the first row sets a pending chain of two cards on
// a green Two. The expected plan lays slot 2, Two(Red), the value 4*1 + 3 = 7. A PlusThree in slot
// 1 also fits, but it is passed over.
const ChoiceCase kChoices[] = {
    // A pending chain is answered or taken, nothing else.
    {"chain: the first Two in hand order, ahead of a PlusThree",
     Hand({kPlusThree, Two(Red), Two(Blue)}, Two(Green), true, 2),
     {Lay(2, Two(Red)), kEnd}},
    {"chain: a PlusThree takes the colour of the Two it answers",
     Hand({Num(5, Blue), kPlusThree}, Two(Red), true, 2),
     {Lay(2, PlusThreeOf(Red)), kEnd}},
    {"chain: on a multi-coloured PlusThree it stays multi-coloured",
     Hand({kPlusThree}, kPlusThree, true, 3),
     {Lay(1, kPlusThree), kEnd}},
    {"chain: no answer takes the whole count, even with a Merv in hand",
     Hand({Num(5, Blue), MervOf(Blue)}, Two(Blue), true, 4),
     {kTakeMany}},

    // Runs.
    {"run: Merv, its colour, then the other colour's card of the same name",
     Hand({Num(5, Red), MervOf(Blue), Num(7, Blue), Num(7, Green)}, Num(3, Blue)),
     {Lay(2, MervOf(Blue)), Lay(3, Num(7, Blue)), Lay(4, Num(7, Green)), kEnd}},
    {"run: ends on its Two",
     Hand({MervOf(Blue), Two(Blue), Num(7, Blue)}, Num(3, Blue)),
     {Lay(1, MervOf(Blue)), Lay(3, Num(7, Blue)), Lay(2, Two(Blue)), kEnd}},
    {"run: ends on a ColorChanger naming the colour most held",
     Hand({MervOf(Blue), Num(7, Blue), kColorChanger, Num(4, Red), Num(8, Red)}, Num(3, Blue)),
     {Lay(1, MervOf(Blue)), Lay(2, Num(7, Blue)), Lay(3, kColorChanger), Choose(Red), kEnd}},
    {"run: Merv and a Plus only, the Merv goes last",
     Hand({MervOf(Blue), PlusOf(Blue)}, Num(3, Blue)),
     {Lay(2, PlusOf(Blue)), Lay(1, MervOf(Blue)), kEnd}},
    {"run: its Plus moves to second place",
     Hand({MervOf(Blue), Num(7, Blue), PlusOf(Blue)}, Num(3, Blue)),
     {Lay(1, MervOf(Blue)), Lay(3, PlusOf(Blue)), Lay(2, Num(7, Blue)), kEnd}},
    {"run: still ending on a Plus, it draws and has no end entry",
     Hand({MervOf(Blue), Num(7, Blue), PlusOf(Blue), PlusOf(Blue)}, Num(3, Blue)),
     {Lay(1, MervOf(Blue)), Lay(3, PlusOf(Blue)), Lay(2, Num(7, Blue)), Lay(4, PlusOf(Blue)), kTakeOne}},
    {"run: its Plus hands over to another colour's Plus and play goes on there",
     Hand({MervOf(Blue), PlusOf(Blue), Num(7, Blue), PlusOf(Red), Num(4, Red)}, Num(3, Blue)),
     {Lay(1, MervOf(Blue)), Lay(3, Num(7, Blue)), Lay(2, PlusOf(Blue)), Lay(4, PlusOf(Red)),
      Lay(5, Num(4, Red)), kEnd}},
    {"run: a SuperMerv opens in the colour most held",
     Hand({kSuperMerv, Num(5, Blue), Num(6, Blue), Num(9, Red)}, Num(3, Red)),
     {Lay(1, kSuperMerv), Lay(2, Num(5, Blue)), Lay(3, Num(6, Blue)), kEnd}},
    {"run: on a multi-coloured pile the Merv of the colour most held opens",
     Hand({Num(5, Green), MervOf(Blue), MervOf(Green), Num(7, Green)}, kSuperMerv),
     {Lay(3, MervOf(Green)), Lay(1, Num(5, Green)), Lay(4, Num(7, Green)), kEnd}},
    {"run: on a Merv, the Merv of the colour most held opens but the run keeps the pile's colour",
     Hand({MervOf(Blue), MervOf(Green), Num(5, Green)}, MervOf(Red)),
     {Lay(2, MervOf(Green)), Lay(1, MervOf(Blue)), kEnd}},
    {"run: opened by a Merv of another colour, the other Merv is looked for past it",
     Hand({MervOf(Blue), MervOf(Green), Num(5, Blue)}, MervOf(Red)),
     {Lay(1, MervOf(Blue)), Lay(2, MervOf(Green)), kEnd}},
    {"run: opened by a Merv of another colour with two of the run's colour, the opener is laid once",
     Hand({MervOf(Blue), MervOf(Red), MervOf(Red), Num(5, Green), Num(6, Green), Num(7, Green)}, MervOf(Red)),
     {Lay(1, MervOf(Blue)), Lay(2, MervOf(Red)), Lay(3, MervOf(Red)), kEnd}},

    // Single plays.
    {"Plus of the colour in force, the other Plus, then a card of that colour",
     Hand({PlusOf(Blue), PlusOf(Red), Num(4, Red)}, Num(3, Blue)),
     {Lay(1, PlusOf(Blue)), Lay(2, PlusOf(Red)), Lay(3, Num(4, Red)), kEnd}},
    {"Plus, then a card of the colour in force",
     Hand({Num(5, Blue), PlusOf(Blue)}, Num(3, Blue)),
     {Lay(2, PlusOf(Blue)), Lay(1, Num(5, Blue)), kEnd}},
    {"Plus with nothing to follow draws without an end entry",
     Hand({PlusOf(Blue), Num(4, Red)}, Num(3, Blue)),
     {Lay(1, PlusOf(Blue)), kTakeOne}},
    {"a Plus laid by name is followed by a draw and the end",
     Hand({PlusOf(Red)}, PlusOf(Green)),
     {Lay(1, PlusOf(Red)), kTakeOne, kEnd}},
    {"PlusThree first on a green Seven is laid green",
     Hand({kPlusThree}, Num(7, Green)),
     {Lay(1, PlusThreeOf(Green)), kEnd}},
    {"PlusThree after a planned red Plus is laid red",
     Hand({PlusOf(Blue), PlusOf(Red), kPlusThree, Num(4, Red)}, Num(3, Blue)),
     {Lay(1, PlusOf(Blue)), Lay(2, PlusOf(Red)), Lay(3, PlusThreeOf(Red)), kEnd}},
    {"PlusThree on the back of a card stays multi-coloured, never card 0",
     Hand({kPlusThree}, 0),
     {Lay(1, kPlusThree), kEnd}},
    {"a lone ColorChanger names Blue",
     Hand({kColorChanger}, Num(3, Red)),
     {Lay(1, kColorChanger), Choose(Blue), kEnd}},
    {"a ColorChanger as last resort names the colour most held",
     Hand({kColorChanger, Num(5, Green)}, Num(3, Red)),
     {Lay(1, kColorChanger), Choose(Green), kEnd}},
    {"a ColorChanger laid first on a multi-coloured pile still names its colour",
     Hand({kColorChanger, Num(5, Green)}, kSuperMerv),
     {Lay(1, kColorChanger), Choose(Green), kEnd}},
    {"nothing fits: one card drawn", Hand({Num(5, Red)}, Num(3, Blue)), {kTakeOne}},
    {"empty hand: one card drawn", Hand({}, Num(3, Blue)), {kTakeOne}},
};

// ValuesIn makes one test instance per row, named Cases/BotChoice.PlansTheTurn/N in row order.
INSTANTIATE_TEST_SUITE_P(Cases, BotChoice, testing::ValuesIn(kChoices));

// A hand long enough that the only fitting card sits in a slot numbered like
// a code: it is still a card and the plan still ends.
class HighSlot : public testing::TestWithParam<int> {};

// The parameter is a slot counted from 1. Every slot before it holds a red Four, which matches a
// blue Three in neither colour nor name, so only the blue Five in the last slot can be laid.
TEST_P(HighSlot, CardInSlotNumberedLikeACodeStillGetsItsEnd) {
    const int slot = GetParam();
    // Starts from an empty hand and writes the slots directly, since a long hand would be tedious
    // as a Hand list.
    BotSituation s = Hand({}, Num(3, Blue));
    for (int i = 0; i < slot - 1; ++i)
        s.hand[i] = Num(4, Red);
    // slot - 1 turns the slot number into the array index: for slot 99 the blue Five sits at index
    // 98.
    s.hand[slot - 1] = Num(5, Blue);
    // The Lay entry carries the slot number itself, so for these parameters its position equals a
    // value that also means a colour choice, a draw or the end. The plan must still add its own
    // kEnd after it.
    const BotPlan expected = {Lay(slot, Num(5, Blue)), kEnd};
    // A single fitting card breaks no rule, so fair play has nothing to cut and both calls must
    // agree.
    EXPECT_EQ(PlanBotTurn(s, false), expected);
    EXPECT_EQ(PlanBotTurn(s), expected);
}

// 58 and 61 equal BlankOf(Blue) and BlankOf(Yellow), the values Choose puts in a move. 70, 80 and
// 90 are the codes TurnReferee's comments give for a draw, a chain draw and the end. 99 is the
// last slot LoadBotHand reads.
INSTANTIATE_TEST_SUITE_P(Slots, HighSlot, testing::Values(58, 61, 70, 80, 90, 99));

// Where the move choice breaks the rules, fair play cuts the plan at the first
// refused card and ends it the way the rules allow.
struct CutCase {
    const char* what;
    BotSituation situation;
    // The plan with fair play off, which PlanFault must reject.
    std::vector<BotMove> asChosen;
    // The default plan: a prefix of asChosen, then a legal ending.
    std::vector<BotMove> fair;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.what;
}

class FairPlay : public testing::TestWithParam<CutCase> {};

// Both halves are checked: the unchecked choice must break some rule, and the fair plan must break
// none.
TEST_P(FairPlay, CutsAtTheFirstRefusedCard) {
    const CutCase& c = GetParam();
    const BotPlan chosen = PlanBotTurn(c.situation, false);
    EXPECT_EQ(chosen, c.asChosen) << c.what;
    // EXPECT_NE against "" only requires that some fault is named, not which one.
    EXPECT_NE(PlanFault(c.situation, chosen), "") << c.what;
    const BotPlan fair = PlanBotTurn(c.situation);
    EXPECT_EQ(fair, c.fair) << c.what;
    EXPECT_EQ(PlanFault(c.situation, fair), "") << c.what;
}

// In the third row the cut falls on the first entry: the blue Plus is refused on BlankOf(Yellow),
// so nothing is laid. Fair play then falls back to a single draw, with no end entry after it.
const CutCase kCuts[] = {
    {"a blue Merv on a red Merv is followed by red cards: the run stops at the Merv",
     Hand({MervOf(Blue), Num(5, Red), Num(6, Red)}, MervOf(Red)),
     {Lay(1, MervOf(Blue)), Lay(2, Num(5, Red)), Lay(3, Num(6, Red)), kEnd},
     {Lay(1, MervOf(Blue)), kEnd}},
    {"a run joined by another colour's Merv puts that colour's Plus behind the first Merv",
     Hand({PlusOf(Blue), Num(8, Blue), MervOf(Green), MervOf(Blue)}, Num(8, Green)),
     {Lay(3, MervOf(Green)), Lay(1, PlusOf(Blue)), Lay(4, MervOf(Blue)), Lay(2, Num(8, Blue)), kEnd},
     {Lay(3, MervOf(Green)), kEnd}},
    {"a SuperMerv moved behind its Plus leaves the Plus unfit: nothing is laid, one card drawn",
     Hand({PlusOf(Blue), Num(1, Red), Num(5, Yellow), kSuperMerv}, BlankOf(Yellow)),
     {Lay(1, PlusOf(Blue)), Lay(4, kSuperMerv), kEnd},
     {kTakeOne}},
};

// One instance per cut row, named Cases/FairPlay.CutsAtTheFirstRefusedCard/N.
INSTANTIATE_TEST_SUITE_P(Cases, FairPlay, testing::ValuesIn(kCuts));

} // namespace
} // namespace zolu
