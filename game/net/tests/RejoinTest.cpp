// A person whose connection drops keeps seat, hand and score for a while and
// takes them back with the private token the host gave at admission; nobody
// else can, and leaving on purpose still frees the seat at once.
#include "game/net/tests/LoopbackWorld.h"

namespace zolu::loopback {
namespace {

bool Said(const Program& p, const std::string& line) {
    const auto& chat = p.observer.chat;
    return std::find(chat.begin(), chat.end(), line) != chat.end();
}

const std::string kAnnAway = "Ann lost the connection; the seat is kept for 60 seconds.";
constexpr std::string_view kSeatGivenUp = ClientHandler::kSeatGivenUp;

// What the reconnect banner was told, in order.
struct Countdown : RejoinView {
    std::vector<int> seconds;
    void ShowReconnecting(int secondsLeft) override { seconds.push_back(secondsLeft); }
};

// Host, Ann (seat 1, a whole program) and Bob (seat 2, a whole program).
struct Table3 {
    World w;
    Program* ann = nullptr;
    Program* bob = nullptr;

    Table3() {
        ann = &w.AddClient("Ann", 1);
        EXPECT_TRUE(w.Joined(*ann));
        bob = &w.AddClient("Bob", 2);
        EXPECT_TRUE(w.Joined(*bob));
    }
    SeatKeeper& keeper() { return w.host->net->Host().Seats(); }
    Table& host() { return w.host->table(); }
    // Ann's link is cut without a leave notice; the host holds her seat.
    void CutAnn() {
        ann->net->Con().AbortLink();
        ASSERT_TRUE(WaitFor([&] { return keeper().Holder(1) == SeatHolder::Away; }));
        ASSERT_TRUE(ann->net->Reconnecting());
    }
};

TEST(Rejoin, DroppedPlayerKeepsSeatHandAndScoreAndComesBackByItself) {
    Table3 t;
    Table& h = t.host();
    // A round is played first, so that there are scores to keep.
    ASSERT_TRUE(t.w.PlayRounds(1));
    const int16_t score = h.Seat(1).Score;
    ASSERT_TRUE(h.Deal());
    ASSERT_EQ(AgreeOrExplain(*t.w.host, t.w.Live()), "");
    const std::vector<CardIndex> hand = Sorted(h.HandOf(1).Cards());
    ASSERT_FALSE(hand.empty());

    t.CutAnn();
    if (HasFatalFailure()) return;
    EXPECT_EQ(h.View().chart[1].name, "Ann (away)");
    EXPECT_EQ(h.View().chart[1].look.back, seat_colors::Grey);
    EXPECT_TRUE(Said(*t.w.host, kAnnAway));
    EXPECT_TRUE(WaitFor([&] { return Said(*t.bob, kAnnAway); }));
    EXPECT_TRUE(t.w.trail.Saw("held 1"));
    // The banner counts down instead of a box or the lobby.
    EXPECT_FALSE(t.ann->ui.Left());
    EXPECT_FALSE(t.ann->ui.Saw("error Connection Error"));

    // Her turns pass at once while the others play on; her hand stays as it was.
    for (int i = 0; i < 8 && h.RoundInProgress(); ++i) {
        ASSERT_NE(h.CurrentSeat(), 1);
        ASSERT_TRUE(t.w.Step());
        EXPECT_NE(h.CurrentSeat(), 1);
    }
    ASSERT_TRUE(h.RoundInProgress()) << "the test wants the round to go on";
    EXPECT_EQ(Sorted(h.HandOf(1).Cards()), hand);
    EXPECT_TRUE(h.Seat(1).Playing);

    // Her program tries again after two seconds of its own clock, with the token.
    t.ann->clock.Advance(GameSession::kRetryMs);
    ASSERT_TRUE(WaitFor([&] { return !t.ann->net->Reconnecting(); }));
    ASSERT_TRUE(WaitFor([&] { return t.keeper().Holder(1) == SeatHolder::Player; }));
    EXPECT_EQ(AgreeOrExplain(*t.w.host, {t.ann, t.bob}), "");
    EXPECT_EQ(t.ann->table().MySeat(), 1);
    EXPECT_EQ(Sorted(t.ann->table().MyHand().Cards()), hand);
    EXPECT_EQ(h.Seat(1).Score, score);
    EXPECT_EQ(t.ann->table().Seat(1).Score, score);
    EXPECT_EQ(h.View().chart[1].name, "Ann");
    EXPECT_TRUE(WaitFor([&] { return Said(*t.bob, "Ann is back."); }));
    EXPECT_TRUE(t.w.trail.Saw("back 1"));
    EXPECT_FALSE(t.ann->ui.Left());

    // And the game goes on with her in it to the end of the round.
    for (int i = 0; i < 4000 && h.RoundInProgress(); ++i) {
        ASSERT_EQ(AgreeOrExplain(*t.w.host, {t.ann, t.bob}), "");
        ASSERT_TRUE(t.w.Step()) << "step " << i;
    }
}

TEST(Rejoin, HoldEndsAfterSixtySecondsAsADisconnect) {
    Table3 t;
    t.CutAnn();
    if (HasFatalFailure()) return;
    t.w.host->clock.Advance(HostHandler::kHoldMs - 1000);
    EXPECT_EQ(t.keeper().Holder(1), SeatHolder::Away);
    t.w.host->clock.Advance(1000);
    EXPECT_EQ(t.keeper().Holder(1), SeatHolder::Nobody);
    EXPECT_TRUE(t.host().Seat(1).ConName.empty());
    EXPECT_TRUE(Said(*t.w.host, "Ann has disconnected."));
    EXPECT_TRUE(WaitFor([&] { return Said(*t.bob, "Ann has disconnected."); }));
    EXPECT_TRUE(t.w.trail.Saw("expired 1"));

    // Her program gives up after its own sixty seconds at the latest, and says why.
    t.ann->clock.Advance(GameSession::kRejoinMs);
    ASSERT_TRUE(WaitFor([&] { return t.ann->ui.Left(); }));
    EXPECT_FALSE(t.ann->net->Reconnecting());
    EXPECT_EQ(std::count(t.ann->ui.log.begin(), t.ann->ui.log.end(), "box " + std::string(kSeatGivenUp)), 1);
    EXPECT_FALSE(t.ann->ui.Saw("error Connection Error"));
    EXPECT_TRUE(t.ann->observer.Heard("ConnectionError"));
}

// A program frozen (or a laptop asleep) through the whole hold wakes to one
// beat of its timers; the hold it began before is over by its clock, so it
// says so at once instead of counting down again.
TEST(Rejoin, HoldThatRanOutWhileFrozenIsToldAtOnceWithoutASecondCountdown) {
    Table3 t;
    ASSERT_TRUE(t.host().Deal());
    ASSERT_TRUE(
        WaitFor([&] { return t.ann->table().RoundInProgress() && t.bob->table().RoundInProgress(); }));
    // Her turn, so that the turn sign is lit when the link drops.
    for (int i = 0; i < 200 && t.host().CurrentSeat() != 1 && t.host().RoundInProgress(); ++i)
        ASSERT_TRUE(t.w.Step());
    ASSERT_EQ(t.host().CurrentSeat(), 1);
    ASSERT_TRUE(WaitFor([&] { return t.ann->table().MyTurn(); }));
    ASSERT_TRUE(t.ann->table().View().yourTurnLit);

    Countdown shown;
    t.ann->net->SetRejoinView(&shown);
    t.CutAnn();
    if (HasFatalFailure()) return;
    // The sign goes with the link.
    EXPECT_FALSE(t.ann->table().MyTurn());
    EXPECT_FALSE(t.ann->table().View().yourTurnLit);
    EXPECT_EQ(shown.seconds, (std::vector<int>{60}));

    // Frozen: the host's hold runs out, Ann's clock moves on, her timers do not.
    t.w.host->clock.Advance(HostHandler::kHoldMs);
    ASSERT_EQ(t.keeper().Holder(1), SeatHolder::Nobody);
    t.ann->asleepMs = HostHandler::kHoldMs + 15000;
    t.ann->clock.Advance(1000); // awake: one beat
    ASSERT_TRUE(WaitFor([&] { return t.ann->ui.Left(); }));
    Settle();
    EXPECT_FALSE(t.ann->net->Reconnecting());
    EXPECT_EQ(shown.seconds, (std::vector<int>{60, -1})) << "no second countdown";
    EXPECT_EQ(std::count(t.ann->ui.log.begin(), t.ann->ui.log.end(), "box " + std::string(kSeatGivenUp)), 1);
    EXPECT_EQ(std::count(t.ann->ui.log.begin(), t.ann->ui.log.end(), "return"), 1);
    EXPECT_FALSE(t.ann->ui.Saw("error Connection Error"));
    // Nothing tries again afterwards.
    t.ann->clock.Advance(GameSession::kRejoinMs);
    Settle();
    EXPECT_EQ(shown.seconds.size(), 2u);
    EXPECT_EQ(std::count(t.ann->ui.log.begin(), t.ann->ui.log.end(), "return"), 1);
}

// Frozen for less than the hold: the countdown goes on from where the clock
// says, and the return still works.
TEST(Rejoin, ShortFreezeCountsOnFromTheClockAndComesBack) {
    Table3 t;
    Countdown shown;
    t.ann->net->SetRejoinView(&shown);
    t.CutAnn();
    if (HasFatalFailure()) return;
    t.ann->asleepMs = 40000;
    t.ann->clock.Advance(1000);
    ASSERT_GE(shown.seconds.size(), 2u);
    EXPECT_EQ(shown.seconds[1], 19);
    ASSERT_TRUE(WaitFor([&] { return !t.ann->net->Reconnecting(); }));
    EXPECT_TRUE(WaitFor([&] { return t.keeper().Holder(1) == SeatHolder::Player; }));
    EXPECT_FALSE(t.ann->ui.Left());
}

// The host closing its table is no network fault: every guest reads why, once,
// and is back in the lobby without trying to come back.
TEST(HostClosing, TellsEachGuestOnceThenTheLobby) {
    Table3 t;
    t.w.host->net->ResetTransport();
    for (Program* guest : {t.ann, t.bob}) {
        SCOPED_TRACE(guest->name);
        ASSERT_TRUE(WaitFor([&] { return guest->ui.Left(); }));
    }
    // Time for a second word, a close event or a try to come back to show up.
    Settle(200);
    for (Program* guest : {t.ann, t.bob}) {
        SCOPED_TRACE(guest->name);
        guest->clock.Advance(GameSession::kRetryMs);
        Settle();
        const auto& log = guest->ui.log;
        EXPECT_EQ(std::count(log.begin(), log.end(), "box " + std::string(ClientHandler::kHostClosed)), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "return"), 1);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.rfind("error", 0) == 0; }),
                  0);
        EXPECT_FALSE(guest->net->Reconnecting());
        EXPECT_TRUE(guest->observer.Heard("Disconnected"));
    }
}

