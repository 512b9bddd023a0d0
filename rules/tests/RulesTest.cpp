/*
 * Checks the rules that need no table through parameterised tables, one case per row. IsLegalPlay
 * is tried by card, pile and pending chain, and AsLaid for the multi-coloured PlusThree. NextSeat
 * is walked round the eight seats the tests build, and AfterLaying through whole sequences that
 * share one RunState. EffectOfEnd is tried for each kind of end. Each row type has a PrintTo, so a
 * failing row is named by its cards or its description.
 */
#include "rules/Rules.h"

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::rules;

namespace {
// A few cards by name, to keep the tables readable.
constexpr CardIndex BlueTwo = 5, RedTwo = 7, BlueFive = 17, GreenFive = 18, RedFive = 19, BlueSeven = 25,
                    GreenSeven = 26, RedSeven = 27, BluePlus = 45, GreenPlus = 46, BlueStop = 49,
                    GreenStop = 50, BlueMerv = 53, GreenMerv = 54, BlueBlank = 58, RedBlank = 60,
                    GreenPlusThree = 63, RedPlusThree = 64;
} // namespace

// cardMode is handed to IsLegalPlay as its third argument, the pending-chain flag; legal is the
// answer expected.
struct LegalCase {
    CardIndex card, pile;
    bool cardMode, legal;
};
// gtest calls PrintTo to name a parameter in its output, so a failing row shows as card on pile
// instead of raw bytes.
void PrintTo(const LegalCase& c, std::ostream* os) {
    *os << c.card << " on " << c.pile;
}

class LegalPlay : public testing::TestWithParam<LegalCase> {};

TEST_P(LegalPlay, MatchesByNameColourOrWildcard) {
    const auto& c = GetParam();
    EXPECT_EQ(IsLegalPlay(c.card, c.pile, c.cardMode), c.legal) << c.card << " on " << c.pile;
}

// The first two rows differ only in the chain flag: a blue Two fits a red PlusThree only while a
// count is pending, while the third row shows that a matching colour needs no chain. The card back
// on the card back is refused.
INSTANTIATE_TEST_SUITE_P(
    Rules, LegalPlay,
    testing::Values(LegalCase{BlueTwo, RedPlusThree, true, true},    // a Two answers a PlusThree in a chain
                    LegalCase{BlueTwo, RedPlusThree, false, false},  // ... but only then
                    LegalCase{RedTwo, RedPlusThree, false, true},    // same colour always
                    LegalCase{RedFive, BlueSeven, false, false},     // nothing in common
                    LegalCase{BlueFive, BlueSeven, false, true},     // colour
                    LegalCase{GreenFive, BlueFive, false, true},     // name
                    LegalCase{GreenStop, BlueStop, false, true},     // name of a special card
                    LegalCase{kColorChanger, RedSeven, false, true}, // multi-coloured card
                    LegalCase{BlueSeven, kSuperMerv, false, true},   // multi-coloured pile
                    LegalCase{BlueSeven, BlueBlank, false, true},    // the chosen colour
                    LegalCase{GreenSeven, BlueBlank, false, false},  // ... and no other
                    LegalCase{BlueTwo, kUltiPlusThree, true, true},  //
                    LegalCase{kCardBack, kCardBack, false, false},   // the back of a card is no card
                    LegalCase{70, BlueSeven, false, false}));

// laid is what AsLaid must return for card on pile.
struct PileCase {
    CardIndex card, pile, laid;
};
void PrintTo(const PileCase& c, std::ostream* os) {
    *os << c.card << " on " << c.pile;
}

class PlusThreeColour : public testing::TestWithParam<PileCase> {};

TEST_P(PlusThreeColour, TakesThePilesColour) {
    EXPECT_EQ(AsLaid(GetParam().card, GetParam().pile), GetParam().laid);
}

