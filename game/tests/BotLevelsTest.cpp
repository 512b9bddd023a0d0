// Bot levels at the host's table: each bot takes the level current when it
// is added and shows it in the chart; a Hard bot decides from what its seat
// was sent, never from another hand, on a worker thread or here and now.

#include "game/BotPlayers.h"

#include "bots/PlanCheck.h"
#include "bots/tests/BotFixtures.h"
#include "game/tests/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zolu {
namespace {

using namespace testing_support;

// A host table with P1 in seat 1 and a bot in seat 2; everything the host
// sends passes the bots on its way, as it does in the real session.
struct LevelTable {
    Harness h;
    DirectHostInbox inbox{h.table};
    SeededRandom tauntLuck{77};
    BotPlayers bots{h.table, h.link, inbox, tauntLuck};

    explicit LevelTable(BotLevel level, uint64_t seed = 3) : h(seed) {
        h.link.tap = [this](const std::string& text, int16_t seat) {
            if (seat >= 0)
                bots.Overhear(text, seat);
            else
                bots.OverhearAll(text, static_cast<int16_t>(-1 - seat));
        };
        bots.SetHardInline(true);
        bots.SetHardClock([] { return 0.0; });
        search::HardBudget budget;
        budget.rollouts = 300;
        bots.SetHardBudget(budget);
        h.OpenWith(2);
        bots.SetLevel(level);
        EXPECT_EQ(bots.AddBot(), 2);
    }

    // Deals, then sets the pile and the hands (host, P1, bot) with P1 on turn;
    // P1 lays its first card and the turn passes to the bot.
    void PassToBot(CardIndex pile, const std::vector<std::vector<CardIndex>>& hands) {
        h.Rig(pile, hands, 1);
        h.table.BotTimer().Stop();
        bots.ForgetPlan();
        const CardIndex c = h.table.HandOf(1).At(1);
        ASSERT_TRUE(h.table.PlaySeatCard(1, c, 1));
        ASSERT_TRUE(h.table.EndSeatTurn(1, c));
        ASSERT_EQ(h.table.CurrentSeat(), 2);
    }
};

TEST(BotLevels, EachBotTakesTheLevelCurrentWhenItIsAddedAndTheChartShowsIt) {
    LevelTable t(BotLevel::Hard);
    t.bots.SetLevel(BotLevel::Easy);
    ASSERT_EQ(t.bots.AddBot(), 3);
    t.bots.SetLevel(BotLevel::Normal);
    EXPECT_EQ(t.bots.LevelOf(2), BotLevel::Hard);
    EXPECT_EQ(t.bots.LevelOf(3), BotLevel::Easy);
    const TableView& v = t.h.table.View();
    EXPECT_EQ(v.chart[2].name, "Bot-Man (Hard)");
    EXPECT_EQ(v.chart[3].name, "Zadiv (Easy)");
    EXPECT_EQ(v.chart[1].name, "P1");
    // The name itself, which the clients are sent, stays the bot's name.
    EXPECT_EQ(t.h.table.GetConName(2), "Bot-Man");
    // A person who takes the seat after the bot shows no level.
    ASSERT_TRUE(t.bots.RemoveBot(3));
    t.h.Join(3, "Dan");
    EXPECT_EQ(t.h.table.View().chart[3].name, "Dan");
}

// The pile and the bot's own hand are the same at both tables; only the
// cards the bot cannot see differ.
TEST(BotLevels, HardDecidesTheSameWhateverTheHiddenHandsHold) {
    const std::vector<CardIndex> botHand = {MervOf(Red), Num(4, Red),  Num(9, Red),   PlusOf(Red),
                                            Num(4, Yellow), kColorChanger, StopOf(Green), Two(Red)};
    const std::vector<std::vector<CardIndex>> first = {
        {Num(1, Blue), Num(2, Green), StopOf(Red)}, {Num(6, Red), Num(3, Red), Num(8, Red), Two(Blue)}, botHand};
    const std::vector<std::vector<CardIndex>> second = {
        {kSuperMerv, Two(Yellow), Num(6, Red)}, {Num(6, Red), kPlusThree, Num(5, Red), Num(6, Red)}, botHand};
    LevelTable a(BotLevel::Hard), b(BotLevel::Hard);
    a.PassToBot(Num(6, Blue), first);
    b.PassToBot(Num(6, Blue), second);
    ASSERT_TRUE(a.bots.HasPlan());
    ASSERT_GT(a.bots.LastHard().candidates, 1);
    ASSERT_GT(a.bots.LastHard().rollouts, 0);
    const BotPlan pa(a.bots.Plan().begin(), a.bots.Plan().end());
    const BotPlan pb(b.bots.Plan().begin(), b.bots.Plan().end());
    EXPECT_EQ(pa, pb) << Describe(pa) << " / " << Describe(pb);
}

TEST(BotLevels, AHardPlanFromTheWorkerIsPickedUpAtTheFirstTick) {
    LevelTable t(BotLevel::Hard);
    t.bots.SetHardInline(false);
    t.PassToBot(Num(6, Blue), {{Num(1, Blue), Num(2, Green)},
                               {Num(6, Red), Num(3, Red)},
                               {MervOf(Blue), Num(4, Blue), Num(4, Red), kColorChanger, StopOf(Green)}});
    ASSERT_TRUE(t.bots.HasPlan());
    // The turn waits for the bot timer; the search runs beside it.
    for (int i = 0; i < 2000 && t.bots.HardPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(t.bots.HardPending());
    const int before = t.inbox.Refused();
    for (int i = 0; i < 12 && t.h.table.CurrentSeat() == 2; ++i)
        t.h.clock.Advance(Table::kBotStepMs);
    EXPECT_NE(t.h.table.CurrentSeat(), 2) << "the bot's turn ended";
    EXPECT_EQ(t.inbox.Refused(), before);
    EXPECT_GT(t.bots.LastHard().rollouts, 0) << "the worker's plan was taken";
}

TEST(BotLevels, EveryLevelPlaysWholeRoundsTheTableAccepts) {
    for (const BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        LevelTable t(level, 11);
        t.h.table.MakeSpectator(1); // the bots play each other
        t.bots.SetLevel(level == BotLevel::Hard ? BotLevel::Easy : BotLevel::Hard);
        ASSERT_EQ(t.bots.AddBot(), 3);
        t.h.table.MakeSpectator(0);
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(t.h.table.Deal()) << BotLevelName(level);
            for (int tick = 0; t.h.table.RoundInProgress(); ++tick) {
                ASSERT_LT(tick, 20000) << BotLevelName(level);
                t.h.clock.Advance(Table::kBotStepMs);
            }
        }
        EXPECT_EQ(t.inbox.Refused(), 0) << BotLevelName(level);
        EXPECT_EQ(t.h.table.Seat(2).Score + t.h.table.Seat(3).Score, 3) << BotLevelName(level);
    }
}

} // namespace
} // namespace zolu
