/*
 * Checks the table through a Harness: a Hand's 99 numbered slots, the seat chart's text and
 * colours, adding, watching and removing seats, the counts text and the scrolling hand view. Each
 * test opens a table with OpenWith and drives it through the table's own calls. Results are read
 * from the table's View, from the link's record of what each seat was sent, and from the
 * observer's chat lines and sounds. Forget is called just before the step under test, so the later
 * checks see only what that step caused.
 */
#include "Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace zolu;
using namespace zolu::testing_support;
using proto::Tag;
namespace sc = zolu::seat_colors;

// Slots run from 1 to 99. After 97 cards only slots 98 and 99 are free, so Append lays 1 and 2
// there, drops 3, 4 and 5, and returns 2. Slot 0 and slot 100 read as 0, and taking slot 150
// yields 0.
TEST(Hand, KeepsNinetyNineSlotsAndDropsWhatDoesNotFit) {
    Hand h;
    std::vector<CardIndex> cards(97, 9);
    h.Append(cards);
    const std::vector<CardIndex> five{1, 2, 3, 4, 5};
    EXPECT_EQ(h.Append(five), 2);
    EXPECT_EQ(h.Occupied(), 99);
    EXPECT_EQ(h.At(98), 1);
    EXPECT_EQ(h.At(99), 2);
    EXPECT_EQ(h.At(100), 0);
    EXPECT_EQ(h.At(0), 0);
    EXPECT_EQ(h.Take(150), 0);
}

// Taking slots 2 and 4 leaves holes without moving 50, so the highest occupied slot stays 5.
TEST(Hand, TakingLeavesGapsThatCompactionClosesInOrder) {
    Hand h;
    const std::vector<CardIndex> cards{10, 20, 30, 40, 50};
    h.Append(cards);
    EXPECT_EQ(h.Take(2), 20);
    EXPECT_EQ(h.Take(4), 40);
    EXPECT_EQ(h.HighestOccupied(), 5);
    // Appending compacts first, so a new card goes right behind the others.
    const std::vector<CardIndex> more{7, 0, 70, 8};
    h.Append(more);
    // Of 7, 0, 70 and 8 only 7 and 8 are kept, so the three compacted cards plus two new ones fill
    // slots 1 to 5.
    EXPECT_EQ(h.Cards(), (std::vector<CardIndex>{10, 30, 50, 7, 8}));
    EXPECT_EQ(h.HighestOccupied(), 5);
}

// The counts a hand keeps must match a recount after any mix of changes, and
// its change counter must move exactly when what it holds changes.
TEST(Hand, KeptCountsMatchARecountThroughEveryChange) {
    // A fixed seed of 7 makes the 5000 steps repeat exactly, so a failing step number can be
    // replayed.
    Hand h;
    std::mt19937 luck(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(luck); };
    for (int step = 0; step < 5000; ++step) {
        const std::vector<CardIndex> before = h.Cards();
        std::vector<CardIndex> sorted = before;
        const uint32_t changes = h.Changes();
        // Of the ten outcomes, one clears, one compacts, one replaces, two append and five take,
        // so taking dominates and leaves many gaps.
        const int op = pick(0, 9);
        switch (op) {
        case 0:
            h.Clear();
            break;
        case 1:
            h.Compact();
            break;
        case 2:
            h.Replace(std::vector<CardIndex>(static_cast<std::size_t>(pick(0, 12)), 9));
            break;
        case 3:
        case 4:
            // Values run from 0 to 70, which includes the 0 and the 70 that Append leaves out.
            h.Append(std::vector<CardIndex>(static_cast<std::size_t>(pick(0, 30)),
                                            static_cast<CardIndex>(pick(0, 70))));
            break;
        default:
            // Slots 0 and 100 lie outside the hand and must change nothing.
            h.Take(pick(0, 100));
            break;
        }
        // The recount treats any slot not holding kCardBack as occupied and remembers the last
        // such slot.
        int occupied = 0, highest = 0;
        for (int s = 1; s <= Hand::kSlots; ++s)
            if (h.At(s) != kCardBack) {
                ++occupied;
                highest = s;
            }
        ASSERT_EQ(h.Occupied(), occupied) << "step " << step;
        ASSERT_EQ(h.HighestOccupied(), highest) << "step " << step;
        ASSERT_EQ(h.FreeSlots(), Hand::kSlots - occupied) << "step " << step;
        std::vector<CardIndex> after = h.Cards();
        // Both lists are sorted so that compaction, which only moves cards, counts as holding the
        // same cards.
        std::sort(sorted.begin(), sorted.end());
        std::sort(after.begin(), after.end());
        // Clearing and replacing count as changes even when the cards come out the same.
        if (after != sorted)
            ASSERT_NE(h.Changes(), changes) << "step " << step;
        else if (op != 0 && op != 2)
            ASSERT_EQ(h.Changes(), changes) << "step " << step;
    }
}

