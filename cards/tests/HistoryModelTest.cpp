/*
 * Tests HistoryModel, the list of cards played: AddCard puts each card at the front so Entry(1) is
 * the newest, Count stops at 44 while older entries still shift back, the scroll range follows the
 * count, SetViewOffset clamps the offset and chooses which entries the Places show, and the change
 * callback fires once for each real change. Cards that name no card are refused without any
 * change.
 */
#include "cards/HistoryModel.h"

#include <gtest/gtest.h>

#include <string>

using zolu::HistoryEntry;
using zolu::HistoryModel;

namespace {

// The k-th card recorded (k from 1): cards cycle through the dealt kinds.
HistoryEntry Added(int k) {
    std::string name = "p";
    name += std::to_string(k);
    // Card indices cycle through 1..57 (k=57 gives 57, k=58 gives 1), names run "p1", "p2", ...
    // and every fifth card is highlighted, so each entry can be told apart from its neighbours.
    return HistoryEntry{static_cast<int16_t>(1 + (k - 1) % 57), name, k % 5 == 0};
}

void AddMany(HistoryModel& history, int n) {
    for (int k = 1; k <= n; ++k) {
        HistoryEntry e = Added(k);
        history.AddCard(e.card, e.name, e.highlight);
    }
}

struct Filling {
    int adds;
    int count;
    bool scrollEnabled;
    int scrollMax;
};

void PrintTo(const Filling& f, std::ostream* os) {
    *os << f.adds << " adds";
}

class HistoryFilling : public testing::TestWithParam<Filling> {};

// The scroll bar is off while the count is 6 or less, and ScrollMax then reads 2.
TEST_P(HistoryFilling, KeepsTheNewestFiftyAndLetsThePlayerScrollToFortyFour) {
    const Filling f = GetParam();
    HistoryModel history;
    AddMany(history, f.adds);

    EXPECT_EQ(history.Count(), f.count);
    EXPECT_EQ(history.ScrollEnabled(), f.scrollEnabled);
    EXPECT_EQ(history.ScrollMax(), f.scrollMax);
    // Entry e holds the e-th newest card; entries past what was recorded are empty.
    for (int e = 1; e <= HistoryModel::kEntries; ++e) {
        // k is which add this entry should hold; with 8 adds, entry 3 holds the 6th card.
        const int k = f.adds - e + 1;
        EXPECT_EQ(history.Entry(e), k >= 1 ? Added(k) : HistoryEntry{}) << "entry " << e;
    }
}

// From 7 cards on, ScrollMax is the count less 6 (7 gives 1, 8 gives 2, 44 gives 38); past 44 adds
// the count and the scroll range stop growing.
INSTANTIATE_TEST_SUITE_P(Counts, HistoryFilling,
                         testing::Values(Filling{0, 0, false, 2}, Filling{1, 1, false, 2},
                                         Filling{6, 6, false, 2}, Filling{7, 7, true, 1},
                                         Filling{8, 8, true, 2}, Filling{44, 44, true, 38},
                                         Filling{45, 44, true, 38}, Filling{50, 44, true, 38},
                                         Filling{51, 44, true, 38}, Filling{130, 44, true, 38}));

TEST(HistoryModel, ResetEmptiesEverythingAndTurnsTheScrollBarOff) {
    HistoryModel history;
    AddMany(history, 30);
    // A nonzero offset is set first so the reset is seen to bring it back to 0.
    history.SetViewOffset(10);
    history.ResetHistoryCards();

    EXPECT_EQ(history.Count(), 0);
    EXPECT_EQ(history.ViewOffset(), 0);
    EXPECT_FALSE(history.ScrollEnabled());
    EXPECT_EQ(history.ScrollMax(), 2);
    for (int e = 1; e <= HistoryModel::kEntries; ++e)
        EXPECT_EQ(history.Entry(e), HistoryEntry{}) << e;
    for (int p = 1; p <= HistoryModel::kPlaces; ++p)
        EXPECT_EQ(history.Place(p), HistoryEntry{}) << p;

    // The count starts again from nothing.
    AddMany(history, 7);
    EXPECT_EQ(history.Count(), 7);
    // 7 cards give 1 again, showing the count really restarted from zero.
    EXPECT_EQ(history.ScrollMax(), 1);
}

struct Offset {
    int requested;
    int applied;
};

void PrintTo(const Offset& o, std::ostream* os) {
    *os << "offset " << o.requested;
}

class HistoryView : public testing::TestWithParam<Offset> {};

TEST_P(HistoryView, PlacesShowTheEntriesAfterTheOffset) {
    HistoryModel history;
    AddMany(history, 20); // range 0..14
    history.SetViewOffset(GetParam().requested);
    // Requests are clamped into 0..ScrollMax: 15 becomes 14 and -4 becomes 0.
    ASSERT_EQ(history.ViewOffset(), GetParam().applied);
    for (int p = 1; p <= HistoryModel::kPlaces; ++p)
        EXPECT_EQ(history.Place(p), history.Entry(GetParam().applied + p)) << p;
}

INSTANTIATE_TEST_SUITE_P(Offsets, HistoryView,
                         testing::Values(Offset{0, 0}, Offset{3, 3}, Offset{14, 14}, Offset{15, 14},
                                         Offset{-4, 0}));

TEST(HistoryModel, TheEndOfGameMarkerIsRecordedAndShiftedLikeACard) {
    HistoryModel history;
    history.AddCard(12, "Dana", false);
    // The game-over marker is accepted even though it is not one of the indices 1..65.
    history.AddCard(HistoryModel::kGameOverCard, "Game Over", true);
    history.AddCard(40, "Starting Card", true);
    EXPECT_EQ(history.Entry(1), (HistoryEntry{40, "Starting Card", true}));
    EXPECT_EQ(history.Entry(2), (HistoryEntry{HistoryModel::kGameOverCard, "Game Over", true}));
    EXPECT_EQ(history.Entry(3), (HistoryEntry{12, "Dana", false}));
    EXPECT_EQ(history.Count(), 3);
}

class HistoryRefuses : public testing::TestWithParam<int> {};

// A card index that names no card would break the shift of the entries
// behind it, so it is not recorded at all; nothing else changes.
TEST_P(HistoryRefuses, IndicesThatNameNoCard) {
    HistoryModel history;
    AddMany(history, 9);
    int changes = 0;
    // The callback is set after filling, so only the refused add could count.
    history.SetOnChange([&] { ++changes; });

    history.AddCard(static_cast<int16_t>(GetParam()), "x", false);

    EXPECT_EQ(changes, 0);
    EXPECT_EQ(history.Count(), 9);
    for (int e = 1; e <= 9; ++e)
        EXPECT_EQ(history.Entry(e), Added(10 - e)) << e;
    EXPECT_EQ(history.Entry(10), HistoryEntry{});
}

// Zero, negatives, values from 66 up and both 16-bit limits must all be refused.
INSTANTIATE_TEST_SUITE_P(BadIndices, HistoryRefuses, testing::Values(0, -1, 66, 199, 201, -32768, 32767));

TEST(HistoryModel, EveryChangeIsReportedOnce) {
    HistoryModel history;
    int changes = 0;
    history.SetOnChange([&] { ++changes; });
    history.AddCard(65, "Hi", false); // the last index still names a card
    EXPECT_EQ(changes, 1);
    AddMany(history, 10);
    EXPECT_EQ(changes, 11);
    // A real move of the offset counts as one change.
    history.SetViewOffset(2);
    EXPECT_EQ(changes, 12);
    history.SetViewOffset(2); // no move, no redraw
    EXPECT_EQ(changes, 12);
    history.ResetHistoryCards();
    // A reset counts as one change, however many entries it clears.
    EXPECT_EQ(changes, 13);
}

} // namespace