// Only the multi-coloured PlusThree changes. On a green seven it becomes the green PlusThree, and
// on the red blank the red one. On SuperMerv, the ColorChanger or the card back it stays itself,
// and a blue seven stays a blue seven.
INSTANTIATE_TEST_SUITE_P(Rules, PlusThreeColour,
                         testing::Values(PileCase{kUltiPlusThree, GreenSeven, GreenPlusThree},
                                         PileCase{kUltiPlusThree, RedBlank, RedPlusThree},
                                         PileCase{kUltiPlusThree, kSuperMerv, kUltiPlusThree},
                                         PileCase{kUltiPlusThree, kColorChanger, kUltiPlusThree},
                                         // no colour to take: it stays itself rather than turn into nothing
                                         PileCase{kUltiPlusThree, kCardBack, kUltiPlusThree},
                                         PileCase{BlueSeven, GreenSeven, BlueSeven}));

// playing marks which of the eight seats are in the round; next is the seat expected, and 0 is
// also the answer when nobody plays.
struct SeatCase {
    std::array<bool, 8> playing;
    int from, d, next;
};
void PrintTo(const SeatCase& c, std::ostream* os) {
    *os << "from " << c.from << " by " << c.d;
}

class NextSeatOf : public testing::TestWithParam<SeatCase> {};

TEST_P(NextSeatOf, WalksRoundTheTableToAPlayingSeat) {
    const auto& c = GetParam();
    EXPECT_EQ(NextSeat(c.from, c.d, c.playing), c.next);
}

// Every seat not listed stays false, because the array starts value-initialised.
constexpr std::array<bool, 8> Only(std::initializer_list<int> seats) {
    std::array<bool, 8> p{};
    for (int s : seats)
        p[s] = true;
    return p;
}

// The rows wrap forward from 6 to 2 and backward from 2 to 6, step forward from 2 to 6 directly,
// and wrap from 7 to 0 and from 0 back to 7. A lone player at 3 finds seat 3 again after one
// round, an empty table gives 0, and a full table steps from 7 to 0.
INSTANTIATE_TEST_SUITE_P(Rules, NextSeatOf,
                         testing::Values(SeatCase{Only({2, 6}), 6, 1, 2}, SeatCase{Only({2, 6}), 2, -1, 6},
                                         SeatCase{Only({2, 6}), 2, 1, 6}, SeatCase{Only({0}), 7, 1, 0},
                                         SeatCase{Only({7}), 0, -1, 7}, SeatCase{Only({3}), 3, 1, 3},
                                         SeatCase{Only({}), 4, 1, 0},
                                         SeatCase{Only({0, 1, 2, 3, 4, 5, 6, 7}), 7, 1, 0}));

// One laid card and the three LaidOutcome flags expected right after it.
struct Step {
    CardIndex card;
    bool ends, color, endRun;
};

struct RunCase {
    const char* what;
    std::vector<Step> steps;
};
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.what;
}

class RunsAndTurns : public testing::TestWithParam<RunCase> {};

// One RunState lives across the whole row, so each step sees the run left by the cards laid before
// it, as in a real turn.
TEST_P(RunsAndTurns, EachLaidCardDecidesWhetherTheActionGoesOn) {
    RunState run;
    for (const auto& s : GetParam().steps) {
        const auto out = AfterLaying(run, s.card);
        EXPECT_EQ(out.endsTurn, s.ends) << GetParam().what << ", card " << s.card;
        EXPECT_EQ(out.choosesColor, s.color) << GetParam().what << ", card " << s.card;
        EXPECT_EQ(out.endRunEnabled, s.endRun) << GetParam().what << ", card " << s.card;
    }
}

