/*
 * Tests how the host's table runs rounds: who can deal and what each seat is sent, which seat
 * starts, how WinMode decides the end of a round and the scores, how the special GameMode refills
 * emptied hands, the auto-deal clock, bot turns and taunts, how StartGame opens the table for host
 * and client, and that late turn messages after a round change nothing. StubBots records each
 * BotDriver call so tests can check when bots were asked to act. AddBot seats a bot that plays
 * only if no round is running, and LayLast gives a seat a single card and plays it, through the
 * host's hand for seat 0 and through the seat calls otherwise, so that seat finishes.
 */
#include "Harness.h"

#include <gtest/gtest.h>

using namespace zolu;
using namespace zolu::testing_support;
using proto::Tag;

namespace {

// LayLast always lays BlueFive, and the rigged rounds use BlueSeven as the pile card.
constexpr CardIndex BlueFive = 17, BlueSeven = 25;

struct StubBots : BotDriver {
    std::vector<int> planned;
    std::vector<int> winners;
    int losers = 0;
    void BotPlay(int16_t seat, std::string_view) override { planned.push_back(seat); }
    void WinningTaunt(int16_t seat) override { winners.push_back(seat); }
    void LosingTaunt() override { ++losers; }
};

TableOptions Taunts() {
    TableOptions o;
    o.EnableTaunts = true;
    return o;
}

void AddBot(Harness& h, int seat) {
    h.table.SetConName(BotNames[seat], seat);
    h.table.SetBot(seat, true);
    // A bot added during a round waits for the next deal instead of playing at once.
    h.table.SetPlaying(seat, !h.table.RoundInProgress());
}

// The seat lays its only card and ends its turn with it.
void LayLast(Harness& h, int seat, CardIndex card) {
    h.table.ReplaceHand(seat, std::vector<CardIndex>{card});
    // The counts are rebuilt from the table's own counts text so the seat's card count matches the
    // one-card hand.
    h.table.ApplyCounts(h.table.CountsText());
    h.table.ShowTurn(seat);
    if (seat == 0) {
        h.table.SetMyTurn(true);
        h.table.PlayCardFromHand(1);
    } else {
        // Both the play and the end of turn must be accepted, or the test stops here.
        ASSERT_TRUE(h.table.PlaySeatCard(seat, card, 1));
        ASSERT_TRUE(h.table.EndSeatTurn(seat, card));
    }
}

} // namespace

TEST(Deal, NeedsTwoPlayingSeats) {
    Harness h;
    h.OpenWith(1);
    // One playing seat is not enough to deal: Deal fails and the deal button stays enabled.
    EXPECT_FALSE(h.table.Deal());
    EXPECT_TRUE(h.table.View().dealEnabled);
    EXPECT_FALSE(h.table.RoundInProgress());

    AddBot(h, 1); // a host alone with one bot can play
    EXPECT_TRUE(h.table.Deal());
    EXPECT_FALSE(h.table.View().dealEnabled);
    EXPECT_EQ(h.table.HandOf(1).Occupied(), 8);
    // The only other seat is a bot, so dealing sends nothing over the link.
    EXPECT_TRUE(h.link.sent.empty()); // nothing is sent to a bot seat

    h.table.RemovePlayer(1);
    // Losing the bot leaves the host alone, which finishes the round.
    EXPECT_FALSE(h.table.RoundInProgress()); // the host was left alone and has finished
    EXPECT_FALSE(h.table.Deal());
}