// The conversation the player took part in is still there after the return.
TEST(Rejoin, KeepsTheClientsChat) {
    Table3 t;
    t.w.host->net->Host().ProcessServerData(2, "[UGOTMAIL]", "hello Ann");
    ASSERT_TRUE(WaitFor([&] { return Said(*t.ann, "Bob: hello Ann"); }));
    const std::vector<std::string> before = t.ann->observer.chat;

    t.CutAnn();
    if (HasFatalFailure()) return;
    t.ann->clock.Advance(GameSession::kRetryMs);
    ASSERT_TRUE(WaitFor([&] { return !t.ann->net->Reconnecting(); }));
    ASSERT_TRUE(WaitFor([&] { return t.keeper().Holder(1) == SeatHolder::Player; }));
    ASSERT_TRUE(WaitFor([&] { return Said(*t.bob, "Ann is back."); }));
    // Her own lines are all still there, in order, before anything new.
    const auto& after = t.ann->observer.chat;
    ASSERT_GE(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    EXPECT_TRUE(Said(*t.ann, "Bob: hello Ann"));
}

TEST(Rejoin, LeaveNoticeFreesTheSeatAtOnce) {
    Table3 t;
    t.ann->net->ResetTransport();
    ASSERT_TRUE(WaitFor([&] { return t.keeper().Holder(1) == SeatHolder::Nobody; }));
    EXPECT_TRUE(Said(*t.w.host, "Ann has disconnected."));
    EXPECT_FALSE(Said(*t.w.host, kAnnAway));
    EXPECT_FALSE(t.ann->net->Reconnecting());
}

TEST(Rejoin, ABotNeverTakesAnAwaySeat) {
    Table3 t;
    t.CutAnn();
    if (HasFatalFailure()) return;
    const int16_t seat = t.w.host->net->Bots().AddBot();
    EXPECT_NE(seat, 1);
    EXPECT_EQ(t.host().GetConName(1), "Ann");
    EXPECT_EQ(t.keeper().Holder(1), SeatHolder::Away);
}

// A program that follows only the old join gets the token as a message it
// does not know, and its drop is held like anybody's.
TEST(Rejoin, PlainPeerIsHeldAndComesBackWithItsToken) {
    World w;
    RawPeer peer(w.port);
    ASSERT_TRUE(peer.Keyed());
    ASSERT_TRUE(peer.Join("Old"));
    const std::string token = peer.Last("[REJOINID]");
    EXPECT_EQ(token, "token-1");
    peer.Abort();
    SeatKeeper& keeper = w.host->net->Host().Seats();
    ASSERT_TRUE(WaitFor([&] { return keeper.Holder(1) == SeatHolder::Away; }));

    RawPeer back(w.port);
    ASSERT_TRUE(back.Keyed());
    ASSERT_TRUE(back.Rejoin(token));
    EXPECT_EQ(keeper.Holder(1), SeatHolder::Player);
    EXPECT_TRUE(back.Has("[SPCLLIST]1 "));
    // A fresh token for the next time; the spent one is worth nothing.
    EXPECT_EQ(back.Last("[REJOINID]"), "token-2");
}

struct BadToken {
    const char* what;
    // Makes the token to try; may change the world first (seat 1 is held).
    std::function<std::string(World&, RawPeer& held, RawPeer& other)> token;
};

class RefusedToken : public ::testing::TestWithParam<BadToken> {};

TEST_P(RefusedToken, IsRefusedLikeAWrongPassword) {
    const BadToken& c = GetParam();
    World w;
    SeatKeeper& keeper = w.host->net->Host().Seats();
    RawPeer held(w.port);
    ASSERT_TRUE(held.Keyed());
    ASSERT_TRUE(held.Join("Ann"));
    RawPeer other(w.port);
    ASSERT_TRUE(other.Keyed());
    ASSERT_TRUE(other.Join("Bob"));
    held.Abort();
    ASSERT_TRUE(WaitFor([&] { return keeper.Holder(1) == SeatHolder::Away; }));
    const std::string token = c.token(w, held, other);

    RawPeer prober(w.port);
    ASSERT_TRUE(prober.Keyed()) << c.what;
    EXPECT_FALSE(prober.Rejoin(token)) << c.what;
    EXPECT_TRUE(prober.Has("[WRNGPASS]")) << c.what;
    EXPECT_TRUE(std::any_of(w.trail.lines.begin(), w.trail.lines.end(), [](const std::string& l) {
        return l.find("wrong rejoin token") != std::string::npos;
    })) << c.what;
    w.host->clock.Advance(HostHandler::kKickDelayMs);
    EXPECT_TRUE(WaitFor([&] { return prober.Closed(); })) << c.what;
    // Bob keeps his seat whatever was tried with his token.
    EXPECT_EQ(keeper.Holder(2), SeatHolder::Player) << c.what;
    EXPECT_EQ(w.host->table().GetConName(2), "Bob") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, RefusedToken,
    ::testing::Values(
        BadToken{"wrong", [](World&, RawPeer&, RawPeer&) { return std::string("token-9"); }},
        BadToken{"empty", [](World&, RawPeer&, RawPeer&) { return std::string(); }},
        BadToken{"another seat's", [](World&, RawPeer&, RawPeer& other) { return other.Last("[REJOINID]"); }},
        BadToken{"after the hold ran out",
                 [](World& w, RawPeer& held, RawPeer&) {
                     w.host->clock.Advance(HostHandler::kHoldMs);
                     EXPECT_EQ(w.host->net->Host().Seats().Holder(1), SeatHolder::Nobody);
                     return held.Last("[REJOINID]");
                 }},
        BadToken{"already spent", [](World& w, RawPeer& held, RawPeer&) {
                     const std::string token = held.Last("[REJOINID]");
                     RawPeer back(w.port);
                     EXPECT_TRUE(back.Keyed());
                     EXPECT_TRUE(back.Rejoin(token));
                     back.Abort(); // away again, with a newer token
                     EXPECT_TRUE(WaitFor([&] { return w.host->net->Host().Seats().Holder(1) == SeatHolder::Away; }));
                     return token;
                 }}));

// The token is part of the join, not a way around it, and not for seats that
// are already taken.
TEST(Rejoin, TokenFromAnAdmittedSeatIsAbuse) {
    World w;
    RawPeer peer(w.port);
    ASSERT_TRUE(peer.Keyed());
    ASSERT_TRUE(peer.Join("Ann"));
    peer.Send("[REJOINME]" + peer.Last("[REJOINID]"));
    EXPECT_TRUE(WaitFor([&] { return w.trail.Saw("abuse 1"); }));
    EXPECT_TRUE(WaitFor([&] { return w.host->net->Host().Seats().Holder(1) == SeatHolder::Nobody; }));
    EXPECT_FALSE(w.trail.Saw("held 1"));
}

} // namespace
} // namespace zolu::loopback
