// Bots at the host's table: seating, whole rounds at the pace of BotTimer,
// what stops a bot's turn, taunts, and plans that lack their end.

#include "game/BotPlayers.h"

#include "bots/tests/BotFixtures.h"
#include "game/tests/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace zolu {
namespace {

using namespace testing_support;
using proto::Tag;

// A host table with the bots attached; the bots go before the table.
struct BotTable {
    // Members are initialised in declaration order, and bots is built from references to h.table,
    // h.link, inbox and tauntLuck, so it has to stay below all four.
    Harness h;
    DirectHostInbox inbox{h.table};
    SeededRandom tauntLuck{77};
    BotPlayers bots{h.table, h.link, inbox, tauntLuck};

    // The seed goes to the Harness; every test that takes the default starts from seed 3.
    explicit BotTable(uint64_t seed = 3) : h(seed) {}

    // Seat 1 holds the human P1 and seat 2 a bot; the round is rigged so that
    // P1 is on turn, with the bot's turn not yet begun.
    void RigBeforeBot(CardIndex pile, const std::vector<std::vector<CardIndex>>& hands) {
        // The third argument puts seat 1 (P1) on turn, so the bot has no turn yet.
        h.Rig(pile, hands, 1);
        // Stopping the timer keeps any tick from acting before the test chooses to pass the turn.
        h.table.BotTimer().Stop();
        // Drops whatever plan existed before the rig, so HasPlan after PassToBot reflects a plan
        // made for these hands only.
        bots.ForgetPlan();
    }
    // P1 lays the first card of its hand and ends its turn; the bot is next.
    void PassToBot() {
        // At(1) is the hand's first card, so hand slots count from 1.
        const CardIndex c = h.table.HandOf(1).At(1);
        // A failed ASSERT here leaves only this helper; the calling test goes on unless it checks
        // for the failure.
        ASSERT_TRUE(h.table.PlaySeatCard(1, c, 1));
        ASSERT_TRUE(h.table.EndSeatTurn(1, c));
        // P1 is seat 1 and the bot seat 2, so a correct pass lands on seat 2 with the host in seat
        // 0 after it.
        ASSERT_EQ(h.table.CurrentSeat(), 2);
    }
    // Widening to int64_t before the multiply keeps large tick counts from overflowing int; each
    // tick moves the fake clock one bot step.
    void Step(int ticks = 1) { h.clock.Advance(int64_t{Table::kBotStepMs} * ticks); }
    int CardsLaidBy(const std::string& name) const {
        // Counts history entries ending in "@name", so only cards credited to exactly that name
        // add to the count.
        return static_cast<int>(std::count_if(h.observer.history.begin(), h.observer.history.end(),
                                              [&](const std::string& e) { return e.ends_with("@" + name); }));
    }
};

// ---- seating ----------------------------------------------------------------------------

struct SeatingCase {
    const char* label;
    int16_t maxPlayers;
    // Seat 0 is the host's, which is why the clients start at seat 1.
    std::vector<std::string> clients; // seats 1, 2, ... before the bots
    // -1 is what AddBot gives when no seat is free.
    std::vector<int16_t> addResults;  // what each press of AddBotCMD gives
    // Only presses that returned a seat contribute a name.
    std::vector<std::string> botNames;
};

class BotSeating : public ::testing::TestWithParam<SeatingCase> {};

TEST_P(BotSeating, TakesTheLowestFreeSeatUnderItsSeatName) {
    const SeatingCase& c = GetParam();
    BotTable t;
    t.h.settings.MaxPlayers = c.maxPlayers;
    // Clients can join only after StartGame, and the bots then fill whatever seats they left.
    t.h.table.StartGame();
    for (std::size_t i = 0; i < c.clients.size(); ++i)
        t.h.Join(static_cast<int>(i + 1), c.clients[i]);

    std::vector<int16_t> got;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.addResults.size(); ++i) {
        got.push_back(t.bots.AddBot());
        // The name is read from the seat the bot took, and bot names are tied to seats: seat 3
        // gives "Zadiv" in two of the cases.
        if (got.back() > 0) names.push_back(t.h.table.GetConName(got.back()));
    }
    EXPECT_EQ(got, c.addResults);
    EXPECT_EQ(names, c.botNames);
    for (int16_t s : got) {
        // A refused press has no seat to check.
        if (s < 0) continue;
        EXPECT_TRUE(t.h.table.GetBot(s));
        EXPECT_TRUE(t.h.table.Seat(s).Playing);
    }
}

