// Plans over a large seeded sample of hands: never a slot twice, never an
// empty slot, always an end, and with fair play always within the rules.

#include "bots/BotMind.h"
#include "bots/BotTurn.h"
#include "bots/PlanCheck.h"
#include "bots/tests/BotFixtures.h"
#include "bots/tests/PlanShape.h"
#include "bots/tests/SituationGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

namespace zolu {
namespace {

using namespace testing_support;

std::string Show(const BotSituation& s) {
    std::ostringstream text;
    text << "pile " << s.gameCard << (s.chainPending ? " chain " : " ") << s.cardsToTake << " hand";
    for (int i = 0; i < 99 && s.hand[i] != 0; ++i)
        text << ' ' << s.hand[i];
    return text.str();
}

int LaidEntries(std::span<const BotMove> plan) {
    return static_cast<int>(
        std::find_if(plan.begin(), plan.end(), [](const BotMove& m) { return EndsTurn(m.index); }) -
        plan.begin());
}

TEST(BotPlans, SoundOverASeededSampleOfHands) {
    std::mt19937 rng(61020);
    BotPlanner asChosen, fair;
    asChosen.SetFairPlay(false);
    int cut = 0;
    for (int i = 0; i < 200000; ++i) {
        const BotSituation s = RandomSituation(rng);
        const auto chosenSpan = asChosen.Plan(s);
        const BotPlan chosen(chosenSpan.begin(), chosenSpan.end());
        ASSERT_EQ(ShapeFault(s, chosen), "") << Show(s) << "\n" << Describe(chosen);

        const auto played = fair.Plan(s);
        ASSERT_EQ(ShapeFault(s, played), "") << Show(s) << "\n" << Describe(played);
        ASSERT_EQ(PlanFault(s, played), "") << Show(s) << "\n" << Describe(played);

        if (PlanFault(s, chosen).empty()) {
            ASSERT_TRUE(std::ranges::equal(played, chosen)) << Show(s);
        } else {
            // Cut, never rearranged: what fair play lays, the choice laid first.
            ++cut;
            const int n = LaidEntries(played);
            ASSERT_LT(n, LaidEntries(chosen)) << Show(s);
            ASSERT_TRUE(std::equal(played.begin(), played.begin() + n, chosen.begin())) << Show(s);
        }
        if (i % 97 == 0) {
            // Planning is a function of the situation alone.
            ASSERT_EQ(PlanBotTurn(s, false), chosen) << Show(s);
        }
    }
    // The sample reaches the turns fair play is there for.
    EXPECT_GT(cut, 1000);
}

// A table that answers out of turn: values that are no card in the hand, any
// pile card, and a colour that need not be the pile card's.
TEST(BotPlans, SoundOnTablesThatAnswerOddly) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> anyValue(-3, 99);
    std::uniform_int_distribution<int> percent(1, 100);
    const std::string_view colors[] = {"Blue", "Green", "Red", "Yellow", "Ulti", "UnAvailiable", "", "blue"};
    BotSituation s;
    SituationView view(s);
    BotMind mind(view);
    for (int i = 0; i < 50000; ++i) {
        s = RandomSituation(rng);
        for (int k = 0; k < 99; ++k)
            if (s.hand[k] != 0 && percent(rng) <= 3) s.hand[k] = static_cast<CardIndex>(anyValue(rng));
        if (percent(rng) <= 20) s.gameCard = static_cast<CardIndex>(anyValue(rng));
        const std::string_view color = colors[percent(rng) % std::size(colors)];
        mind.SetFairPlay(percent(rng) <= 50);

        mind.BotPlay(static_cast<int16_t>(1 + i % 7), color);
        const BotPlan plan(mind.Plan().begin(), mind.Plan().end());

        // The hand as the mind may read it: up to the first slot without a card.
        BotSituation readable = s;
        const auto end = std::find_if(readable.hand.begin(), readable.hand.end(),
                                      [](CardIndex c) { return !IsHandCard(c); });
        std::fill(end, readable.hand.end(), CardIndex(0));
        ASSERT_EQ(ShapeFault(readable, plan), "") << Show(s) << " colour '" << color << "'\n"
                                                  << Describe(plan);
        ASSERT_TRUE(mind.FirstCall());
    }
}

} // namespace
} // namespace zolu