// Trace of the last row: SuperMerv opens a run with no colour yet, and the multi-coloured
// PlusThree keeps that choice open. RedSeven then sets the run to red and RedFive stays in it.
// GreenFive, of another colour, closes the run and ends the turn. In every row a Plus neither ends
// the turn nor lets the run be ended by hand.
INSTANTIATE_TEST_SUITE_P(
    Rules, RunsAndTurns,
    testing::Values(
        RunCase{"single card", {{BlueSeven, true, false, false}}},
        RunCase{"plus then a card", {{BluePlus, false, false, false}, {GreenSeven, true, false, false}}},
        RunCase{"colour changer", {{kColorChanger, false, true, false}}},
        RunCase{
            "merv run of one colour",
            {{BlueMerv, false, false, true}, {BlueFive, false, false, true}, {BlueStop, false, false, true}}},
        RunCase{"merv run closed by a green stop",
                {{BlueMerv, false, false, true},
                 {BlueStop, false, false, true},
                 {GreenStop, true, false, false}}},
        RunCase{"merv run closed by a green five",
                {{BlueMerv, false, false, true},
                 {BlueFive, false, false, true},
                 {GreenFive, true, false, false}}},
        RunCase{"plus inside a run cannot end it by hand",
                {{BlueMerv, false, false, true},
                 {BluePlus, false, false, false},
                 {BlueSeven, false, false, true}}},
        RunCase{"plus of another colour closes the run but still wants a card",
                {{BlueMerv, false, false, true},
                 {GreenPlus, false, false, false},
                 {GreenSeven, true, false, false}}},
        RunCase{"another merv moves the run to its colour",
                {{BlueMerv, false, false, true},
                 {GreenMerv, false, false, true},
                 {GreenSeven, false, false, true}}},
        RunCase{"supermerv: the next card sets the colour",
                {{kSuperMerv, false, false, true},
                 {GreenSeven, false, false, true},
                 {RedSeven, true, false, false}}},
        RunCase{"supermerv then a multi-coloured plus-three keeps the choice open",
                {{kSuperMerv, false, false, true},
                 {kUltiPlusThree, false, false, true},
                 {RedSeven, false, false, true},
                 {RedFive, false, false, true},
                 {GreenFive, true, false, false}}}));

// owedNow is the count before the card; owed and passDirection are the EndEffect fields expected,
// left at 1 and 0 where the kind does not use them.
struct EndCase {
    const char* what;
    CardIndex card;
    int16_t owedNow;
    EndEffect::Kind kind;
    int16_t owed;
    int passDirection;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.what;
}

class EndOfTurn : public testing::TestWithParam<EndCase> {};

TEST_P(EndOfTurn, TheLastCardSaysWhatHappensBeforeTheNextTurn) {
    const auto& c = GetParam();
    const EndEffect e = EffectOfEnd(c.card, c.owedNow);
    EXPECT_EQ(e.kind, c.kind) << c.what;
    EXPECT_EQ(e.owed, c.owed) << c.what;
    EXPECT_EQ(e.passDirection, c.passDirection) << c.what;
}

// A Two adds two and a PlusThree adds three, but from the bare draw of one each starts at its own
// step. So 1 with a Two gives 2, 5 with a Two gives 7, 1 with a green PlusThree gives 3, and 2
// with the multi-coloured PlusThree gives 5. At 32767, the largest int16_t, the count stays at
// 32767 instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Rules, EndOfTurn,
    testing::Values(EndCase{"a Two starts the count at two", BlueTwo, 1, EndEffect::Kind::Owe, 2, 0},
                    EndCase{"a Two grows a count", RedTwo, 5, EndEffect::Kind::Owe, 7, 0},
                    EndCase{"a PlusThree starts it at three", GreenPlusThree, 1, EndEffect::Kind::Owe, 3, 0},
                    EndCase{"the multi-coloured PlusThree grows it", kUltiPlusThree, 2, EndEffect::Kind::Owe, 5, 0},
                    EndCase{"the count stops at the largest it can hold", BlueTwo, 32767, EndEffect::Kind::Owe,
                            32767, 0},
                    EndCase{"a Stop skips", GreenStop, 1, EndEffect::Kind::Skip, 1, 0},
                    EndCase{"a CourseChanger turns", 41, 1, EndEffect::Kind::Reverse, 1, 0},
                    EndCase{"the blue CardsChanger passes with play", kBlueCardsChanger, 1,
                            EndEffect::Kind::PassHands, 1, 1},
                    EndCase{"the red one against it", kRedCardsChanger, 1, EndEffect::Kind::PassHands, 1, -1},
                    EndCase{"a number does nothing", BlueSeven, 1, EndEffect::Kind::None, 1, 0},
                    EndCase{"a Plus has no effect of its own", BluePlus, 1, EndEffect::Kind::None, 1, 0}));
