// The levels beside Normal: their plans keep to the rules on every kind of
// hand, Hard's search always weighs the Normal plan, and Hard's time cap.

#include "bots/BotTurn.h"
#include "bots/HardMind.h"
#include "bots/LevelPlans.h"
#include "bots/PlanCheck.h"
#include "bots/tests/BotFixtures.h"
#include "bots/tests/SituationGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zolu::search {
namespace {

using namespace testing_support;

// A view of a four-seat table in which the others hold `others` cards each.
SeatView FourSeats(const BotSituation& own, int others = 5) {
    SeatView v;
    v.seat = 1;
    v.own = own;
    v.playing = 0b1111;
    for (int s = 0; s < 4; ++s)
        v.counts[s] = static_cast<int16_t>(others);
    v.cardsToGet.fill(8);
    return v;
}

MsClock StandingClock() {
    return [] { return 0.0; };
}

TEST(LevelPlans, EveryLevelKeepsToTheRulesOverASeededSampleOfHands) {
    std::mt19937 rng(99);
    FastRandom luck(7);
    HardBudget small;
    small.rollouts = 60;
    for (int i = 0; i < 1500; ++i) {
        const BotSituation s = RandomSituation(rng);
        if (!IsHandCard(s.hand[0])) continue; // an empty hand has no turn to play
        const BotPlan normal = PlanBotTurn(s);
        const struct {
            const char* level;
            BotPlan plan;
        } plans[] = {
            {"easy", EasyPlan(s, luck)},
            {"random", RandomPlan(s, luck)},
            {"hard", i % 5 == 0 ? DecideHard(FourSeats(s), normal, i, small, StandingClock()).plan : normal},
        };
        for (const auto& p : plans)
            ASSERT_EQ(PlanFault(s, p.plan), "") << p.level << " plan " << i;
    }
}

TEST(LevelPlans, EasyLaysWhatFitsBeforeItDraws) {
    // Only the red Five fits the red Seven; Easy never draws with it in hand.
    const BotSituation s = Hand({Num(5, Blue), Num(5, Red), Num(3, Green)}, Num(7, Red));
    FastRandom luck(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(EasyPlan(s, luck), (BotPlan{{2, Num(5, Red)}, {90, 90}}));
}

TEST(LevelPlans, TheCandidatesHoldEveryWayToPlayTheTurn) {
    // A blue Merv opens a run that can end at once, take the blue Seven and
    // close on the green one; or the Seven goes alone; or the bot draws.
    const BotSituation s = Hand({MervOf(Blue), Num(7, Blue), Num(7, Green)}, Num(3, Blue));
    const auto all = TurnCandidates(TurnOnly(s), 64);
    const auto has = [&](const Steps& steps) { return std::find(all.begin(), all.end(), steps) != all.end(); };
    EXPECT_TRUE(has({{Act::Draw, 0}}));
    EXPECT_TRUE(has({{Act::Lay, MervOf(Blue)}, {Act::End, 0}}));
    EXPECT_TRUE(has({{Act::Lay, MervOf(Blue)}, {Act::Lay, Num(7, Blue)}, {Act::Lay, Num(7, Green)}}));
    EXPECT_TRUE(has({{Act::Lay, Num(7, Blue)}}));
    // The Normal plan of this hand is among them.
    EXPECT_TRUE(has(StepsOf(s, PlanBotTurn(s))));
    for (const Steps& steps : all)
        EXPECT_EQ(PlanFault(s, PlanOf(s, steps)), "");
}

struct CapCase {
    const char* what;
    double msPerLook; // how far the injected clock moves each time it is read
    HardBudget budget;
    bool fallsBack;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.what;
}

class HardCap : public testing::TestWithParam<CapCase> {};

TEST_P(HardCap, ABudgetThatRunsOutStillPlaysALegalPlan) {
    const CapCase& c = GetParam();
    // A hand with many ways to play it, so the search has something to weigh.
    const BotSituation s = Hand({MervOf(Red), Num(4, Red), Num(9, Red), PlusOf(Red), Num(4, Yellow),
                                 kColorChanger, StopOf(Green), Two(Red)},
                                Num(6, Red));
    const BotPlan normal = PlanBotTurn(s);
    double now = 0;
    const MsClock clock = [&] { return now += c.msPerLook; };
    const HardOutcome out = DecideHard(FourSeats(s), normal, 5, c.budget, clock);
    EXPECT_EQ(out.fellBack, c.fallsBack);
    if (c.fallsBack) EXPECT_EQ(out.plan, normal);
    EXPECT_EQ(PlanFault(s, out.plan), "");
    EXPECT_GT(out.candidates, 1);
    // The same seed and the same view give the same decision.
    now = 0;
    EXPECT_EQ(DecideHard(FourSeats(s), normal, 5, c.budget, clock).plan, out.plan);
}

const CapCase kCaps[] = {
    {"a standing clock: the rollouts bound the work", 0, {400, 100, 250}, false},
    {"a slow machine: stops at the soft limit, under the cap", 30, {100000, 100, 250}, false},
    {"a clock past the cap at once: the Normal plan", 300, {100000, 100, 250}, true},
    {"past the cap after some rollouts: the Normal plan", 40, {100000, 240, 250}, true},
};

INSTANTIATE_TEST_SUITE_P(Budgets, HardCap, testing::ValuesIn(kCaps));

} // namespace
} // namespace zolu::search