TEST(Deal, DealsEveryPlayingSeatAndTellsTheOthersToWait) {
    Harness h;
    h.settings.StartCards = 7;
    h.OpenWith(4);
    // Seat 3 watches: it gets NewGame instead of a CardDeal, is never the current seat, and shows
    // -1 in the card counts.
    h.table.MakeSpectator(3);
    ASSERT_TRUE(h.table.Deal());

    const auto d1 = h.link.To(1, Tag::CardDeal), d2 = h.link.To(2, Tag::CardDeal);
    ASSERT_EQ(d1.size(), 1u);
    ASSERT_EQ(d2.size(), 1u);
    EXPECT_EQ(d1[0].number, d2[0].number);
    EXPECT_EQ(h.table.GetGameCard(), d1[0].number);
    EXPECT_EQ(d1[0].cards.size(), 7u);
    EXPECT_EQ(h.table.HandOf(1).Cards(), d1[0].cards);
    EXPECT_EQ(h.table.HandOf(2).Cards(), d2[0].cards);
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 7);
    EXPECT_TRUE(h.link.To(3, Tag::CardDeal).empty());
    EXPECT_EQ(h.link.To(3, Tag::NewGame).size(), 1u);
    EXPECT_TRUE(h.link.To(1, Tag::NewGame).empty());
    for (int s = 1; s <= 3; ++s) {
        const auto counts = h.link.To(s, Tag::CardLeft);
        // Each seat receives two CardLeft messages; the last reads 7 for each of the three playing
        // seats.
        ASSERT_EQ(counts.size(), 2u);
        EXPECT_EQ(proto::SeatNumbersText(counts.back().numbers), "7 7 7 -1     ");
        ASSERT_EQ(h.link.To(s, Tag::YourTurn).size(), 1u);
        EXPECT_EQ(h.link.To(s, Tag::YourTurn)[0].number, h.table.CurrentSeat());
    }
    EXPECT_NE(h.table.CurrentSeat(), 3);
    EXPECT_EQ(h.table.MyTurn(), h.table.CurrentSeat() == 0);
}

TEST(Deal, TheStartingCardIsAlwaysAPlainNumberOtherThanATwo) {
    // Three hundred seeds check the starting card and that it is the first event the observer
    // hears.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Harness h(seed);
        h.OpenWith(2);
        ASSERT_TRUE(h.table.Deal());
        const CardIndex start = h.table.GetGameCard();
        ASSERT_TRUE(rules::IsStartingCard(start)) << "seed " << seed << " card " << start;
        EXPECT_EQ(h.observer.history.front(), std::to_string(start) + ":Starting Card");
    }
}

// The host watches, so its hand stays empty, yet the table and its view still know the pile card
// dealt to the others.
TEST(Deal, AWatchingHostStillKnowsThePile) {
    Harness h;
    h.OpenWith(3);
    h.table.MakeSpectator(0);
    ASSERT_TRUE(h.table.Deal());
    const auto dealt = h.link.To(1, Tag::CardDeal);
    ASSERT_EQ(dealt.size(), 1u);
    EXPECT_EQ(h.table.GetGameCard(), dealt[0].number);
    EXPECT_EQ(h.table.View().pileCard, dealt[0].number);
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 0);
    EXPECT_NE(h.table.CurrentSeat(), 0);
}

TEST(Deal, APlayerWhoJoinsDuringARoundIsDealtInAtTheNext) {
    Harness h;
    // With WinMode 0 the first seat to finish ends the round, which lets the late joiner be dealt
    // in at once.
    h.settings.WinMode = 0;
    h.OpenWith(2);
    ASSERT_TRUE(h.table.Deal());
    h.Join(2, "Late");
    EXPECT_TRUE(h.table.Seat(2).WaitingToPlay);
    // A seat waiting to play is shown with a yellow back in the chart.
    EXPECT_EQ(h.table.View().chart[2].look.back, seat_colors::Yellow);
    LayLast(h, 1, BlueFive);
    ASSERT_FALSE(h.table.RoundInProgress());
    EXPECT_TRUE(h.table.Seat(2).Playing);
    h.Forget();
    ASSERT_TRUE(h.table.Deal());
    EXPECT_EQ(h.link.To(2, Tag::CardDeal).size(), 1u);
    EXPECT_EQ(h.table.HandOf(2).Occupied(), 8);
}

struct WinCase {
    const char* what;
    int winMode, players;
    std::vector<int> finishers; // seats that empty their hands, in order
    std::vector<int> scores;
    bool over;
    int nextStarter;
};
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.what;
}

class RoundEnd : public testing::TestWithParam<WinCase> {};

