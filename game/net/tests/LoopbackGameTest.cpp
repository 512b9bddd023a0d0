// Whole games over real loopback connections: every table agrees with the
// host's after every action; refused joins; players who leave at bad moments.
#include "game/net/tests/LoopbackWorld.h"

namespace zolu::loopback {
namespace {

// The two settings a whole game is run under; the suite runs all four pairs, with 0 meaning the
// one-winner or normal form in the names and score check below.
struct Modes {
    int16_t winMode;
    int16_t gameMode;
};

class WholeGame : public ::testing::TestWithParam<Modes> {};

// Host at seat 0, two clients and a scripted bot at seat 3 play whole rounds; PlayRounds compares
// every client table with the host's before each action and fails with the first disagreement.
TEST_P(WholeGame, HostTwoClientsAndABotAgreeThroughWholeRounds) {
    GameSettings s;
    s.WinMode = GetParam().winMode;
    s.GameMode = GetParam().gameMode;
    s.StartCards = 6;
    World w(s);
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    Program& ben = w.AddClient("Ann", 2); // the same name: the host makes it unique
    ASSERT_TRUE(w.Joined(ben));
    EXPECT_EQ(ann.table().MySeat(), 1);
    EXPECT_EQ(ben.table().MySeat(), 2);
    // The second client asked for "Ann" too and is listed as "Ann[1]" on its own table.
    EXPECT_EQ(ben.table().GetConName(2), "Ann[1]");
    // The bot must exist before PlayRounds: its constructor seats it on the host's table and hooks
    // the bot timer, which World::Step drives by advancing the host clock.
    w.bot = std::make_unique<ScriptedBot>(*w.host, 3);

    // Special rounds refill emptied hands and run long; one is enough there.
    const int rounds = s.GameMode == 0 ? 3 : 1;
    ASSERT_TRUE(w.PlayRounds(rounds));
    int won = 0;
    // Seats 0 to 3 are host, Ann, Ben and bot. For example, one-loser mode over 3 normal rounds
    // must total 3 * 3 = 9 points, and one-winner mode must total 3.
    for (int seat = 0; seat < 4; ++seat)
        won += w.host->table().Seat(seat).Score;
    // One point per round in the one-winner mode; all but the loser in the other.
    EXPECT_EQ(won, s.WinMode == 0 ? rounds : 3 * rounds);
    // The streamed front() is only reached when the check fails, so it never reads an empty chat.
    EXPECT_TRUE(w.host->observer.chat.empty()) << w.host->observer.chat.front();
}

// Names such as "OneWinnerNormal" or "OneLoserSpecial".
INSTANTIATE_TEST_SUITE_P(Modes, WholeGame,
                         ::testing::Values(Modes{0, 0}, Modes{1, 0}, Modes{0, 1}, Modes{1, 1}),
                         [](const auto& info) {
                             return std::string(info.param.winMode ? "OneLoser" : "OneWinner") +
                                    (info.param.gameMode ? "Special" : "Normal");
                         });

// One way a join is refused; setUp runs before the late client connects and may change the host,
// the late client's own settings, or seat a first player.
struct Refusal {
    const char* what;
    std::function<void(World&, GameSettings&, Program*&)> setUp; // may join a first player
    std::string expected;                                        // an entry of the refused client's log
    bool needsGrace;                                             // the host closes 5 s later
};

class RefusedJoin : public ::testing::TestWithParam<Refusal> {};

// Whatever the refusal, the late client "Zed" must log the expected entry, never be shown the
// table, and take no seat, while any first player stays in agreement with the host.
TEST_P(RefusedJoin, LeavesTheSeatFreeAndTheClientInTheLobby) {
    const Refusal& c = GetParam();
    World w;
    GameSettings mine;
    Program* first = nullptr;
    c.setUp(w, mine, first);
    Program& late = w.AddClient("Zed", 9, mine);
    late.ui.password = "guess";
    // The host refuses by queuing a kick; its manual clock only fires the delayed close once the
    // test advances it by the kick delay.
    if (c.needsGrace) {
        ASSERT_TRUE(WaitFor([&] {
            for (int16_t seat = 1; seat < kSeats; ++seat)
                if (w.host->net->Host().Seats().KickPending(seat)) return true;
            return false;
        }));
        EXPECT_FALSE(late.ui.Left()); // the refusal itself never reaches an unadmitted seat
        w.host->clock.Advance(HostHandler::kKickDelayMs);
    }
    // "return" is what TestUi logs when the client goes back to the lobby; "box ..." is a message
    // box text.
    EXPECT_TRUE(WaitFor([&] { return late.ui.Saw(c.expected); })) << c.what;
    EXPECT_FALSE(late.observer.shown) << c.what;
    // Seat 0 is the host, so only seats 1 and up can hold a joiner.
    for (int seat = 1; seat < kSeats; ++seat)
        EXPECT_NE(w.host->table().GetConName(seat), "Zed") << c.what;
    if (first) EXPECT_EQ(Disagreement(*w.host, {first}), "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedJoin,
                         ::testing::Values(Refusal{"wrong version",
                                                   [](World&, GameSettings& s, Program*&) {
                                                       // Only the late client's settings carry this
                                                       // version; the host keeps its own.
                                                       s.GameVersion = "1.00";
                                                   },
                                                   "return", true},
                                           Refusal{"wrong password",
                                                   [](World& w, GameSettings&, Program*&) {
                                                       w.host->net->SetPassword("Secret");
                                                       w.host->options.GameName = "Room";
                                                   },
                                                   "box Wrong Passowrd", false},
                                           Refusal{"banned address",
                                                   [](World& w, GameSettings&, Program*&) {
                                                       // Every Program binds to the loopback address by
                                                       // default, so this bans the late client.
                                                       w.host->options.Bans.AddBannedIP(kLoopback);
                                                   },
                                                   "box You are banned from this game!", false},
                                           Refusal{"full table",
                                                   [](World& w, GameSettings&, Program*& first) {
                                                       // Host plus Ann fill a two-player table before Zed
                                                       // arrives.
                                                       w.host->settings.MaxPlayers = 2;
                                                       first = &w.AddClient("Ann", 1);
                                                       ASSERT_TRUE(w.Joined(*first));
                                                   },
                                                   "return", false},
                                           Refusal{"locked table",
                                                   [](World& w, GameSettings&, Program*& first) {
                                                       first = &w.AddClient("Ann", 1);
                                                       ASSERT_TRUE(w.Joined(*first));
                                                       // Locked only after Ann is in, so the lock refuses
                                                       // just the later join.
                                                       w.host->net->SetLocked(true);
                                                   },
                                                   "return", false}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

// The padded answer "  Secret " still gets in, and the server info shows the loopback address the
// client connected to.
TEST(Join, TheRightPasswordLetsThePlayerIn) {
    World w;
    w.host->net->SetPassword("Secret");
    w.host->options.GameName = "Room";
    Program& ann = w.AddClient("Ann", 1);
    ann.ui.password = "  Secret ";
    ASSERT_TRUE(w.Joined(ann));
    EXPECT_NE(ann.net->Client().ServerInfoText().find("Server IP Address: 127.0.0.1\r\n"), std::string::npos);
}

// When Ann leaves: with a card laid but her turn open, on her turn while a chain is pending, or
// while Ben is to move.
enum class Moment { MidTurn, MidChain, MidRound };

class Leaving : public ::testing::TestWithParam<Moment> {};

TEST_P(Leaving, AClientWhoLeavesDoesNotStopTheOthers) {
    World w;
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    Program& ben = w.AddClient("Ben", 2);
    ASSERT_TRUE(w.Joined(ben));
    Program& cid = w.AddClient("Cid", 3);
    ASSERT_TRUE(w.Joined(cid));
    bool gone = false;
    const Moment when = GetParam();
    const auto leaveNow = [&] {
        if (gone) return;
        const Table& h = w.host->table();
        // Both sides must agree it is Ann's turn, so the leave happens where her own table can
        // act.
        const bool annsTurn = h.CurrentSeat() == 1 && ann.table().MyTurn();
        const bool now = (when == Moment::MidTurn && annsTurn) ||
                         (when == Moment::MidChain && annsTurn && h.GetCardMode()) ||
                         (when == Moment::MidRound && h.CurrentSeat() == 2);
        if (!now) return;
        if (when == Moment::MidTurn) {
            // Half a turn: a card laid, the end not sent.
            for (int slot = 1; slot <= Hand::kSlots; ++slot) {
                const int before = ann.table().MyHand().Occupied();
                ann.table().PlayCardFromHand(slot);
                if (ann.table().MyHand().Occupied() != before) break;
            }
            Settle(20);
        }
        // ReturnHere logs "return", which makes ui.Left() true, so World::Live() drops Ann from
        // every later comparison and step.
        ann.net->ResetTransport();
        ann.ui.ReturnHere(); // the lobby shows again
        gone = true;
        // The host clears seat 1's name once it notices the loss; waiting here keeps the next
        // action from looking for Ann.
        ASSERT_TRUE(WaitFor([&] { return w.host->table().GetConName(1).empty(); }));
    };
    // The chosen moment may not come in a given round, so up to 8 rounds are dealt, each stopping
    // only when its round ends.
    for (int r = 0; r < 8 && !gone; ++r)
        ASSERT_TRUE(w.PlayRounds(1, leaveNow));
    ASSERT_TRUE(gone) << "the moment never came";
    // A full round without Ann shows the remaining players are not held up.
    ASSERT_TRUE(w.PlayRounds(1));
    EXPECT_TRUE(ben.table().GetConName(1).empty());
    EXPECT_TRUE(cid.table().GetConName(1).empty());
    // The departure leaves at least one line in the host's chat.
    EXPECT_TRUE(w.host->observer.chat.size() >= 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, Leaving,
                         ::testing::Values(Moment::MidTurn, Moment::MidChain, Moment::MidRound));

} // namespace
} // namespace zolu::loopback
