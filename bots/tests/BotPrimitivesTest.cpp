// The pieces plans are built from, each on a small hand.

#include "bots/BotMind.h"
#include "bots/tests/BotFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zolu {
namespace {

using namespace testing_support;
using Place = BotMind::Place;

// A table that also remembers what the mind asked of it.
class CountingView final : public BotTableView {
  public:
    // s_ is a copy of the situation, and view_ reads from that copy. s_ is declared first, so it
    // is built before view_ refers to it.
    explicit CountingView(const BotSituation& s) : s_(s), view_(s_) {}
    // Records every seat asked for and the highest position read. The load tests use these to
    // check that the mind reads only its own seat and goes no further than slot 99.
    CardIndex GetRemoteCard(int16_t seat, int16_t position) const override {
        seats.push_back(seat);
        highest = std::max<int>(highest, position);
        return view_.GetRemoteCard(seat, position);
    }
    CardIndex GetGameCard() const override { return view_.GetGameCard(); }
    int16_t GetCardMode() const override { return view_.GetCardMode(); }
    int16_t GetCTT() const override { return view_.GetCTT(); }

    // mutable because the overridden getters are const.
    mutable int highest = 0;
    mutable std::vector<int> seats;

  private:
    BotSituation s_;
    SituationView view_;
};

// A mind at the start of a turn on a given hand, nothing planned yet.
struct Turn {
    // StartTurn(5) loads the hand from seat 5, which is the seat every recorded request must name.
    explicit Turn(const BotSituation& s) : view(s), mind(view) { mind.StartTurn(5); }
    // Copies the mind's span into a vector so that plans compare with ==.
    BotPlan Moves() const { return {mind.Moves().begin(), mind.Moves().end()}; }
    BotPlan Plan() const { return {mind.Plan().begin(), mind.Plan().end()}; }
    CountingView view;
    BotMind mind;
};

// ---------------------------------------------------------------- loading

struct LoadCase {
    const char* what;
    BotSituation situation;
    int count;
};

class LoadBotHand : public testing::TestWithParam<LoadCase> {};

// Slot(p) must give the loaded card for each p up to the count and 0 after it.
TEST_P(LoadBotHand, ReadsUpToTheFirstSlotWithoutACard) {
    const LoadCase& c = GetParam();
    Turn t(c.situation);
    EXPECT_EQ(t.mind.HandCount(), c.count);
    EXPECT_TRUE(std::all_of(t.view.seats.begin(), t.view.seats.end(), [](int s) { return s == 5; }));
    EXPECT_LE(t.view.highest, 99);
    for (int p = 1; p <= 99; ++p)
        EXPECT_EQ(t.mind.Slot(p), p <= c.count ? c.situation.hand[p - 1] : 0) << p;
    // With nothing loaded, every search returns 0. Slots start at 1, so 0 stands for "not found".
    if (c.count == 0) {
        EXPECT_EQ(t.mind.FindCard({}, "Blue"), 0);
        EXPECT_EQ(t.mind.FindPlayable(), 0);
        EXPECT_EQ(t.mind.FindSameNameOtherColor("Merv", "Red"), 0);
    }
}

// Every slot holds a yellow Nine, so loading stops only at the 99-slot limit.
BotSituation FullHand() {
    BotSituation s = Hand({}, Num(3, Blue));
    s.hand.fill(Num(9, Yellow));
    return s;
}

// In the second row the PlusThree in slot 2 is read and the 0 in slot 3 stops the load. The red
// Two behind it is never seen, giving a count of 2.
const LoadCase kLoads[] = {
    {"empty hand", Hand({}, Num(3, Blue)), 0},
    {"stops at the first empty slot", Hand({Num(1, Blue), kPlusThree, 0, Num(2, Red)}, Num(3, Blue)), 2},
    // A Blank or a value that is no card would be planned as a colour
    // choice or a take; the hand ends there instead.
    {"stops at a Blank", Hand({Num(1, Blue), BlankOf(Red), Num(2, Red)}, Num(3, Blue)), 1},
    {"stops at a value that is no card", Hand({Num(1, Blue), 70, Num(2, Red)}, Num(3, Blue)), 1},
    {"stops at a negative value", Hand({-4, Num(2, Red)}, Num(3, Blue)), 0},
    {"reads 99 slots and no more", FullHand(), 99},
};

INSTANTIATE_TEST_SUITE_P(Cases, LoadBotHand, testing::ValuesIn(kLoads));

// FirstCall is still false right after StartTurn; the finishing tests below see it turn true once
// a plan is done.
TEST(LoadBotHand, TakesTheGameCardsTexts) {
    Turn t(Hand({Num(1, Blue)}, PlusThreeOf(Yellow)));
    EXPECT_EQ(t.mind.GameCardName(), "PlusThree");
    EXPECT_EQ(t.mind.GameCardColor(), "Yellow");
    EXPECT_FALSE(t.mind.FirstCall());
}

// ---------------------------------------------------------------- queries

TEST(Queries, WalkTheHandInOrderAndSkipPlannedSlots) {
    // The slots are: 1 red Seven, 2 blue Merv, 3 blue Seven, 4 red Merv, 5 ColorChanger, 6 blue
    // Merv.
    Turn t(Hand({Num(7, Red), MervOf(Blue), Num(7, Blue), MervOf(Red), kColorChanger, MervOf(Blue)},
                Num(3, Blue)));
    BotMind& m = t.mind;
    struct Query {
        const char* name;
        const char* color;
        int find, count, other;
    };
    // Each row gives the expected first slot, count and first slot of that name in another colour.
    // An empty field matches any value, but with both empty nothing is found. For example,
    // Merv/Blue finds slot 2, counts slots 2 and 6, and its other-colour Merv is the red one in
    // slot 4.
    const Query queries[] = {
        {"Seven", "", 1, 2, 1},        {"", "Blue", 2, 3, 0},
        {"Seven", "Blue", 3, 1, 1},    {"", "", 0, 0, 0},
        {"Merv", "Yellow", 0, 0, 2},   {"Merv", "Blue", 2, 2, 4},
        {"ColorChanger", "", 5, 1, 5},
    };
    for (const Query& q : queries) {
        EXPECT_EQ(m.FindCard(q.name, q.color), q.find) << q.name << "/" << q.color;
        EXPECT_EQ(m.CountCards(q.name, q.color), q.count) << q.name << "/" << q.color;
        // Rows with an empty name skip the other-colour search.
        if (*q.name) {
            EXPECT_EQ(m.FindSameNameOtherColor(q.name, q.color), q.other) << q.name << "/" << q.color;
        }
    }
    // The third argument makes the search look only past slot 4. The red Merv there is the only
    // other-colour Merv, so nothing is found.
    EXPECT_EQ(m.FindSameNameOtherColor("Merv", "Blue", 4), 0);
    EXPECT_EQ(m.ColorAt(4), "Red");

    // Planned slots drop out of every later search. With slots 1 and 2 put, Seven is next found in
    // slot 3, blue Merv in slot 6, and only two Mervs remain to count.
    ASSERT_TRUE(m.PutCard(1));
    ASSERT_TRUE(m.PutCard(2));
    EXPECT_EQ(m.FindCard("Seven", {}), 3);
    EXPECT_EQ(m.FindCard("Merv", "Blue"), 6);
    EXPECT_EQ(m.CountCards("Merv", {}), 2);
    // With the red Seven planned, the blue Seven has no other-colour partner left.
    EXPECT_EQ(m.FindSameNameOtherColor("Seven", "Blue"), 0);
}

struct ColorCase {
    BotSituation situation;
    const char* best;
};

class BestColor : public testing::TestWithParam<ColorCase> {};

TEST_P(BestColor, MostHeldColourWithTiesToTheEarlierOne) {
    Turn t(GetParam().situation);
    EXPECT_EQ(t.mind.BestColor(), GetParam().best);
}

// Ties go to the earlier colour in Blue, Green, Red, Yellow order, not in hand order: two reds
// before two blues still give Blue. Multi-coloured cards count for no colour, and a hand with none
// of the four colours gives Blue.
INSTANTIATE_TEST_SUITE_P(
    Hands, BestColor,
    testing::Values(ColorCase{Hand({Num(1, Red), Num(2, Red), Num(3, Blue), Num(4, Blue)}, 0), "Blue"},
                    ColorCase{Hand({kColorChanger, kSuperMerv, kPlusThree}, 0), "Blue"},
                    ColorCase{Hand({}, 0), "Blue"},
                    ColorCase{Hand({Num(1, Green), Num(1, Yellow), Num(5, Yellow)}, 0), "Yellow"},
                    ColorCase{Hand({kSuperMerv, kSuperMerv, Num(1, Green)}, 0), "Green"},
                    ColorCase{Hand({Num(1, Red), Num(2, Green), Num(3, Yellow), Num(4, Green)}, 0),
                              "Green"}));

struct PlayableCase {
    const char* what;
    BotSituation situation;
    int position;
};

class FindPlayable : public testing::TestWithParam<PlayableCase> {};

TEST_P(FindPlayable, FirstCardThatFits) {
    Turn t(GetParam().situation);
    EXPECT_EQ(t.mind.FindPlayable(), GetParam().position) << GetParam().what;
}

// A ColorChanger is skipped on a coloured pile but taken first on a multi-coloured one. A
// multi-coloured PlusThree fits any pile.
const PlayableCase kPlayables[] = {
    {"same colour", Hand({Num(5, Red), Num(6, Blue)}, Num(3, Blue)), 2},
    {"same name", Hand({Num(5, Red), Num(3, Green)}, Num(3, Blue)), 2},
    {"a ColorChanger is kept back on a coloured pile", Hand({kColorChanger, Num(5, Red)}, Num(3, Blue)), 0},
    {"a multi-coloured PlusThree fits", Hand({Num(5, Red), kPlusThree}, Num(3, Blue)), 2},
    {"on a multi-coloured pile the first card, ColorChanger or not",
     Hand({kColorChanger, Num(5, Red)}, kPlusThree), 1},
    {"nothing", Hand({Num(5, Red)}, Num(3, Blue)), 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindPlayable, testing::ValuesIn(kPlayables));

TEST(Queries, NamePartnerAndMovesSearch) {
    Turn t(Hand({MervOf(Blue), Num(7, Blue), PlusOf(Blue), Num(7, Green), Num(9, Red)}, Num(3, Blue)));
    BotMind& m = t.mind;
    // Before anything is planned there is no partner, so the result is (0, 0). After the blue
    // Merv, the blue Seven and the blue Plus are put, entry 1 (the blue Seven, with entries
    // counted from 0) pairs with slot 4, the green Seven still in hand.
    EXPECT_EQ(m.FindNamePartner(1), std::make_pair(0, 0));
    m.PutCard(1);
    m.PutCard(2);
    m.PutCard(3);
    EXPECT_EQ(m.FindNamePartner(1), std::make_pair(1, 4));
    EXPECT_EQ(m.FindNamePartner(2), std::make_pair(0, 0));
    EXPECT_EQ(m.FindNamePartner(7), std::make_pair(0, 0));
    // The blue Plus was the third card put, so it sits at entry 2.
    EXPECT_EQ(m.FindInMoves("Plus", "Blue"), 2);
    // Entry 0 never counts as found, and an unknown pair finds nothing.
    EXPECT_EQ(m.FindInMoves("Merv", "Blue"), 0);
    EXPECT_EQ(m.FindInMoves("Plus", "Ulti"), 0);
}

// ---------------------------------------------------------------- putting

struct PlusThreeCase {
    const char* what;
    CardIndex gameCard;
    std::vector<int> before; // slots put ahead of the PlusThree in slot 4
    const char* choose;      // a colour named after them, or nullptr
    // Whether CommitMoves runs after the earlier slots and the colour choice, so that the
    // PlusThree becomes the first of the moves.
    bool commit;
    // The card value the PlusThree's move must carry.
    CardIndex laidAs;
};

void PrintTo(const PlusThreeCase& c, std::ostream* os) {
    *os << c.what;
}

class PutPlusThree : public testing::TestWithParam<PlusThreeCase> {};

// The hand is 1 red Five, 2 ColorChanger, 3 SuperMerv, 4 PlusThree. After PutCard(4), slot 4 reads
// 0 because the card has left the hand.
TEST_P(PutPlusThree, TakesTheColourOfWhatItGoesOn) {
    const PlusThreeCase& c = GetParam();
    Turn t(Hand({Num(5, Red), kColorChanger, kSuperMerv, kPlusThree}, c.gameCard));
    for (int slot : c.before)
        ASSERT_TRUE(t.mind.PutCard(slot));
    if (c.choose) t.mind.ChooseColor(c.choose);
    if (c.commit) t.mind.CommitMoves();
    ASSERT_TRUE(t.mind.PutCard(4));
    EXPECT_EQ(t.mind.Moves().back(), Lay(4, c.laidAs));
    EXPECT_EQ(t.mind.Slot(4), 0);
}

// The colour comes from the card put before the PlusThree, whether that card is still in the moves
// or already committed, and otherwise from the game card. A SuperMerv before it, a multi-coloured
// pile or pile 0 leave it as kPlusThree, 57.
const PlusThreeCase kPlusThrees[] = {
    {"first of the turn: the game card's colour", Num(7, Green), {}, nullptr, false, PlusThreeOf(Green)},
    {"behind a red card in the moves", Num(7, Green), {1}, nullptr, false, PlusThreeOf(Red)},
    {"first of the moves, behind a committed red card", Num(7, Green), {1}, nullptr, true, PlusThreeOf(Red)},
    {"behind a committed colour choice", Num(7, Green), {2}, "Yellow", true, PlusThreeOf(Yellow)},
    {"behind a SuperMerv it stays multi-coloured", Num(7, Green), {3}, nullptr, false, kPlusThree},
    {"on a multi-coloured pile it stays multi-coloured", kSuperMerv, {}, nullptr, false, kPlusThree},
    {"on the back of a card it stays multi-coloured", 0, {}, nullptr, false, kPlusThree},
};

INSTANTIATE_TEST_SUITE_P(Cases, PutPlusThree, testing::ValuesIn(kPlusThrees));

// Once slot 2 is planned it is empty, so a second put of it fails. Slot 0, negative slots and
// slots past the hand fail too, and the moves hold only the first put.
TEST(PutCard, NeverPlansASlotWithoutACard) {
    Turn t(Hand({Num(5, Red), Num(6, Red)}, Num(3, Blue)));
    ASSERT_TRUE(t.mind.PutCard(2));
    for (int slot : {2, 0, -1, 3, 99, 100, 32767})
        EXPECT_FALSE(t.mind.PutCard(slot)) << slot;
    EXPECT_EQ(t.Moves(), (BotPlan{Lay(2, Num(6, Red))}));
}

TEST(PutAll, OfAColourAndPlusCards) {
    Turn t(Hand({PlusOf(Red), Num(5, Green), PlusOf(Green), kSuperMerv, Num(6, Green), PlusOf(Yellow)}, 0));
    std::string_view color = "Ulti"; // stands for the colour most held
    // Green wins with three cards, slots 2, 3 and 5, including the green Plus. Red and Yellow have
    // one each, so color is rewritten to "Green" and 3 is returned.
    EXPECT_EQ(t.mind.PutAllOfColor(color), 3);
    EXPECT_EQ(color, "Green");
    EXPECT_EQ(t.Moves(), (BotPlan{Lay(2, Num(5, Green)), Lay(3, PlusOf(Green)), Lay(5, Num(6, Green))}));
    // A named colour puts that colour's Plus cards. An empty colour puts the Plus cards left in
    // any colour: here only the red one, because the green one was already put. Neither call
    // touches the SuperMerv in slot 4.
    t.mind.PutAllPlus("Yellow");
    EXPECT_EQ(t.Moves().back(), Lay(6, PlusOf(Yellow)));
    t.mind.PutAllPlus({});
    EXPECT_EQ(t.Moves().back(), Lay(1, PlusOf(Red)));
    EXPECT_EQ(t.mind.Slot(4), kSuperMerv);
}

// ---------------------------------------------------------------- reordering

TEST(MoveEntry, ToTheEndOrSecondPlaceAndNothingOutsideTheMoves) {
    Turn t(Hand({Num(1, Blue), Num(2, Blue), Num(3, Blue), Num(4, Blue)}, 0));
    for (int slot = 1; slot <= 4; ++slot)
        t.mind.PutCard(slot);
    // Entries count from 0. Moving entry 0 to the end gives 2, 3, 4, 1, and then entry 3 (the One)
    // goes to second place, giving 2, 1, 3, 4. Entries 4 and -1 lie outside the four moves and
    // change nothing.
    t.mind.MoveEntry(0, Place::End);
    t.mind.MoveEntry(3, Place::Second);
    t.mind.MoveEntry(4, Place::End);
    t.mind.MoveEntry(-1, Place::Second);
    EXPECT_EQ(t.Moves(), (BotPlan{Lay(2, Num(2, Blue)), Lay(1, Num(1, Blue)), Lay(3, Num(3, Blue)),
                                  Lay(4, Num(4, Blue))}));
}

TEST(MoveCardEntries, NeverMovesEntryZeroAndReadsTheListsAsTheyShift) {
    // Plus, Merv, Plus, Plus, Seven: the walk looks at entry numbers 1 to 4
    // as the lists stand at each step, so a Plus that slides into a number
    // already passed stays where it is.
    Turn t(Hand({PlusOf(Blue), MervOf(Blue), PlusOf(Blue), PlusOf(Blue), Num(7, Blue)}, 0));
    for (int slot = 1; slot <= 5; ++slot)
        t.mind.PutCard(slot);
    // Entry 1 is the Merv, so it stays. Entry 2, a Plus, goes to the end, giving Plus, Merv, Plus,
    // Seven, Plus. Entry 3 is now the Seven, and entry 4 is the Plus just moved, so the Plus from
    // slot 4 that slid to entry 2 is never looked at.
    t.mind.MoveCardEntries(PlusOf(Blue), Place::End);
    EXPECT_EQ(t.Moves(), (BotPlan{Lay(1, PlusOf(Blue)), Lay(2, MervOf(Blue)), Lay(4, PlusOf(Blue)),
                                  Lay(5, Num(7, Blue)), Lay(3, PlusOf(Blue))}));
}

// ---------------------------------------------------------------- committing

struct FinishCase {
    const char* what;
    BotSituation situation;
    std::vector<int> put;
    const char* choose;
    bool take;
    std::vector<BotMove> plan;
};

void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.what;
}

class FinishPlan : public testing::TestWithParam<FinishCase> {};

// Either ending empties the moves into the plan, sets FirstCall and leaves an ending entry at the
// back of the plan.
TEST_P(FinishPlan, EndsThePlanOnce) {
    const FinishCase& c = GetParam();
    Turn t(c.situation);
    for (int slot : c.put)
        ASSERT_TRUE(t.mind.PutCard(slot));
    if (c.choose) t.mind.ChooseColor(c.choose);
    // TakeCards ends on a draw with no end entry after it. FinishPlan adds what the last card
    // needs and then kEnd.
    if (c.take)
        t.mind.TakeCards();
    else
        t.mind.FinishPlan();
    EXPECT_EQ(t.Plan(), c.plan);
    EXPECT_TRUE(t.mind.Moves().empty());
    EXPECT_TRUE(t.mind.FirstCall());
    EXPECT_TRUE(t.mind.PlanHasEnd());
}

// A Plus gets kTakeOne when cardsToTake is 1 and kTakeMany when it is 4, each followed by kEnd.
// With nothing laid, FinishPlan gives a single draw and no end.
const FinishCase kFinishes[] = {
    {"a card gets the end entry", Hand({Num(5, Blue)}, 0), {1}, nullptr, false, {Lay(1, Num(5, Blue)), kEnd}},
    {"a Plus gets a draw, then the end",
     Hand({PlusOf(Red)}, 0),
     {1},
     nullptr,
     false,
     {Lay(1, PlusOf(Red)), kTakeOne, kEnd}},
    {"a Plus during a count to take takes them all",
     Hand({PlusOf(Red)}, 0, false, 4),
     {1},
     nullptr,
     false,
     {Lay(1, PlusOf(Red)), kTakeMany, kEnd}},
    {"a draw ends the plan by itself",
     Hand({Num(5, Blue)}, 0),
     {1},
     nullptr,
     true,
     {Lay(1, Num(5, Blue)), kTakeOne}},
    {"a colour choice keeps its code in both lists",
     Hand({kColorChanger}, 0),
     {1},
     "Red",
     false,
     {Lay(1, kColorChanger), Choose(Red), kEnd}},
    {"nothing laid ends with a draw, never with the pile card's effect again",
     Hand({Num(5, Blue)}, 0),
     {},
     nullptr,
     false,
     {kTakeOne}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FinishPlan, testing::ValuesIn(kFinishes));

// Only the four exact colour names add an entry. "Ulti", lowercase "blue" and the empty string add
// nothing.
TEST(ChooseColor, NamesOnlyTheFourColours) {
    Turn t(Hand({}, 0));
    for (const char* c : {"Blue", "Green", "Red", "Yellow", "Ulti", "blue", ""})
        t.mind.ChooseColor(c);
    EXPECT_EQ(t.Moves(), (BotPlan{Choose(Blue), Choose(Green), Choose(Red), Choose(Yellow)}));
}

// ---------------------------------------------------------------- the table's side

TEST(PlanQueue, TheTableTakesEntriesFromTheFrontAndDrawsOnceItIsUsedUp) {
    const BotSituation s = Hand({MervOf(Blue), Num(7, Blue)}, Num(3, Blue), false, 1);
    SituationView view(s);
    BotMind mind(view);
    // BotPlay records the seat and builds the whole plan in one call.
    mind.BotPlay(2, "Blue");
    ASSERT_EQ(BotPlan(mind.Plan().begin(), mind.Plan().end()),
              (BotPlan{Lay(1, MervOf(Blue)), Lay(2, Num(7, Blue)), kEnd}));
    EXPECT_EQ(mind.Seat(), 2);

    // Positions 5 and -1 lie outside the three entries, so neither removal changes the plan.
    mind.RemoveItem(5);
    mind.RemoveItem(-1);
    EXPECT_EQ(mind.Plan().size(), 3u);
    // PopNextMove takes entries from the front. The end entry is then removed, yet the table still
    // gets the second card. Once the plan is used up, it gets a draw: kTakeOne when asked with 1
    // and kTakeMany when asked with 6.
    EXPECT_EQ(mind.PopNextMove(1), Lay(1, MervOf(Blue)));
    mind.RemoveItem(1); // a table that lost the end entry
    EXPECT_FALSE(mind.PlanHasEnd());
    EXPECT_EQ(mind.PopNextMove(1), Lay(2, Num(7, Blue)));
    EXPECT_EQ(mind.PopNextMove(1), kTakeOne);
    EXPECT_EQ(mind.PopNextMove(6), kTakeMany);

    // The next turn starts afresh, whatever was left.
    mind.BotPlay(2, "Blue");
    // The new turn's plan again has three entries, not the old leftovers plus a new plan.
    EXPECT_EQ(mind.Plan().size(), 3u);
}

// ResetBot clears the committed plan, the open moves, the loaded hand (so no blue card is found)
// and the seat. FirstCall keeps its value, false here.
TEST(ResetBot, EmptiesMovesPlanHandAndSeatButNotTheFlag) {
    Turn t(Hand({Num(5, Blue), Num(6, Blue)}, 0));
    t.mind.PutCard(1);
    t.mind.CommitMoves();
    t.mind.PutCard(2);
    t.mind.ResetBot();
    EXPECT_TRUE(t.mind.Plan().empty());
    EXPECT_TRUE(t.mind.Moves().empty());
    EXPECT_EQ(t.mind.Seat(), 0);
    EXPECT_EQ(t.mind.FindCard({}, "Blue"), 0);
    EXPECT_FALSE(t.mind.FirstCall());
}

TEST(MoveText, TheLinesOfTheMindsLists) {
    // The card field decides the text, not the slot. Lay(58, ...) holds slot 58, the number
    // BlankOf(Blue) puts in both fields of Choose(Blue), yet it reads as a One. A multi-coloured
    // card reads as "Ulti".
    const std::pair<BotMove, const char*> lines[] = {
        {Lay(3, Num(7, Red)), "Seven -> Red"},
        {Lay(4, kPlusThree), "PlusThree -> Ulti"},
        {Choose(Yellow), "Color Changed -> Yellow"},
        {Lay(58, Num(1, Blue)), "One -> Blue"},
        {kTakeOne, "Bot Takes 1 Card"},
        {kTakeMany, "Bot Takes 2 or more Cards"},
        {kEnd, "end turn"},
    };
    for (const auto& [move, text] : lines)
        EXPECT_EQ(MoveText(move), text);
}

} // namespace
} // namespace zolu
