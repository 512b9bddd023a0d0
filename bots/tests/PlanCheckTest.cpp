// The rules a plan is held to: allowed turns pass, each broken rule is named.

#include "bots/PlanCheck.h"
#include "bots/tests/BotFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace zolu {
namespace {

using namespace testing_support;

// One row of the judging table: a hand with its pile card, the moves planned for it, and what the
// referee should say about them.
struct RefereeCase {
    const char* what;
    BotSituation situation;
    std::vector<BotMove> plan;
    // When not empty, this is only a fragment that must appear somewhere in the returned message,
    // so wording around it may change.
    const char* fault; // "" when the rules allow the plan
};

// Lets gtest name a failing row by its description instead of printing the struct's bytes.
void PrintTo(const RefereeCase& c, std::ostream* os) {
    *os << c.what;
}

class Referee : public testing::TestWithParam<RefereeCase> {};

// Each row runs as its own test, so one broken rule does not hide the others.
TEST_P(Referee, JudgesThePlan) {
    const RefereeCase& c = GetParam();
    const std::string fault = PlanFault(c.situation, c.plan);
    // Allowed plans must give an exactly empty message. Faulty ones need only contain the expected
    // fragment, and the whole message is printed when it is missing.
    if (*c.fault == '\0')
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
}

// Slots 1 to 4 hold a blue Merv, a blue Seven, a green Seven and a green Eight over a blue Three.
// The Merv opens a run, the green Seven closes it on the blue one, and the Eight is left to show a
// card laid too late.
const BotSituation kRunHand = Hand({MervOf(Blue), Num(7, Blue), Num(7, Green), Num(8, Green)}, Num(3, Blue));

// The first eight rows are allowed plans; each later row breaks one rule. Rows whose hand is built
// with extra arguments have a chain waiting, which is what separates a Two accepted on a PlusThree
// from one rejected. The row ending in Lay(7, 99) passes because nothing after the end is
// examined, even a slot the hand lacks.
const RefereeCase kCases[] = {
    {"a run closed by the other colour's card of the same name",
     kRunHand,
     {Lay(1, MervOf(Blue)), Lay(2, Num(7, Blue)), Lay(3, Num(7, Green)), kEnd},
     ""},
    {"a Merv alone, its run ended", kRunHand, {Lay(1, MervOf(Blue)), kEnd}, ""},
    {"a SuperMerv alone", Hand({kSuperMerv}, Num(3, Red)), {Lay(1, kSuperMerv), kEnd}, ""},
    {"a Two on a PlusThree while the chain waits",
     Hand({Two(Blue)}, PlusThreeOf(Red), true, 3),
     {Lay(1, Two(Blue)), kEnd},
     ""},
    {"a Plus, then a draw", Hand({PlusOf(Red)}, Num(3, Red)), {Lay(1, PlusOf(Red)), kTakeOne}, ""},
    {"a PlusThree on a green card, laid green",
     Hand({kPlusThree}, Num(7, Green)),
     {Lay(1, PlusThreeOf(Green)), kEnd},
     ""},
    {"the chain taken", Hand({Num(5, Red)}, Two(Red), true, 2), {kTakeMany}, ""},
    {"what follows the end is never used",
     Hand({Num(5, Blue)}, Num(3, Blue)),
     {Lay(1, Num(5, Blue)), kEnd, Lay(7, 99)},
     ""},

    {"a card that does not fit",
     Hand({Num(5, Red)}, Num(3, Blue)),
     {Lay(1, Num(5, Red)), kEnd},
     "does not fit the pile card"},
    {"a Two on a PlusThree with no chain waiting",
     Hand({Two(Blue)}, PlusThreeOf(Red)),
     {Lay(1, Two(Blue)), kEnd},
     "does not fit the pile card"},
    {"a chain answered by colour",
     Hand({Num(9, Red)}, Two(Red), true, 2),
     {Lay(1, Num(9, Red)), kEnd},
     "a chain is answered only with a Two or a PlusThree"},
    {"a second card after a single card",
     Hand({Num(5, Blue), Num(6, Blue)}, Num(3, Blue)),
     {Lay(1, Num(5, Blue)), Lay(2, Num(6, Blue)), kEnd},
     "laid after the turn has passed"},
    {"a card after the card that closed the run",
     kRunHand,
     {Lay(1, MervOf(Blue)), Lay(2, Num(7, Blue)), Lay(3, Num(7, Green)), Lay(4, Num(8, Green)), kEnd},
     "laid after the turn has passed"},
    {"a draw after the turn has passed",
     Hand({Num(5, Blue)}, Num(3, Blue)),
     {Lay(1, Num(5, Blue)), kTakeOne},
     "drawn after the turn has passed"},
    {"the end on a Plus",
     Hand({PlusOf(Blue)}, Num(3, Blue)),
     {Lay(1, PlusOf(Blue)), kEnd},
     "ended on a Plus"},
    {"the end with nothing laid",
     Hand({Num(5, Blue)}, Num(3, Blue)),
     {kEnd},
     "ended without laying or drawing"},
    {"a ColorChanger without its colour",
     Hand({kColorChanger}, Num(3, Blue)),
     {Lay(1, kColorChanger), kEnd},
     "ended before the colour is named"},
    {"a card before the colour is named",
     Hand({kColorChanger, Num(5, Blue)}, Num(3, Blue)),
     {Lay(1, kColorChanger), Lay(2, Num(5, Blue)), kEnd},
     "laid before the colour is named"},
    {"a colour without a ColorChanger",
     Hand({Num(5, Blue)}, Num(3, Blue)),
     {Choose(Red), kEnd},
     "a colour named without a ColorChanger"},
    {"one card drawn while a chain waits",
     Hand({Num(5, Red)}, Two(Red), true, 2),
     {kTakeOne},
     "70 draws one card, 80 takes a chain"},
    {"the same slot twice",
     kRunHand,
     {Lay(1, MervOf(Blue)), Lay(1, MervOf(Blue)), kEnd},
     "no card in that slot"},
    {"an empty slot as card 0",
     Hand({MervOf(Blue)}, Num(3, Blue)),
     {Lay(1, MervOf(Blue)), Lay(2, 0), kEnd},
     "no card in that slot"},
    {"another card than the slot holds",
     Hand({Num(5, Blue)}, Num(3, Blue)),
     {Lay(1, Num(6, Blue)), kEnd},
     "not the card that slot holds"},
    {"a PlusThree in the wrong colour",
     Hand({kPlusThree}, Num(7, Green)),
     {Lay(1, PlusThreeOf(Red)), kEnd},
     "not the card that slot holds"},
    {"no end", kRunHand, {Lay(1, MervOf(Blue))}, "runs out without ending the turn"},
};

// Expands every row of kCases into a separate JudgesThePlan test under the Cases prefix.
INSTANTIATE_TEST_SUITE_P(Cases, Referee, testing::ValuesIn(kCases));

} // namespace
} // namespace zolu