TEST_P(RoundEnd, FollowsTheWinMode) {
    const auto& c = GetParam();
    Harness h;
    h.settings.WinMode = static_cast<int16_t>(c.winMode);
    h.OpenWith(c.players);
    // Every seat holds two cards on a BlueSeven pile, so each finisher listed in the case empties
    // its hand with one LayLast.
    std::vector<std::vector<CardIndex>> hands(c.players, std::vector<CardIndex>{9, 10});
    h.Rig(BlueSeven, hands, 0);
    for (int s : c.finishers)
        LayLast(h, s, BlueFive);

    EXPECT_EQ(h.table.RoundInProgress(), !c.over) << c.what;
    for (int s = 0; s < c.players; ++s)
        EXPECT_EQ(h.table.Seat(s).Score, c.scores[s]) << c.what << " seat " << s;
    // Each finisher is announced to every seat but the host: with two finishers among three
    // players that is 2 * 2 = 4 PlayrWon messages.
    EXPECT_EQ(h.link.Count(Tag::PlayrWon), static_cast<int>(c.finishers.size()) * (c.players - 1)) << c.what;
    EXPECT_EQ(h.link.Count(Tag::GameOver), c.over ? c.players - 1 : 0) << c.what;
    if (c.over) {
        // After the round every seat plays again next time, and the deal button is back.
        EXPECT_EQ(h.table.NextStarter(), c.nextStarter) << c.what;
        EXPECT_TRUE(h.table.View().dealEnabled);
        EXPECT_FALSE(h.table.MyTurn());
        EXPECT_EQ(h.observer.history.back(), "200:Game Over");
        for (int s = 0; s < c.players; ++s)
            EXPECT_TRUE(h.table.Seat(s).Playing) << "dealt in next time";
    }
}

// WinMode 0 ends at the first finisher; WinMode 1 goes on until one seat is left, and each
// finisher scores 1 while the last finisher starts the next round.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundEnd,
    testing::Values(
        WinCase{"one winner: the first to finish ends the round", 0, 3, {1}, {0, 1, 0}, true, 1},
        WinCase{"one loser: the first to finish leaves, play goes on", 1, 3, {1}, {0, 1, 0}, false, -1},
        WinCase{"one loser: the second finisher ends the round", 1, 3, {1, 2}, {0, 1, 1}, true, 2},
        WinCase{"one loser with the host finishing", 1, 3, {0, 2}, {1, 0, 1}, true, 2},
        WinCase{"one loser of two", 1, 2, {0}, {1, 0}, true, 0}));

TEST(Rounds, TheLastFinisherStartsTheNextRound) {
    Harness h;
    h.settings.WinMode = 1;
    h.OpenWith(3);
    h.Rig(BlueSeven, {{9, 10}, {9, 10}, {9, 10}}, 0);
    LayLast(h, 1, BlueFive);
    LayLast(h, 2, BlueFive);
    ASSERT_FALSE(h.table.RoundInProgress());
    h.Forget();
    // Seats 1 and 2 finished in that order, so the new deal starts at seat 2 and seat 1 is told
    // so.
    ASSERT_TRUE(h.table.Deal());
    EXPECT_EQ(h.table.CurrentSeat(), 2);
    EXPECT_EQ(h.link.To(1, Tag::YourTurn).at(0).number, 2);
}

TEST(Rounds, TheFirstStarterIsAnyPlayingSeat) {
    // Over 400 deals among four playing seats each is expected about 100 times, so above 60 allows
    // for chance; the watching seat 2 and the empty seats 5 to 7 must never start.
    std::array<int, 8> started{};
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        Harness h(seed);
        h.OpenWith(5);
        h.table.MakeSpectator(2);
        ASSERT_TRUE(h.table.Deal());
        ++started[h.table.CurrentSeat()];
    }
    EXPECT_EQ(started[2], 0);
    for (int s : {0, 1, 3, 4})
        EXPECT_GT(started[s], 60) << s;
    EXPECT_EQ(started[5] + started[6] + started[7], 0);
}

TEST(Rounds, ALeavingOpponentEndsTheRoundForTheLastOneIn) {
    Harness h;
    h.settings.WinMode = 1;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{9, 10}, {11}}, 0);
    ASSERT_TRUE(h.table.MyTurn());
    // With WinMode 1 an opponent leaving ends the round: the host scores, hears Victory and loses
    // the turn and the take-card button.
    h.table.RemovePlayer(1);
    EXPECT_FALSE(h.table.RoundInProgress());
    EXPECT_EQ(h.table.Seat(0).Score, 1);
    EXPECT_TRUE(h.observer.Heard("Victory"));
    EXPECT_FALSE(h.table.MyTurn());
    EXPECT_FALSE(h.table.View().takeCardEnabled);
}