// ---- the seat chart -----------------------------------------------------------------

struct ChartCase {
    // Case label, printed by PrintTo when gtest reports the parameter.
    const char* what;
    // Runs on a fresh Harness before chart row `seat` is read.
    void (*setup)(Harness&);
    int seat;
    // Expected name, score and cards-left captions of that row.
    const char *name, *score, *cards;
    // Expected colours of the whole row and of its cards-left caption, which the one-card cases
    // show can differ.
    LabelLook look, cardsLook;
};
void PrintTo(const ChartCase& c, std::ostream* os) {
    *os << c.what;
}

namespace {
// Looks the cases expect; the first colour of Normal is the one SetSeatLabelColor replaces.
const LabelLook Normal{sc::DefaultLabel, sc::White};
const LabelLook BlueLook{sc::Blue, sc::White};
const LabelLook YellowLook{sc::Yellow, sc::Black};
const LabelLook GreenLook{sc::Green, sc::Black};
const LabelLook RedCount{sc::Red, sc::Black};
} // namespace

class SeatChart : public testing::TestWithParam<ChartCase> {};

TEST_P(SeatChart, ShowsTheSeatRecord) {
    const auto& c = GetParam();
    Harness h;
    c.setup(h);
    // The row is read after setup, so it reflects every call the case made.
    const auto& row = h.table.View().chart[c.seat];
    EXPECT_EQ(row.name, c.name) << c.what;
    EXPECT_EQ(row.score, c.score) << c.what;
    EXPECT_EQ(row.cardsLeft, c.cards) << c.what;
    EXPECT_EQ(row.look, c.look) << c.what;
    EXPECT_EQ(row.cardsLook, c.cardsLook) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeatChart,
    testing::Values(ChartCase{"empty seat shows nothing", [](Harness& h) { h.OpenWith(2); }, 5, "", "", "",
                              Normal, Normal},
                    ChartCase{"new table: N/A for a named seat", [](Harness& h) { h.OpenWith(2); }, 1, "P1",
                              "0", "N/A", Normal, Normal},
                    ChartCase{"spectator is blue",
                              [](Harness& h) {
                                  h.OpenWith(2);
                                  h.table.MakeSpectator(1);
                              },
                              1, "P1", "0", "N/A", BlueLook, BlueLook},
                    ChartCase{"spectator asking to play during a round is yellow",
                              [](Harness& h) {
                                  h.OpenWith(3);
                                  h.table.Deal();
                                  h.table.MakeSpectator(2);
                                  // The round is dealt before seat 2 watches and then asks to
                                  // play, so the request waits rather than taking effect.
                                  h.table.MakeWaiting(2);
                              },
                              2, "P2", "0", "N/A", YellowLook, YellowLook},
                    ChartCase{"finished is green with a point",
                              [](Harness& h) {
                                  h.OpenWith(3);
                                  h.table.Deal();
                                  h.table.FinishSeat(1);
                              },
                              1, "P1", "1", "won", GreenLook, GreenLook},
                    ChartCase{"one card left is red",
                              [](Harness& h) {
                                  h.OpenWith(2);
                                  h.table.Deal();
                                  // One token per seat: the host gets 8 and seat 1 gets 1.
                                  h.table.ApplyCounts("8 1 ");
                              },
                              1, "P1", "0", "1", Normal, RedCount},
                    ChartCase{"one card is red whatever the other colour",
                              [](Harness& h) {
                                  h.OpenWith(2);
                                  h.table.MakeSpectator(1);
                                  h.table.ApplyCounts("8 1 ");
                              },
                              1, "P1", "0", "1", BlueLook, RedCount},
                    ChartCase{"a count of -3 leaves the caption as it was",
                              [](Harness& h) {
                                  // An empty token for seat 1 follows a count of 5; the case name
                                  // calls it a count of -3, and the row must keep showing 5.
                                  h.OpenWith(2);
                                  h.table.ApplyCounts("8 5 ");
                                  h.table.ApplyCounts("8  ");
                              },
                              1, "P1", "0", "5", Normal, Normal}));

