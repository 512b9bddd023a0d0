// The compact game a bot imagines rounds in must be the host's table in
// miniature: the same seeded rounds, played step by step through both, agree
// after every step on whose turn it is, the pile, the chain, the direction,
// every hand and who has finished.

#include "bots/CompactGame.h"
#include "game/BotPlayers.h"
#include "game/CardGenerator.h"
#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/Table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace zolu::search {
namespace {

class QuietLink final : public TableLink {
  public:
    void SendData(const std::string&, int16_t) override {}
    void SendToEverybody(const std::string&, int16_t) override {}
    bool AmIHosting() const override { return true; }
    bool GetConnected(int16_t seat) const override { return seat == 0; }
};

struct AgreementCase {
    const char* what;
    int seats; // played in seats 1..seats while the host watches
    GameShape shape;
    uint64_t seed;
    int rounds;
    int drawPercent; // how often a seat draws when it could do something else
};

// After this many steps of a round every seat lays when it can, so that even
// hands grown to the 99-card cap are emptied in the end.
constexpr int kGreedySteps = 1500;

void PrintTo(const AgreementCase& c, std::ostream* os) {
    *os << c.what;
}

class Agreement : public testing::TestWithParam<AgreementCase> {};

std::string Where(int round, int step) {
    return "round " + std::to_string(round) + " step " + std::to_string(step);
}

void ExpectSame(const Table& table, const CompactGame& game, const std::string& where) {
    ASSERT_EQ(table.RoundInProgress(), !game.Over()) << where;
    for (int s = 0; s < kSeats; ++s) {
        // Once the round is over the table seats everybody for the next deal.
        if (!game.Over()) {
            ASSERT_EQ(table.Seat(s).Playing, game.Playing(s)) << where << " seat " << s;
            ASSERT_EQ(table.Seat(s).CardsToGet, game.CardsToGet(s)) << where << " seat " << s;
        }
        std::array<int, kHandKinds> tally{};
        const Hand& hand = table.HandOf(s);
        for (int slot = 1; slot <= hand.HighestOccupied(); ++slot)
            if (const CardIndex c = hand.At(slot); c > 0) ++tally[c];
        for (CardIndex k = 1; k < kHandKinds; ++k)
            ASSERT_EQ(tally[k], game.Count(s, k)) << where << " seat " << s << " kind " << k;
    }
    if (game.Over()) {
        ASSERT_EQ(table.NextStarter(), game.NextStarter()) << where;
        return;
    }
    ASSERT_EQ(table.CurrentSeat(), game.Current()) << where;
    ASSERT_EQ(table.GetGameCard(), game.Pile()) << where;
    ASSERT_EQ(table.GetCTT(), game.CardsToTake()) << where;
    ASSERT_EQ(table.GetCardMode(), game.Chain()) << where;
    ASSERT_EQ(table.Direction(), game.Direction()) << where;
    const rules::Turn& turn = table.CurrentTurn();
    ASSERT_EQ(turn.LaidAny(), game.LaidAny()) << where;
    ASSERT_EQ(turn.OwesColor(), game.OwesColor()) << where;
    ASSERT_EQ(turn.OwesCard(), game.OwesCard()) << where;
    ASSERT_EQ(turn.RefuseEnd() == rules::Refusal::None && turn.LaidAny(), game.MayEnd()) << where;
}

int SlotHolding(const Hand& hand, CardIndex kind) {
    for (int slot = 1; slot <= hand.HighestOccupied(); ++slot)
        if (hand.At(slot) == kind) return slot;
    return 0;
}

TEST_P(Agreement, EveryStepOfSeededRoundsMatchesTheTable) {
    const AgreementCase& c = GetParam();
    GameSettings settings;
    settings.MaxPlayers = 8;
    settings.StartCards = c.shape.startCards;
    settings.WinMode = c.shape.winMode;
    settings.GameMode = c.shape.gameMode;
    QuietLink link;
    ManualTimers clock;
    SeededRandom tableLuck(c.seed);
    Table table(settings, link, clock, tableLuck);
    TableOptions options;
    options.DisablePlusThree = c.shape.disablePlusThree;
    options.DisableCardsChanger = c.shape.disableCardsChanger;
    table.SetOptions(options);
    table.StartGame();
    DirectHostInbox inbox(table);
    uint8_t playing = 0;
    for (int16_t s = 1; s <= c.seats; ++s) {
        table.SetBot(s, true);
        inbox.ProcessServerData(s, "[USERNAME]", "bot" + std::to_string(s));
        playing = static_cast<uint8_t>(playing | (1u << s));
    }
    table.MakeSpectator(0);

    // The same luck, drawn in the same order, as the table draws it.
    SeededRandom gameLuck(c.seed);
    const DrawOptions drawOptions{c.shape.disablePlusThree, c.shape.disableCardsChanger};
    const auto draw = [&] { return DrawCard(gameLuck, drawOptions); };
    const auto anySeat = [&] { return gameLuck.Uniform(0, kSeats - 1); };
    FastRandom choices(c.seed * 7 + 1);
    CompactGame game(c.shape);
    int starter = -1;
    int64_t steps = 0;
    for (int round = 0; round < c.rounds; ++round) {
        ASSERT_TRUE(table.Deal());
        game.Deal(playing, starter, draw, anySeat);
        ExpectSame(table, game, Where(round, 0));
        for (int step = 1; !game.Over(); ++step, ++steps) {
            ASSERT_LT(step, 200000) << "a round that never ends";
            Action all[64];
            const int n = game.Actions(all);
            ASSERT_GT(n, 0);
            // The draw is always last; any other step is taken at random.
            Action a = all[n - 1];
            const int drawPercent = step < kGreedySteps ? c.drawPercent : 0;
            if (n > 1 && static_cast<int>(choices.Below(100)) >= drawPercent)
                a = all[choices.Below(static_cast<uint32_t>(n - 1))];
            ASSERT_TRUE(game.Allows(a));

            const int16_t seat = table.CurrentSeat();
            const CardIndex pile = table.GetGameCard();
            game.Apply(a, draw);
            const bool turnEnded = game.Over() || !game.LaidAny();
            switch (a.act) {
            case Act::Lay: {
                const int slot = SlotHolding(table.HandOf(seat), a.card);
                ASSERT_GT(slot, 0) << Where(round, step);
                const CardIndex laid = Laid(a.card, pile);
                ASSERT_TRUE(table.PlaySeatCard(seat, laid, slot)) << Where(round, step);
                if (turnEnded) {
                    ASSERT_TRUE(table.EndSeatTurn(seat, laid)) << Where(round, step);
                }
                break;
            }
            case Act::Color:
                ASSERT_TRUE(table.PlaySeatCard(seat, a.card, 0));
                ASSERT_TRUE(table.EndSeatTurn(seat, a.card));
                break;
            case Act::Draw:
                ASSERT_TRUE(table.DrawForSeat(seat));
                break;
            case Act::End:
                ASSERT_TRUE(table.EndSeatTurn(seat, pile));
                break;
            }
            ExpectSame(table, game, Where(round, step));
        }
        starter = game.NextStarter();
    }
    EXPECT_GT(steps, c.rounds * 10);
}

const AgreementCase kCases[] = {
    {"seven seats, one winner", 7, {}, 11, 60, 10},
    {"two seats: Stop and reverse come back to the layer", 2, {}, 12, 80, 10},
    {"one loser: finished seats leave, play goes on", 5, {8, 1, 0}, 13, 40, 10},
    {"refilled hands in special mode", 4, {6, 0, 1}, 14, 25, 10},
    {"special mode with one loser", 3, {6, 1, 1}, 15, 10, 5},
    {"no PlusThree, no CardsChanger, twelve cards", 6, {12, 0, 0, true, true}, 16, 40, 10},
    // Drawing often builds long chains and hands that hit the 99-card cap.
    {"greedy drawers: full hands", 3, {12, 0, 0}, 17, 3, 80},
};

INSTANTIATE_TEST_SUITE_P(Seeded, Agreement, testing::ValuesIn(kCases));

// Imagined draws come from a lookup instead of the generator's rejections;
// both must give every kind the same chance, with either option set.
TEST(CardOddsTest, MatchTheTablesGenerator) {
    for (const DrawOptions options : {DrawOptions{}, DrawOptions{true, true}}) {
        const CardOdds odds(options.disablePlusThree, options.disableCardsChanger);
        SeededRandom luck(5);
        constexpr int kDraws = 400000;
        std::array<int, kHandKinds> seen{};
        for (int i = 0; i < kDraws; ++i)
            ++seen[DrawCard(luck, options)];
        for (CardIndex k = 1; k < kHandKinds; ++k) {
            const double p = odds.Chance(k);
            const double sigma = std::sqrt(kDraws * p * (1 - p));
            EXPECT_NEAR(seen[k], kDraws * p, 5 * sigma + 1) << "kind " << k;
        }
    }
}

} // namespace
} // namespace zolu::search
