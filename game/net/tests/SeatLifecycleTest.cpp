// Every way a seat is freed leaves it as a seat never used, whoever held it;
// every way it is taken ends whatever held it first.
#include "game/KickList.h"
#include "game/net/tests/LoopbackWorld.h"

namespace zolu::loopback {
namespace {

using proto::Tag;

// The occupant and the newcomer come from different addresses, so the ban in the "kick with ban"
// case falls only on the occupant, and Fay can still join from kNewcomerAddress afterwards.
const char* const kOccupantAddress = "127.0.0.2";
const char* const kNewcomerAddress = "127.0.0.3";
const std::string kPassword = "Secret";

// A hosted table with a password, the host's kick frame, and whoever holds seat 1.
struct Seats {
    // The world is declared before kicks, so it is built first and the host's table, link, seat
    // keeper and bans exist when the kick frame takes them.
    World w;
    KickList kicks{w.host->table(), w.host->net->Link(), w.host->net->Host().Seats(), w.host->options.Bans,
                   w.host->observer};
    // This holds at most one raw peer; a second AddRaw would replace it and drop the first one.
    std::unique_ptr<RawPeer> raw;

    // The password is set before anyone connects, so every join in these tests has to pass the
    // password step.
    Seats() { w.host->net->SetPassword(kPassword); }

    // The program is owned by w.clients through a unique_ptr, so the returned reference stays
    // valid when the vector grows. Connect only starts the join; callers wait with w.Joined.
    Program& AddPerson(const std::string& name, const char* from, uint64_t seed) {
        w.clients.push_back(std::make_unique<Program>(name, seed, GameSettings{}, from));
        Program& p = *w.clients.back();
        p.ui.password = kPassword;
        p.net->Connect(kLoopback, w.port);
        return p;
    }
    // A raw peer always comes from the occupant's address. Once keyed and silent, it sits in the
    // join for seat 1, which the bot and deadline cases rely on.
    RawPeer& AddRaw() {
        raw = std::make_unique<RawPeer>(w.port, kOccupantAddress);
        EXPECT_TRUE(raw->Keyed());
        return *raw;
    }
    // The kick list is refilled first so it shows the current seats. An entry is matched by its
    // exact text, such as "Vizeri (BoT)" for a bot. A name not on the list gives
    // KickOutcome::Nothing and kicks no one.
    KickOutcome Kick(const std::string& entry, bool ban) {
        kicks.FillKickList();
        const auto& e = kicks.Entries();
        const auto at = std::find(e.begin(), e.end(), entry);
        if (at == e.end()) return KickOutcome::Nothing;
        kicks.Select(static_cast<int>(at - e.begin()));
        kicks.SetBan(ban);
        return kicks.Kick();
    }
    // Only the host's clock moves, so host-side delays such as the kick delay or join deadline run
    // out while every client's timers stay where they were.
    void Beat(int64_t ms) { w.host->clock.Advance(ms); }
};

struct FreeCase {
    const char* what;
    // After this runs, seat 1 may still be on its way to free; the test waits for
    // SeatHolder::Nobody rather than expecting it at once.
    std::function<void(Seats&)> takeAndFree; // seat 1 is taken, then freed
};

class FreedSeat : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreedSeat, IsAsNeverUsedAndTheNextPersonJoinsNormally) {
    const FreeCase& c = GetParam();
    Seats s;
    c.takeAndFree(s);
    // An ASSERT inside takeAndFree only returns from that lambda, so a fatal failure there has to
    // stop the test here.
    if (::testing::Test::HasFatalFailure()) return;

    Table& h = s.w.host->table();
    HostHandler& host = s.w.host->net->Host();
    // Freeing can finish on a later turn of the loop, hence the wait before each field of the seat
    // is checked against a fresh seat.
    ASSERT_TRUE(WaitFor([&] { return host.Seats().Holder(1) == SeatHolder::Nobody; })) << c.what;
    EXPECT_EQ(host.Seats().Stage(1), JoinStage::None) << c.what;
    EXPECT_FALSE(host.Seats().KickPending(1)) << c.what;
    EXPECT_FALSE(s.w.host->net->Con().GetConnected(1)) << c.what;
    EXPECT_FALSE(host.Seats().Away(1)) << c.what;
    const SeatRecord& r = h.Seat(1);
    EXPECT_TRUE(r.ConName.empty()) << c.what;
    EXPECT_FALSE(r.IsBot || r.Spec || r.Playing || r.WaitingToPlay) << c.what;
    EXPECT_EQ(r.Score, 0) << c.what;