TEST(Rounds, TheSpecialModeRefillsAnEmptiedHandWithOneCardLessEachTime) {
    Harness h;
    h.settings.GameMode = 1;
    h.settings.StartCards = 6;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{9, 10}, {11}}, 1);
    std::vector<int> refills;
    // Each emptied hand of seat 1 is refilled with one card fewer: 5, 4, 3, 2, 1; the sixth
    // emptying gets none and ends the round with seat 1 scoring.
    for (int i = 0; i < 6 && h.table.RoundInProgress(); ++i) {
        h.Forget();
        LayLast(h, 1, BlueFive);
        const auto added = h.link.To(1, Tag::AddCards);
        if (!added.empty()) {
            refills.push_back(static_cast<int>(added[0].cards.size()));
            EXPECT_EQ(h.table.HandOf(1).Cards(), added[0].cards);
            EXPECT_EQ(h.table.Seat(1).CardsLeft, static_cast<int>(added[0].cards.size()));
        }
    }
    EXPECT_EQ(refills, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_FALSE(h.table.RoundInProgress());
    EXPECT_EQ(h.table.Seat(1).Score, 1);
}

TEST(Rounds, TheHostsOwnHandIsRefilledToo) {
    Harness h;
    h.settings.GameMode = 1;
    h.OpenWith(3);
    h.Rig(BlueSeven, {{9}, {11}, {12}}, 0);
    // Before the host lays its card, seven cards are listed as its next refill.
    EXPECT_NE(h.table.StatusListText().find("Host: 7\r\n"), std::string::npos);
    LayLast(h, 0, BlueFive);
    EXPECT_TRUE(h.table.RoundInProgress());
    // The host's emptied hand is refilled with 7 cards, its next refill drops to 6, and the turn
    // passes on to seat 1.
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 7);
    EXPECT_EQ(h.table.Seat(0).CardsLeft, 7);
    EXPECT_EQ(h.table.CurrentSeat(), 1);
    EXPECT_EQ(h.table.StatusListText(), "***********\r\nStatus List (Cards to get next round): \r\n"
                                        "Host: 6\r\nP1: 7\r\nP2: 7\r\n***********");
}

TEST(Rounds, TheStatusListIsShownOnlyInASpecialRound) {
    Harness h;
    h.OpenWith(2);
    h.table.Deal();
    // A normal round shows an empty status list.
    EXPECT_EQ(h.table.StatusListText(), "");
}

TEST(AutoDeal, DealsOnTheClockAndRetriesUntilTwoPlay) {
    Harness h;
    // AutoDeal 3 means a deal is tried every 3000 ms on the harness clock.
    h.settings.AutoDeal = 3;
    h.settings.WinMode = 0;
    h.OpenWith(1);
    ASSERT_TRUE(h.table.AutoDealTimer().IsActive());
    // The first try at 3000 ms finds one player, so no round starts and the timer keeps running.
    h.clock.Advance(3000);
    EXPECT_FALSE(h.table.RoundInProgress());
    EXPECT_TRUE(h.table.AutoDealTimer().IsActive());
    h.Join(1, "Ann");
    // Ann joined at 3000 ms, so the next try comes at 6000 ms: 2999 ms later nothing happened, one
    // more and the round starts and the timer stops.
    h.clock.Advance(2999);
    EXPECT_FALSE(h.table.RoundInProgress());
    h.clock.Advance(1);
    EXPECT_TRUE(h.table.RoundInProgress());
    EXPECT_FALSE(h.table.AutoDealTimer().IsActive());
    EXPECT_FALSE(h.table.View().dealEnabled);

    LayLast(h, 1, BlueFive); // the round is over and the clock starts again
    ASSERT_FALSE(h.table.RoundInProgress());
    EXPECT_TRUE(h.table.AutoDealTimer().IsActive());
    h.clock.Advance(3000);
    EXPECT_TRUE(h.table.RoundInProgress());
}

TEST(AutoDeal, DoesNothingOnAClient) {
    // A client never runs the auto-deal timer and cannot deal.
    Harness h(1, false);
    h.settings.AutoDeal = 3;
    h.table.StartGame();
    EXPECT_FALSE(h.table.AutoDealTimer().IsActive());
    EXPECT_FALSE(h.table.Deal());
}

