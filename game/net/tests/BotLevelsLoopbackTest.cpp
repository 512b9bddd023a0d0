// Bots of every level at a table played over real loopback connections: the
// host takes their plays through the same handler as any bot's, and every
// table agrees with the host's after every action.
#include "game/net/tests/LoopbackWorld.h"

namespace zolu::loopback {
namespace {

struct LevelsCase {
    const char* what;
    bool hardInline; // else on the worker thread, as in the program
};

class BotLevelsAtATable : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(BotLevelsAtATable, HardAndEasyBotsPlayRoundsWithAPerson) {
    GameSettings s;
    s.StartCards = 6;
    World w(s);
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    BotPlayers& bots = w.host->net->Bots();
    if (GetParam().hardInline) {
        bots.SetHardInline(true);
        bots.SetHardClock([] { return 0.0; });
        search::HardBudget budget;
        budget.rollouts = 300;
        bots.SetHardBudget(budget);
    }
    bots.SetLevel(BotLevel::Hard);
    ASSERT_EQ(bots.AddBot(), 2);
    bots.SetLevel(BotLevel::Easy);
    ASSERT_EQ(bots.AddBot(), 3);
    ASSERT_TRUE(WaitFor([&] { return ann.table().GetConName(3) == "Zadiv"; }));
    // Clients see the bots' names only, never their levels.
    EXPECT_EQ(ann.table().View().chart[2].name, "Bot-Man");
    EXPECT_EQ(w.host->table().View().chart[2].name, "Bot-Man (Hard)");

    int hardTurns = 0;
    uint32_t seen = 0;
    ASSERT_TRUE(w.PlayRounds(3, [&] {
        const Table& h = w.host->table();
        if (h.CurrentSeat() == 2 && h.TurnSerial() != seen) {
            seen = h.TurnSerial();
            ++hardTurns;
            // The worker's plan, when it runs there, is ready by the first tick.
            WaitFor([&] { return !bots.HardPending(); }, 3000);
        }
    }));
    EXPECT_GT(hardTurns, 0);
    EXPECT_GT(bots.LastHard().candidates, 0);
    // Nobody was reported for a play the rules refuse.
    EXPECT_TRUE(w.host->observer.chat.empty()) << w.host->observer.chat.front();
    int won = 0;
    for (int seat = 0; seat < 4; ++seat)
        won += w.host->table().Seat(seat).Score;
    EXPECT_EQ(won, 3);
}

INSTANTIATE_TEST_SUITE_P(Modes, BotLevelsAtATable,
                         ::testing::Values(LevelsCase{"inline", true}, LevelsCase{"worker", false}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace zolu::loopback