    // A newcomer gets the seat and goes through the whole join: version,
    // password, name, "[JOINGAME]".
    Program& fay = s.AddPerson("Fay", kNewcomerAddress, 9);
    ASSERT_TRUE(s.w.Joined(fay)) << c.what;
    EXPECT_EQ(fay.table().MySeat(), 1) << c.what;
    EXPECT_EQ(h.GetConName(1), "Fay") << c.what;
    EXPECT_EQ(host.Seats().Holder(1), SeatHolder::Player) << c.what;
    EXPECT_FALSE(fay.ui.Left()) << c.what;
}

// Ann is the first joiner, so she lands in seat 1; the case's free step then runs, and the helper
// waits until her own program has left the table.
void PersonLeavesBy(Seats& s, const std::function<void(Seats&, Program&)>& free) {
    Program& ann = s.AddPerson("Ann", kOccupantAddress, 1);
    ASSERT_TRUE(s.w.Joined(ann));
    ASSERT_EQ(s.w.host->table().GetConName(1), "Ann");
    free(s, ann);
    ASSERT_TRUE(WaitFor([&] { return ann.ui.Left(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FreedSeat,
    ::testing::Values(FreeCase{"leaving",
                               [](Seats& s) {
                                   PersonLeavesBy(s, [](Seats&, Program& ann) {
                                       // A transport reset from the guest sends the leave notice,
                                       // which frees the seat at once with no hold.
                                       ann.net->ResetTransport();
                                       ann.ui.ReturnHere(); // the lobby shows again
                                   });
                               }},
                      FreeCase{"kick",
                               [](Seats& s) {
                                   PersonLeavesBy(s, [](Seats& s, Program&) {
                                       ASSERT_EQ(s.Kick("Ann", false), KickOutcome::Kicked);
                                       // The short settle lets the kick notice reach Ann before
                                       // the kick delay, run on the host's clock, closes her link.
                                       Settle(30);
                                       s.Beat(HostHandler::kKickDelayMs);
                                   });
                               }},
                      FreeCase{"kick with ban",
                               [](Seats& s) {
                                   PersonLeavesBy(s, [](Seats& s, Program&) {
                                       ASSERT_EQ(s.Kick("Ann", true), KickOutcome::KickedAndBanned);
                                       Settle(30);
                                       s.Beat(HostHandler::kKickDelayMs);
                                   });
                                   // The ban is recorded under the occupant's address; the
                                   // newcomer's different address keeps the later join possible.
                                   EXPECT_TRUE(s.w.host->options.Bans.Contains(kOccupantAddress));
                               }},
                      FreeCase{"closing the table",
                               [](Seats& s) {
                                   PersonLeavesBy(s, [](Seats& s, Program&) {
                                       GameSession& net = *s.w.host->net;
                                       // The table is closed and hosted again, which opens a new
                                       // listening port; w.port is updated so Fay connects to the
                                       // new one. The password is set again before hosting so her
                                       // join still asks for it.
                                       net.CloseTable();
                                       net.ResetTransport();
                                       net.SetPassword(kPassword);
                                       ASSERT_TRUE(s.w.host->Host());
                                       s.w.port = net.ListeningPort();
                                   });
                               }},
                      FreeCase{"removing a bot",
                               [](Seats& s) {
                                   // With the table empty, the first bot takes seat 1.
                                   ASSERT_EQ(s.w.host->net->Bots().AddBot(), 1);
                                   ASSERT_EQ(s.Kick("Vizeri (BoT)", false), KickOutcome::BotRemoved);
                               }},
                      FreeCase{"a bot that took a joining connection's seat, removed",
                               [](Seats& s) {
                                   RawPeer& raw = s.AddRaw();
                                   // The raw peer is still joining in seat 1, yet the bot is given
                                   // seat 1 and the raw connection is closed.
                                   ASSERT_EQ(s.w.host->net->Bots().AddBot(), 1);
                                   ASSERT_TRUE(WaitFor([&] { return raw.Closed(); }));
                                   ASSERT_TRUE(s.w.host->net->Bots().RemoveBot(1));
                               }},
                      FreeCase{"join deadline",
                               [](Seats& s) {
                                   RawPeer& raw = s.AddRaw(); // says nothing at all
                                   // The host's clock goes past the join deadline by one more
                                   // kJoinWatchMs, so the silent connection's deadline is noticed
                                   // and the connection is closed.
                                   s.Beat(HostHandler::kJoinDeadlineMs + HostHandler::kJoinWatchMs);
                                   ASSERT_TRUE(WaitFor([&] { return raw.Closed(); }));
                               }},
                      FreeCase{"refused password",
                               [](Seats& s) {
                                   RawPeer& raw = s.AddRaw();
                                   raw.Send("[GAME-VER]1.09a");
                                   ASSERT_TRUE(WaitFor([&] { return raw.Has("[PASSWORD]"); }));
                                   raw.Send("[PASSWORD]guess");
                                   ASSERT_TRUE(WaitFor([&] { return raw.Has("[WRNGPASS]"); }));
                                   s.Beat(HostHandler::kKickDelayMs);
                                   ASSERT_TRUE(WaitFor([&] { return raw.Closed(); }));
                               }},
                      FreeCase{"refused version",
                               [](Seats& s) {
                                   RawPeer& raw = s.AddRaw();
                                   // This version is refused. The refusal is never sent to a
                                   // connection that has not been admitted, so the test watches
                                   // the seat's stage instead of the socket.
                                   raw.Send("[GAME-VER]1.00");
                                   // Its refusal never reaches a seat not yet admitted; the seat goes all the
                                   // same.
                                   ASSERT_TRUE(WaitFor([&] {
                                       return s.w.host->net->Host().Seats().Stage(1) ==
                                              JoinStage::Refused;
                                   }));
                                   s.Beat(HostHandler::kKickDelayMs);
                                   ASSERT_TRUE(WaitFor([&] { return raw.Closed(); }));
                               }},
                      FreeCase{"abuse",
                               [](Seats& s) {
                                   RawPeer& raw = s.AddRaw();
                                   raw.Send("[GAME-VER]1.09a");
                                   ASSERT_TRUE(WaitFor([&] { return raw.Has("[PASSWORD]"); }));
                                   raw.Send("[PASSWORD]" + kPassword);
                                   ASSERT_TRUE(WaitFor([&] { return raw.Has("[REQ-USER]"); }));
                                   raw.Send("[USERNAME]Mallory");
                                   ASSERT_TRUE(WaitFor([&] { return raw.Has("[JOINGAME]"); }));
                                   // A second name after "[JOINGAME]" is treated as abuse, and the
                                   // connection is closed without any kick delay.
                                   raw.Send("[USERNAME]Again"); // a second name: no honest table sends it
                                   ASSERT_TRUE(WaitFor([&] { return raw.Closed(); }));
                               }}),
    [](const auto& info) {
        std::string n;
        for (char ch : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
        return n;
    });

TEST(BotTakesASeat, AJoiningConnectionThereIsClosedAndSpeaksForNobody) {
    Seats s;
    RawPeer& raw = s.AddRaw(); // keyed, joining in seat 1
    Table& h = s.w.host->table();
    ASSERT_EQ(s.w.host->net->Bots().AddBot(), 1);
    // Whatever the socket sends from now on is nobody's.
    raw.Send("[UGOTMAIL]hello from the socket");
    // A name sent after the bot took the seat must not admit the socket or rename the bot.
    raw.Send("[USERNAME]Mallory");
    ASSERT_TRUE(WaitFor([&] { return raw.Closed(); }));
    Settle();
    EXPECT_EQ(s.w.host->net->Host().Seats().Holder(1), SeatHolder::Bot);
    EXPECT_EQ(h.GetConName(1), "Vizeri");
    const auto& chat = s.w.host->observer.chat;
    for (const auto& line : chat) {
        EXPECT_EQ(line.find("hello from the socket"), std::string::npos) << line;
        EXPECT_EQ(line.find("abuser"), std::string::npos) << line;
    }
    // The bot's arrival plays the "Click" sound on the host.
    EXPECT_TRUE(s.w.host->observer.Heard("Click"));
    // No join deadline is left running for the seat: the bot stays.
    s.Beat(HostHandler::kJoinDeadlineMs + HostHandler::kJoinWatchMs);
    EXPECT_EQ(h.GetConName(1), "Vizeri");
}

// The bots take seats 1 and 2; removing the first one frees seat 1, and Ann must fill it and play
// a full round beside the remaining bot.
TEST(BotKicked, APersonTakesItsSeatAndPlaysARound) {
    Seats s;
    ASSERT_EQ(s.w.host->net->Bots().AddBot(), 1);
    ASSERT_EQ(s.w.host->net->Bots().AddBot(), 2);
    ASSERT_EQ(s.Kick("Vizeri (BoT)", false), KickOutcome::BotRemoved);
    Program& ann = s.AddPerson("Ann", kNewcomerAddress, 1);
    ASSERT_TRUE(s.w.Joined(ann));
    EXPECT_EQ(ann.table().MySeat(), 1);
    EXPECT_TRUE(s.w.PlayRounds(1));
    EXPECT_FALSE(ann.ui.Left());
}

} // namespace
} // namespace zolu::loopback