// In HumanHoldsTheBotName a human already holds seat 3's bot name, so the bot in seat 3 gets
// "Zadiv[1]"; with eight seats and only the host, seven bots fit before -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotSeating,
    ::testing::Values(SeatingCase{"FourSeatsTwoClients", 4, {"Ann", "Dan"}, {3, -1}, {"Zadiv"}},
                      // Admitted like a client, seat 6's name loses its space: a names list
                      // is separated by spaces.
                      SeatingCase{
                          "EmptyTableFillsUp",
                          8,
                          {},
                          {1, 2, 3, 4, 5, 6, 7, -1},
                          {"Vizeri", "Bot-Man", "Zadiv", "Vir-Aro", "RA-VoruV", "ZiduRaduv", "Dorovavo"}},
                      SeatingCase{"HumanHoldsTheBotName", 8, {"Zadiv", "Dan"}, {3}, {"Zadiv[1]"}},
                      SeatingCase{"TwoSeatTable", 2, {}, {1, -1}, {"Vizeri"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BotSeating, ClicksWhenSeatedAndRefreshesAPublishedGameEitherWay) {
    struct Case {
        const char* what;
        int16_t maxPlayers;
        bool published;
        int16_t seat;
        bool click;
        // updates is the count of online refreshes the one AddBot call is expected to cause.
        int updates;
    } cases[] = {
        {"seated, published", 8, true, 1, true, 1},
        {"no seat, published", 2, true, -1, false, 1},
        {"seated, not published", 8, false, 1, true, 0},
        {"no seat, not published", 2, false, -1, false, 0},
    };
    for (const Case& c : cases) {
        BotTable t;
        t.h.settings.MaxPlayers = c.maxPlayers;
        // The options are copied and written back whole, so only PublishOnline changes.
        TableOptions options = t.h.table.Options();
        options.PublishOnline = c.published;
        t.h.table.SetOptions(options);
        t.h.table.StartGame();
        // With a maximum of 2, the host and Ann leave no seat, so AddBot must give -1.
        if (c.seat < 0) t.h.Join(1, "Ann"); // the host and Ann fill a table of two
        // The counters are cleared so that only the effects of AddBot are counted, not those of
        // StartGame or Join.
        t.h.observer.sounds.clear();
        t.h.observer.onlineUpdates = 0;
        EXPECT_EQ(t.bots.AddBot(), c.seat) << c.what;
        EXPECT_EQ(t.h.observer.Heard("Click"), c.click) << c.what;
        EXPECT_EQ(t.h.observer.onlineUpdates, c.updates) << c.what;
    }
}

TEST(BotSeatingInRound, WaitsForTheNextDealAndLeavesLikeAPlayer) {
    BotTable t;
    // OpenWith(1) seats only the host, leaving seat 1 for the first bot.
    t.h.OpenWith(1);
    ASSERT_EQ(t.bots.AddBot(), 1);
    ASSERT_TRUE(t.h.table.Deal());
    // A bot added mid-round takes the seat but waits: no cards, and a yellow back in the chart.
    ASSERT_EQ(t.bots.AddBot(), 2);
    EXPECT_EQ(StateOf(t.h.table.Seat(2)), SeatState::Waiting);
    EXPECT_EQ(t.h.table.View().chart[2].look.back, seat_colors::Yellow);
    EXPECT_EQ(t.h.table.HandOf(2).Occupied(), 0);

    // The first bot leaves: the host alone finishes the round.
    t.h.link.connected[3] = true; // a watcher who hears the departure
    t.h.table.SetConName("Eve", 3);
    // RemoveBot refuses a seat whose occupant is not a bot.
    EXPECT_FALSE(t.bots.RemoveBot(3)) << "a human is no bot";
    ASSERT_TRUE(t.bots.RemoveBot(1));
    // The bot in seat 2 is only waiting, so removing seat 1 leaves the host alone and the round
    // ends.
    EXPECT_FALSE(t.h.table.RoundInProgress());
    EXPECT_TRUE(t.h.table.GetConName(1).empty());
    const auto gone = t.h.link.To(3, Tag::UserDisc);
    ASSERT_EQ(gone.size(), 1u);
    // The departure notice is flagged as a bot's and carries the bot's name.
    EXPECT_TRUE(gone[0].bot);
    EXPECT_EQ(gone[0].text, "Vizeri");

    // The waiting bot is dealt in now.
    ASSERT_TRUE(t.h.table.Deal());
    EXPECT_EQ(t.h.table.HandOf(2).Occupied(), t.h.settings.StartCards);
    ASSERT_TRUE(t.bots.RemoveBot(2));
    // With both bots gone only the host remains, and Deal refuses a single player.
    EXPECT_FALSE(t.h.table.Deal()) << "the host alone cannot be dealt a round";
}

// ---- whole rounds -------------------------------------------------------------------------

struct RoundCase {
    int16_t winMode;
    int16_t gameMode;
    int bots;
    // The seed goes to the Harness, giving each case a different deal.
    uint64_t seed;
};

class BotRound : public ::testing::TestWithParam<RoundCase> {};

// The host and a client watch while the bots play a round to its end, one plan
// entry per tick and without any human action.
TEST_P(BotRound, BotsPlayARoundToItsEndOneEntryPerTick) {
    const RoundCase& c = GetParam();
    BotTable t(c.seed);
    t.h.settings.WinMode = c.winMode;
    t.h.settings.GameMode = c.gameMode;
    t.h.OpenWith(2);
    t.h.table.MakeSpectator(0);
    // Host and P1 both watch, so every turn is a bot's; the bots take seats 2 and up.
    t.h.table.MakeSpectator(1);
    for (int i = 0; i < c.bots; ++i)
        ASSERT_GT(t.bots.AddBot(), 1);
    ASSERT_TRUE(t.h.table.Deal());
    // Dealing with bots seated starts the timer that paces their plays.
    ASSERT_TRUE(t.h.table.BotTimer().IsActive());

    int ticks = 0;
    std::size_t seen = 0;
    // The tick cap stops a stuck round from looping forever; the assertion after the loop reports
    // it.
    while (t.h.table.RoundInProgress() && ticks < 200000) {
        t.Step();
        ++ticks;
        int laid = 0;
        // seen carries over between ticks, so each message is examined once; only those sent to
        // the watching client in seat 1 count.
        for (; seen < t.h.link.sent.size(); ++seen) {
            const auto& d = t.h.link.sent[seen];
            if (d.seat != 1) continue;
            auto p = proto::Parse(proto::Direction::ToClient, d.text);
            if (p.message.tag == Tag::GotCard) ++laid;
            if (p.message.tag == Tag::YourTurn) {
                EXPECT_TRUE(t.h.table.GetBot(p.message.number)) << "turn for seat " << p.message.number;
            }
        }
        // More than one GotCard in one tick would mean a bot played past its single plan entry.
        ASSERT_LE(laid, 1) << "more than one card in one tick";
    }
    ASSERT_FALSE(t.h.table.RoundInProgress()) << "round still running after " << ticks << " ticks";
    EXPECT_FALSE(t.h.table.BotTimer().IsActive());
    EXPECT_FALSE(t.bots.HasPlan());
    EXPECT_EQ(t.inbox.Refused(), 0);

    int scores = 0, laidByBots = 0;
    // The bots sit in seats 2 through 1 + bots.
    for (int s = 2; s < 2 + c.bots; ++s) {
        scores += t.h.table.Seat(s).Score;
        laidByBots += t.CardsLaidBy(t.h.table.GetConName(s));
    }
    // With winMode 0 exactly one point is given; otherwise the bots share one point fewer than
    // their number, for example 2 among three bots.
    EXPECT_EQ(scores, c.winMode == 0 ? 1 : c.bots - 1);
    EXPECT_EQ(t.h.link.Count(Tag::GameOver), 1);
    EXPECT_GT(laidByBots, 0);
}

// Each case is winMode, gameMode, number of bots, seed; the last one seats six bots.
INSTANTIATE_TEST_SUITE_P(Modes, BotRound,
                         ::testing::Values(RoundCase{0, 0, 2, 1}, RoundCase{1, 0, 3, 2},
                                           RoundCase{0, 1, 2, 3}, RoundCase{1, 1, 3, 4},
                                           RoundCase{0, 0, 6, 5}));

// ---- what stops a bot's turn --------------------------------------------------------------

enum class Stopper { Nothing, RoundEnds, BotRemoved, HostLeaves, BotWatches };

struct StopCase {
    const char* label;
    Stopper stopper;
    // Only the Nothing case expects the plan to keep playing.
    bool playsOn; // the plan goes on after the event
};

class BotTurnStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(BotTurnStops, WhatIsLeftOfThePlanIsNeverPlayed) {
    const StopCase& c = GetParam();
    BotTable t;
    t.h.OpenWith(2);
    ASSERT_EQ(t.bots.AddBot(), 2);
    // A blue run of four cards: the plan has several entries after the first.
    t.RigBeforeBot(Num(3, Blue), {{Num(7, Red), Num(8, Green)},
                                  {Num(4, Blue), Num(9, Red)},
                                  {MervOf(Blue), Num(5, Blue), Num(6, Blue), PlusOf(Blue), Num(9, Blue)}});
    t.PassToBot();
    ASSERT_TRUE(t.bots.HasPlan());
    ASSERT_GE(t.bots.Plan().size(), 3u);
    t.Step();
    // One tick plays exactly one entry, so the event below arrives with the plan part-way through.
    ASSERT_EQ(t.CardsLaidBy("Bot-Man"), 1);

    switch (c.stopper) {
    case Stopper::Nothing:
        break;
    // Once the host watches and P1 is removed, the bot is the only player left, which ends the
    // round.
    case Stopper::RoundEnds: // everybody else stops playing: the bot is the last one in
        t.h.table.MakeSpectator(0);
        t.h.table.RemovePlayer(1);
        ASSERT_FALSE(t.h.table.RoundInProgress());
        break;
    case Stopper::BotRemoved:
        ASSERT_TRUE(t.bots.RemoveBot(2));
        ASSERT_TRUE(t.h.table.RoundInProgress());
        break;
    case Stopper::HostLeaves: // what the lobby does when the host returns to it
        // ResetSpecs comes before ResetPlaying, the order used when the host returns to the lobby.
        t.h.table.ResetSpecs();
        t.h.table.ResetPlaying();
        break;
    case Stopper::BotWatches:
        t.h.table.MakeSpectator(2);
        break;
    }
    // The hand is saved after the event, so the check below covers only the ticks that follow it.
    const auto handBefore = t.h.table.HandOf(2).Cards();
    // Plan and timer have to stop together; a running timer with no plan, or a plan with no timer,
    // fails here.
    EXPECT_EQ(t.bots.HasPlan(), c.playsOn);
    EXPECT_EQ(t.h.table.BotTimer().IsActive(), c.playsOn);

    // Ten ticks give a stopped plan every chance to play on if it were still alive.
    t.Step(10);
    if (c.playsOn) {
        EXPECT_GT(t.CardsLaidBy("Bot-Man"), 1);
        return;
    }
    EXPECT_EQ(t.CardsLaidBy("Bot-Man"), 1);
    EXPECT_EQ(t.h.table.HandOf(2).Cards(), handBefore);
    EXPECT_FALSE(t.h.table.BotTimer().IsActive());
    EXPECT_EQ(t.inbox.Refused(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotTurnStops,
                         ::testing::Values(StopCase{"NothingHappens", Stopper::Nothing, true},
                                           StopCase{"RoundEnds", Stopper::RoundEnds, false},
                                           StopCase{"BotRemoved", Stopper::BotRemoved, false},
                                           StopCase{"HostLeaves", Stopper::HostLeaves, false},
                                           StopCase{"BotStartsWatching", Stopper::BotWatches, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A tick that finds the turn with somebody else (a plan left behind by a rigged
// or reset table) plays nothing.
TEST(BotTurnStops, ATickOutsideTheBotsTurnPlaysNothing) {
    BotTable t;
    t.h.OpenWith(2);
    ASSERT_EQ(t.bots.AddBot(), 2);
    t.RigBeforeBot(Num(3, Blue), {{Num(7, Red)}, {Num(4, Blue)}, {Num(5, Blue), Num(6, Blue)}});
    // BotPlay builds a plan for seat 2 even though P1 has the turn, and the timer is then started
    // by hand.
    t.bots.BotPlay(2, "Blue"); // planned, but the turn is P1's
    t.h.table.BotTimer().Start();
    t.Step(3);
    EXPECT_EQ(t.CardsLaidBy("Bot-Man"), 0);
    EXPECT_FALSE(t.bots.HasPlan());
    // Finding the turn with another seat drops the plan and stops the timer rather than waiting.
    EXPECT_FALSE(t.h.table.BotTimer().IsActive());
}

// ---- taunts ---------------------------------------------------------------------------------

struct TauntCase {
    const char* label;
    bool taunts;
    // botWins picks the rigging: either the bot plays its only card, or the host plays its only
    // card.
    bool botWins;
};

class BotTaunts : public ::testing::TestWithParam<TauntCase> {};

TEST_P(BotTaunts, BotsSpeakOnlyWithTauntsOn) {
    const TauntCase& c = GetParam();
    BotTable t;
    t.h.OpenWith(2);
    ASSERT_EQ(t.bots.AddBot(), 2);
    TableOptions o;
    o.EnableTaunts = c.taunts;
    // A default-built TableOptions is applied, with only EnableTaunts set.
    t.h.table.SetOptions(o);
    if (c.botWins) {
        t.RigBeforeBot(Num(3, Blue),
                       {{Num(7, Red), Num(8, Red)}, {Num(4, Blue), Num(9, Red)}, {Num(5, Blue)}});
        t.PassToBot();
        t.Step(3);
    } else {
        // Here seat 0, the host, is on turn with a lone Num(7, Blue) on the blue pile, and laying
        // it wins the round.
        t.h.Rig(Num(3, Blue), {{Num(7, Blue)}, {Num(4, Red), Num(9, Red)}, {Num(5, Red), Num(1, Red)}}, 0);
        t.h.table.PlayCardFromHand(1);
    }
    ASSERT_FALSE(t.h.table.RoundInProgress());
    EXPECT_EQ(t.h.table.Seat(c.botWins ? 2 : 0).Score, 1);

    // A bot win should draw its line from the winning taunts and a host win from the losing ones.
    const auto& pool = c.botWins ? kWinningTaunts : kLosingTaunts;
    const auto mail = t.h.link.To(1, Tag::UGotMail);
    if (!c.taunts) {
        EXPECT_TRUE(t.h.observer.chat.empty());
        EXPECT_TRUE(mail.empty());
        return;
    }
    ASSERT_EQ(t.h.observer.chat.size(), 1u);
    const std::string& line = t.h.observer.chat[0];
    ASSERT_TRUE(line.starts_with("Bot-Man: ")) << line;
    // "Bot-Man: " is nine characters, so substr(9) is the bare taunt, which must be in the pool.
    EXPECT_NE(std::find(pool.begin(), pool.end(), line.substr(9)), pool.end()) << line;
    ASSERT_EQ(mail.size(), 1u);
    // The client in seat 1 receives the same line as mail, exactly once.
    EXPECT_EQ(mail[0].text, line);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotTaunts,
                         ::testing::Values(TauntCase{"BotWinsTauntsOn", true, true},
                                           TauntCase{"HumanWinsTauntsOn", true, false},
                                           TauntCase{"BotWinsTauntsOff", false, true},
                                           TauntCase{"HumanWinsTauntsOff", false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// The losing taunt comes from one of the seated bots, picked at random.
TEST(BotTauntsPick, LosingTauntComesFromEverySeatedBotInTurn) {
    // The array is indexed by seat; only seats 1 to 3 are filled in.
    std::array<int, 8> spoke{};
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        BotTable t(seed);
        // With only the host seated, the three bots take seats 1, 2 and 3.
        t.h.OpenWith(1);
        TableOptions o;
        o.EnableTaunts = true;
        t.h.table.SetOptions(o);
        for (int i = 0; i < 3; ++i)
            ASSERT_GT(t.bots.AddBot(), 0);
        // The taunt generator is reseeded for each run after seating, so the 40 runs pick speakers
        // from 40 different seeds.
        t.tauntLuck = SeededRandom(seed * 7919);
        // LosingTaunt is called directly, with no round played.
        t.bots.LosingTaunt();
        ASSERT_EQ(t.h.observer.chat.size(), 1u);
        for (int s = 1; s <= 3; ++s)
            spoke[s] += t.h.observer.chat[0].starts_with(t.h.table.GetConName(s) + ": ");
    }
    // Every run has exactly one speaker, so the counts add up to the number of seeds.
    EXPECT_EQ(spoke[1] + spoke[2] + spoke[3], 40);
    for (int s = 1; s <= 3; ++s)
        EXPECT_GT(spoke[s], 0) << "seat " << s << " never spoke";
}

// ---- plans without an end -------------------------------------------------------------------

struct EndlessCase {
    const char* label;
    bool chain;     // P1 hands the bot a plus-two count
    bool dropAll;   // else only the end entry goes
    // The expected counts are 0 when only the end entry is cut, 1 when the plan is emptied, and 2
    // when it is emptied after P1's Two(Blue).
    int handChange; // the bot's hand afterwards minus before
};

class EndlessPlan : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessPlan, EndsTheTurnWithADraw) {
    const EndlessCase& c = GetParam();
    BotTable t;
    t.h.OpenWith(2);
    ASSERT_EQ(t.bots.AddBot(), 2);
    // Two(Blue) hands the bot a plus-two count; Num(4, Blue) does not.
    const CardIndex p1Card = c.chain ? Two(Blue) : Num(4, Blue);
    t.RigBeforeBot(
        Num(3, Blue),
        {{Num(7, Red), Num(8, Red)}, {p1Card, Num(9, Red)}, {Num(5, Green), Num(6, Blue), Num(9, Yellow)}});
    t.PassToBot();
    ASSERT_TRUE(t.bots.HasPlan());
    const int before = t.h.table.HandOf(2).Occupied();
    if (c.dropAll) {
        while (!t.bots.Plan().empty())
            t.bots.Mind().RemoveItem(0);
    } else {
        // The end entry is the plan's last, since removing it flips PlanHasEnd from true to false.
        ASSERT_TRUE(t.bots.Mind().PlanHasEnd());
        t.bots.Mind().RemoveItem(static_cast<int>(t.bots.Plan().size()) - 1);
        ASSERT_FALSE(t.bots.Mind().PlanHasEnd());
    }
    // With TimeOut 0 no timer can end the turn, so any draw comes from the bots themselves.
    ASSERT_EQ(t.h.settings.TimeOut, 0) << "no time-out to rescue the turn";

    // One tick for each remaining entry, plus one that finds the plan used up with no end.
    t.Step(static_cast<int>(t.bots.Plan().size()) + 1);
    // After seat 2 the turn wraps round to the host in seat 0.
    EXPECT_EQ(t.h.table.CurrentSeat(), 0) << "the turn passed on";
    EXPECT_FALSE(t.bots.HasPlan());
    EXPECT_EQ(t.h.table.HandOf(2).Occupied() - before, c.handChange);
    EXPECT_FALSE(t.h.table.GetCardMode());
    EXPECT_EQ(t.inbox.Refused(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndlessPlan,
                         ::testing::Values(EndlessCase{"EndEntryCut", false, false, 0},
                                           EndlessCase{"NothingLeft", false, true, 1},
                                           EndlessCase{"NothingLeftInAChain", true, true, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace zolu