TEST(SeatLabelColour, IsTheNormalColourOfEveryLabel) {
    Harness h;
    h.OpenWith(2);
    // The chosen colour replaces the normal label colour on row 0 and row 6 alike, while the text
    // stays white.
    h.table.SetSeatLabelColor({1, 2, 3});
    EXPECT_EQ(h.table.View().chart[0].look, (LabelLook{{1, 2, 3}, sc::White}));
    EXPECT_EQ(h.table.View().chart[6].look, (LabelLook{{1, 2, 3}, sc::White}));
}

// ---- seats --------------------------------------------------------------------------

TEST(Seats, OutsideIndicesReadEmptyAndChangeNothing) {
    Harness h;
    h.OpenWith(2);
    // Seats -1, 8 and 300 lie outside the eight seats 0 to 7 that the names list holds; reads give
    // empty, false or 0, and setters leave every seat as it was.
    for (int bad : {-1, 8, 300}) {
        EXPECT_EQ(h.table.GetConName(bad), "");
        EXPECT_FALSE(h.table.GetBot(bad));
        EXPECT_EQ(h.table.GetRemoteCard(bad, 1), 0);
        h.table.SetConName("x", bad);
        h.table.MakeSpectator(bad);
        h.table.MakeWaiting(bad);
        h.table.ShowTurn(bad);
        h.table.FinishSeat(bad);
    }
    // Each seat's name is followed by one space, so "Host", "P1" and six empty seats leave seven
    // spaces after P1.
    EXPECT_EQ(h.table.NamesList(), "Host P1       ");
    // Slot 0 and slot 100 of a real seat also read 0.
    EXPECT_EQ(h.table.GetRemoteCard(1, 0), 0);
    EXPECT_EQ(h.table.GetRemoteCard(1, 100), 0);
    EXPECT_FALSE(h.table.GetBot(0));
}

// NumberOfPlayers counts named seats, host and bot included, so four; the host watching does not
// lower it, while NumberOfPlayingPlayers drops to two.
TEST(Seats, NumberOfPlayersCountsTheHostEvenWhenItWatches) {
    Harness h;
    h.OpenWith(3);
    h.table.SetConName("Vizeri", 5);
    h.table.SetBot(5, true);
    EXPECT_EQ(h.table.NumberOfPlayers(), 4);
    h.table.MakeSpectator(0);
    EXPECT_EQ(h.table.NumberOfPlayers(), 4);
    EXPECT_EQ(h.table.NumberOfPlayingPlayers(), 2); // P1, P2; the bot was never set playing
}

TEST(Seats, WatchingAndComingBackBetweenRounds) {
    Harness h;
    h.OpenWith(2);
    // Between rounds, watching clears Playing and switches the view to offer un-spectating; asking
    // to play then sets Playing at once and clears Spec.
    h.table.MakeSpectator(0);
    EXPECT_FALSE(h.table.Seat(0).Playing);
    EXPECT_TRUE(h.table.View().unSpecShown);
    EXPECT_FALSE(h.table.View().specShown);
    h.table.MakeWaiting(0);
    EXPECT_TRUE(h.table.Seat(0).Playing);
    EXPECT_FALSE(h.table.Seat(0).Spec);
    EXPECT_TRUE(h.table.View().specShown);
}

TEST(Seats, APlayerStillInTheRoundCannotBeMadeToWait) {
    Harness h;
    h.OpenWith(3);
    ASSERT_TRUE(h.table.Deal());
    // Seat 1 is dealt in, so MakeWaiting is ignored: it stays Playing and gets no WaitingToPlay
    // flag.
    h.table.MakeWaiting(1);
    EXPECT_TRUE(h.table.Seat(1).Playing);
    EXPECT_FALSE(h.table.Seat(1).WaitingToPlay);
}

struct RemoveCase {
    const char* what;
    bool bot;
    // Chat line the observer must receive.
    const char* line;
    // Text expected after [USERDISC]: 1 for a bot or 0 for a human, then the name.
    const char* departure;
};
void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.what;
}