TEST(Bots, GetTheirTurnAndTheirTauntsAndNoPlanOutlivesTheRound) {
    Harness h;
    StubBots bots;
    h.table.SetBotDriver(&bots);
    h.table.SetOptions(Taunts());
    h.OpenWith(3);
    AddBot(h, 3);
    h.Rig(BlueSeven, {{9, 10}, {11}, {12}, {13}}, 2);
    // The deal may already have asked the bot to play, so earlier plans are dropped.
    bots.planned.clear(); // the deal may have started with the bot
    ASSERT_TRUE(h.table.DrawForSeat(2));
    ASSERT_EQ(h.table.CurrentSeat(), 3);
    EXPECT_EQ(bots.planned, std::vector<int>{3});
    EXPECT_TRUE(h.table.BotTimer().IsActive());
    // The bot acts from a 300 ms timer after BotPlay is called.
    EXPECT_EQ(h.table.BotTimer().Interval(), 300);

    // Everybody else leaves: the bot is the last one in and finishes the round.
    h.table.MakeSpectator(0);
    h.table.RemovePlayer(1);
    h.table.RemovePlayer(2);
    EXPECT_FALSE(h.table.RoundInProgress());
    EXPECT_EQ(h.table.Seat(3).Score, 1);
    EXPECT_EQ(bots.winners, std::vector<int>{3});
    EXPECT_EQ(bots.losers, 0);
    EXPECT_FALSE(h.table.BotTimer().IsActive());
}

TEST(Bots, SayALosingTauntWhenAHumanEndsTheRound) {
    Harness h;
    StubBots bots;
    h.table.SetBotDriver(&bots);
    h.OpenWith(2);
    AddBot(h, 2);
    h.Rig(BlueSeven, {{9, 10}, {11}, {12}}, 0);
    LayLast(h, 1, BlueFive);
    // With taunts off a human finishing draws no losing taunt; after enabling them the same round
    // draws exactly one.
    EXPECT_EQ(bots.losers, 0); // taunts are off
    h.table.SetOptions(Taunts());
    h.Rig(BlueSeven, {{9, 10}, {11}, {12}}, 0);
    LayLast(h, 1, BlueFive);
    EXPECT_EQ(bots.losers, 1);
}

TEST(StartGame, OpensTheTableForTheHostAndForAClient) {
    Harness host;
    host.settings.TimeOut = 20;
    host.table.StartGame();
    const auto& v = host.table.View();
    EXPECT_EQ(host.table.MySeat(), 0);
    EXPECT_TRUE(host.table.Seat(0).Playing);
    EXPECT_EQ(host.table.NextStarter(), -1);
    EXPECT_TRUE(v.dealEnabled && v.optionsShown && v.addBotEnabled && v.kickMenuEnabled);
    EXPECT_FALSE(v.serverInfoShown);
    EXPECT_FALSE(v.winModeChoicesEnabled || v.gameModeChoicesEnabled);
    EXPECT_TRUE(host.observer.Heard("GameStarts"));
    // TimeOut 20 gives a 20000 ms turn timer, which is not started until a turn needs it.
    EXPECT_EQ(host.table.TimeOutTimer().Interval(), 20000);
    EXPECT_FALSE(host.table.TimeOutTimer().IsActive());

    Harness client(1, false);
    client.table.SetMySeat(3);
    // Names applied before StartGame survive it, as do the seat and the running round.
    client.table.ApplyNamesList("Host   Me    ");
    client.table.SetRoundInProgress(true);
    client.table.StartGame();
    const auto& cv = client.table.View();
    EXPECT_EQ(client.table.MySeat(), 3);
    EXPECT_EQ(client.table.GetConName(3), "Me"); // names that came before the table opened stay
    EXPECT_TRUE(client.table.RoundInProgress());
    EXPECT_TRUE(cv.serverInfoShown);
    EXPECT_FALSE(cv.dealEnabled || cv.optionsShown || cv.addBotEnabled);
}

TEST(Rounds, NothingPassesATurnBetweenRounds) {
    Harness h;
    h.OpenWith(2);
    h.Rig(BlueSeven, {{9, 10}, {11, 12}}, 1);
    LayLast(h, 1, BlueFive);
    ASSERT_FALSE(h.table.RoundInProgress());
    const int16_t current = h.table.CurrentSeat();
    h.Forget();
    // late messages of the round that is over
    EXPECT_FALSE(h.table.EndSeatTurn(1, BlueFive));
    EXPECT_FALSE(h.table.DrawForSeat(1));
    EXPECT_FALSE(h.table.PlaySeatCard(1, 11, 1));
    h.table.EndOfPlay(-1);
    h.table.DrawFromPile();
    EXPECT_EQ(h.table.CurrentSeat(), current);
    EXPECT_TRUE(h.link.sent.empty());
    EXPECT_EQ(h.table.HandOf(0).Occupied(), 2);
}