class Removing : public testing::TestWithParam<RemoveCase> {};

TEST_P(Removing, EmptiesTheSeatEntirelyAndTellsEverybody) {
    const auto& c = GetParam();
    Harness h;
    h.OpenWith(4);
    h.table.SetConName(c.bot ? "Zadiv" : "Dan", 3);
    h.table.SetBot(3, c.bot);
    // The bot's seat is marked not connected on the link, while a human's stays connected until it
    // is removed.
    if (c.bot) h.link.connected[3] = false;
    ASSERT_TRUE(h.table.Deal());
    h.table.FinishSeat(3); // leaves a finished flag behind, which must go too
    h.Forget();

    h.table.RemovePlayer(3, 0);

    const auto& s = h.table.Seat(3);
    EXPECT_EQ(s.ConName, "");
    EXPECT_FALSE(s.IsBot || s.Playing || s.Spec || s.WaitingToPlay || s.FinishedRound)
        << c.what;
    EXPECT_EQ(s.Score, 0);
    EXPECT_EQ(h.table.HandOf(3).Occupied(), 0);
    EXPECT_FALSE(h.link.GetConnected(3));
    ASSERT_EQ(h.observer.chat.size(), 1u);
    EXPECT_EQ(h.observer.chat[0], c.line);
    EXPECT_TRUE(h.observer.Heard("Disconnected"));
    // Only the other named clients, seats 1 and 2, are checked; each must get exactly one
    // departure message.
    for (int seat : {1, 2}) {
        const auto gone = h.link.To(seat, Tag::UserDisc);
        ASSERT_EQ(gone.size(), 1u);
        EXPECT_EQ(proto::Build(proto::Direction::ToClient, gone[0]), std::string("[USERDISC]") + c.departure);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Removing,
                         testing::Values(RemoveCase{"bot", true, "Zadiv has been removed.", "1Zadiv"},
                                         RemoveCase{"human", false, "Dan has disconnected.", "0Dan"}));

TEST(Seats, RemovingTheNextStarterMakesTheNextStartRandom) {
    Harness h;
    h.settings.WinMode = 0;
    h.OpenWith(3);
    ASSERT_TRUE(h.table.Deal());
    // Seat 1 holds only card 17, so laying it finishes seat 1 and makes it the next starter;
    // removing it then resets NextStarter to -1.
    h.Rig(25, {{1, 2}, {17}, {3, 4}}, 1);
    h.table.PlaySeatCard(1, 17, 1);
    h.table.EndSeatTurn(1, 17);
    ASSERT_EQ(h.table.NextStarter(), 1);
    h.table.RemovePlayer(1);
    EXPECT_EQ(h.table.NextStarter(), -1);
}

TEST(Seats, TheHostsOwnSeatCannotBeRemoved) {
    Harness h;
    h.OpenWith(2);
    // Removing seat 0 is ignored: the host keeps its name and its link stays connected.
    h.table.RemovePlayer(0);
    EXPECT_EQ(h.table.GetConName(0), "Host");
    EXPECT_TRUE(h.link.GetConnected(0));
}

TEST(Seats, ANamesListFillsTheSeatsAndClearsTheEmptyOnes) {
    Harness h(1, false);
    // Empty tokens in the names list must also reset seats such as 4, which had been set playing
    // with a score of 3.
    h.table.StartGame();
    h.table.SetPlaying(4, true);
    h.table.SetScore(4, 3);
    h.table.ApplyNamesList("Ann  Dan     ");
    EXPECT_EQ(h.table.GetConName(0), "Ann");
    EXPECT_EQ(h.table.GetConName(2), "Dan");
    EXPECT_FALSE(h.table.Seat(4).Playing);
    EXPECT_EQ(h.table.Seat(4).Score, 0);
    EXPECT_EQ(h.table.View().chart[2].name, "Dan");
}

TEST(Seats, TheHostsNameObeysTheNameRules) {
    Harness h;
    // Spaces are taken out and the rest is cut to 20 characters, giving "BigDantheHostofEvery"; a
    // name of only spaces becomes "Guy". Each name takes effect at StartGame.
    h.table.SetPlayerName("Big Dan the Host of Every Game There Is");
    h.table.StartGame();
    EXPECT_EQ(h.table.GetConName(0), "BigDantheHostofEvery");
    h.table.SetPlayerName("   ");
    h.table.StartGame();
    EXPECT_EQ(h.table.GetConName(0), "Guy");
}

// ---- counts --------------------------------------------------------------------------

TEST(Counts, TextHasOneTokenPerSeat) {
    Harness h;
    h.OpenWith(3);
    h.table.SetConName("Zadiv", 5);
    h.table.SetBot(5, true);
    h.Join(6, "Late");
    h.table.MakeSpectator(6);
    ASSERT_TRUE(h.table.Deal());
    h.Rig(25, {{1, 2, 3}, {4}, {5, 6}}, 0);
    h.table.FinishSeat(1);
    // host 3 cards, seat 1 finished, seat 2 two cards, bot not playing, seat 6 watching
    EXPECT_EQ(h.table.CountsText(), "3 -2 2   -1 -1  ");
    h.table.ApplyCounts("3 -2 2   -1 -1  ");
    // Empty tokens read back as kSeatUnused, while numeric ones are stored as given.
    EXPECT_EQ(h.table.Seat(3).CardsLeft, kSeatUnused);
    EXPECT_EQ(h.table.Seat(2).CardsLeft, 2);
    // a counts text that breaks its layout changes nothing
    h.table.ApplyCounts("x 1 ");
    EXPECT_EQ(h.table.Seat(2).CardsLeft, 2);
}

TEST(HandView, PicturesPastTheLastSlotShowTheBackAndLayNothing) {
    Harness h;
    h.OpenWith(2);
    ASSERT_TRUE(h.table.Deal());
    std::vector<CardIndex> full(99, 25);
    full[98] = 26;
    // The host holds 99 cards with a different card in slot 99, so the view can scroll down to row
    // 11.
    h.Rig(27, {full, {1}}, 0);
    EXPECT_TRUE(h.table.View().handScrollEnabled);
    EXPECT_EQ(h.table.View().handRowMax, 11);
    // At row 11, picture 11 shows slot 99, so pictures 12 to 16 fall past the hand.
    h.table.ScrollHand(11);
    EXPECT_EQ(h.table.View().handRow, 11);
    EXPECT_EQ(h.table.HandPicture(11), 26); // slot 99
    for (int k = 12; k <= 16; ++k)
        EXPECT_EQ(h.table.HandPicture(k), 0) << k;
    // Clicking such a picture lays nothing: the hand keeps 99 cards and the pile stays 27.
    h.table.ClickCardPic(13);
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 99);
    EXPECT_EQ(h.table.GetGameCard(), 27);
    h.table.ScrollHand(40); // beyond the range: the last row
    EXPECT_EQ(h.table.View().handRow, 11);
}

TEST(HandView, RangeFollowsTheHighestOccupiedSlot) {
    struct C {
        int cards, rowMax;
        bool scroll;
    };
    // Up to 16 cards need no scrolling. From 17 the view scrolls, and each further eight cards
    // beyond 24 add a row, so 25 gives 2 and 33 gives 3.
    for (const C c : {C{0, 1, false}, C{16, 1, false}, C{17, 1, true}, C{24, 1, true}, C{25, 2, true},
                      C{32, 2, true}, C{33, 3, true}}) {
        Harness h;
        h.OpenWith(2);
        h.table.Deal();
        h.Rig(27, {std::vector<CardIndex>(c.cards, 25), {1}}, 1);
        EXPECT_EQ(h.table.View().handScrollEnabled, c.scroll) << c.cards;
        EXPECT_EQ(h.table.View().handRowMax, c.rowMax) << c.cards;
    }
}

TEST(Hands, ASuperMervComingIntoTheOwnHandIsHeard) {
    Harness h;
    h.OpenWith(2);
    h.table.Deal();
    h.Forget();
    const std::vector<CardIndex> cards{rules::kSuperMerv, 3, rules::kSuperMerv};
    // Cards for seat 1 make no sound; the same cards for the host's seat 0 give SuperZOLU once per
    // kSuperMerv, so twice.
    h.table.AppendToHand(1, cards);
    EXPECT_TRUE(h.observer.sounds.empty());
    h.table.AppendToHand(0, cards);
    EXPECT_EQ(std::count(h.observer.sounds.begin(), h.observer.sounds.end(), "SuperZOLU"), 2);
}
