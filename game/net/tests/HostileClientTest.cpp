// A raw peer sends what no honest table would; the host stays up, refuses the
// cheat, and the honest players finish their round.
#include "game/net/tests/LoopbackWorld.h"

namespace zolu::loopback {
namespace {

struct Hostile {
    const char* what;
    bool joins;     // the raw peer joins before the deal
    bool onItsTurn; // waits for its turn before sending
    std::function<std::vector<std::string>(RawPeer&, const Table& host)> messages;
    bool abuse; // reported and removed at once
};

std::vector<std::string> Fixed(std::vector<std::string> m) {
    return m;
}

class HostileClient : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileClient, IsRefusedWhileTheOthersPlayOn) {
    const Hostile& c = GetParam();
    World w;
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    RawPeer raw(w.port);
    ASSERT_TRUE(raw.Keyed());
    const int16_t rawSeat = 2;
    if (c.joins) ASSERT_TRUE(raw.Join("Mallory"));
    Program& ben = w.AddClient("Ben", 2);
    ASSERT_TRUE(w.Joined(ben));
    ASSERT_TRUE(w.host->table().Deal());

    if (c.onItsTurn) {
        // The others play until the turn reaches the raw peer.
        for (int steps = 0; w.host->table().CurrentSeat() != rawSeat; ++steps) {
            ASSERT_LT(steps, 200);
            ASSERT_EQ(AgreeOrExplain(*w.host, w.Live()), "");
            // The turn may reach the raw peer while Step waits for the next player.
            if (!w.Step()) ASSERT_EQ(w.host->table().CurrentSeat(), rawSeat) << "step " << steps;
        }
        ASSERT_TRUE(WaitFor([&] { return raw.Has("[YOURTURN]2"); }));
    }
    const CardIndex pile = w.host->table().GetGameCard();
    const auto handBefore = w.host->table().HandOf(rawSeat).Occupied();
    for (const auto& m : c.messages(raw, w.host->table()))
        raw.Send(m);
    Settle(100);

    Table& h = w.host->table();
    const bool reported =
        std::find(w.host->observer.chat.begin(), w.host->observer.chat.end(),
                  "- note that a user has been suspected to be an abuser!") != w.host->observer.chat.end();
    EXPECT_EQ(reported, c.abuse) << c.what;
    if (c.abuse) {
        EXPECT_TRUE(h.GetConName(rawSeat).empty()) << c.what;
        EXPECT_TRUE(WaitFor([&] { return raw.Closed(); })) << c.what;
        // The cheat changed nothing on the pile.
        EXPECT_EQ(h.GetGameCard(), pile) << c.what;
    } else if (c.joins) {
        EXPECT_EQ(h.GetConName(rawSeat), "Mallory") << c.what;
        EXPECT_LE(h.HandOf(rawSeat).Occupied(), std::max(handBefore, 99)) << c.what;
    }
    if (!h.GetConName(rawSeat).empty()) {
        // Still in: it gives up its turn by watching, so the others can go on.
        raw.Send("[SPECT-ME]2");
        ASSERT_TRUE(WaitFor([&] { return !h.Seat(rawSeat).Playing; }));
    }
    for (int steps = 0; h.RoundInProgress(); ++steps) {
        ASSERT_LT(steps, 4000) << c.what;
        ASSERT_EQ(AgreeOrExplain(*w.host, w.Live()), "") << c.what;
        ASSERT_TRUE(w.Step()) << c.what;
    }
    EXPECT_EQ(AgreeOrExplain(*w.host, w.Live()), "") << c.what;
    if (!c.joins) {
        // A peer that never joined is let go after the join deadline.
        w.host->clock.Advance(HostHandler::kJoinDeadlineMs + HostHandler::kJoinWatchMs);
        EXPECT_TRUE(WaitFor([&] { return raw.Closed(); })) << c.what;
    }
}

// A card from the raw peer's hand that does not fit on the pile; 0 when all fit.
CardIndex MisfitIn(RawPeer& raw, const Table& h) {
    for (const CardIndex c : raw.Hand())
        if (!rules::IsLegalPlay(c, h.GetGameCard(), h.GetCardMode())) return c;
    return 0;
}

int SlotOf(const Table& h, int seat, CardIndex card) {
    for (int s = 1; s <= Hand::kSlots; ++s)
        if (h.GetRemoteCard(seat, s) == card) return s;
    return 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileClient,
    ::testing::Values(
        Hostile{
            "card out of turn", true, false,
            [](RawPeer&, const Table& h) {
                // Not its turn: someone else's (the deal never starts with a fixed seat,
                // so when it is the raw peer's turn this is the same cheat one turn late).
                return Fixed({proto::GotCardToHost(h.GetRemoteCard(2, 1), 1), "[GIVECARD]", "[CARDSREQ]"});
            },
            true},
        Hostile{"illegal card on its turn", true, true,
                [](RawPeer& raw, const Table& h) {
                    const CardIndex misfit = MisfitIn(raw, h);
                    // Every card fits: claim one it does not hold instead.
                    if (misfit == 0) return Fixed({proto::GotCardToHost(44, 98)});
                    return Fixed({proto::GotCardToHost(misfit, static_cast<int16_t>(SlotOf(h, 2, misfit)))});
                },
                true},
        Hostile{"end of turn without a card", true, true,
                [](RawPeer&, const Table& h) { return Fixed({proto::EndTurn(h.GetGameCard())}); }, true},
        Hostile{"colour choice out of nowhere", true, true,
                [](RawPeer&, const Table&) { return Fixed({proto::GotCardToHost(60, 0)}); }, true},
        Hostile{"joins twice", true, false, [](RawPeer&, const Table&) { return Fixed({"[USERNAME]Again"}); },
                true},
        Hostile{"creator's kick", true, false, [](RawPeer&, const Table&) { return Fixed({"[GETOUTN8]1"}); },
                true},
        Hostile{"creator's ban", true, false, [](RawPeer&, const Table&) { return Fixed({"[STAYOUTN]0"}); },
                true},
        Hostile{"forged chat lines", true, false,
                [](RawPeer&, const Table&) {
                    return Fixed({"[UGOTMAIL]hi\r\nHost: everybody fold\x01" + std::string(9000, 'a')});
                },
                false},
        Hostile{"seat numbers out of range", true, false,
                [](RawPeer&, const Table&) {
                    return Fixed({"[SPECT-ME]99", "[UN-SPECT]-5", "[GOT-CARD]5 -1"});
                },
                false},
        Hostile{"moves before joining", false, false,
                [](RawPeer&, const Table&) {
                    return Fixed({"[GOT-CARD]5 1", "[END-TURN]5", "[GIVECARD]", "[UGOTMAIL]x", "[SPECT-ME]2",
                                  "[PASSWORD]x", "[USERNAME]Sneaky", "[GETOUTN8]1"});
                },
                false},
        Hostile{"random bytes", true, false,
                [](RawPeer& raw, const Table&) {
                    SeededRandom r(5);
                    std::string junk;
                    for (int i = 0; i < 20000; ++i)
                        junk.push_back(static_cast<char>(r.Uniform(0, 255)));
                    raw.Write(junk);
                    // Frames of garbage under the game's key as well.
                    std::vector<std::string> frames;
                    for (int i = 0; i < 50; ++i) {
                        std::string f = "[GOT-CARD]";
                        for (int k = 0; k < r.Uniform(0, 30); ++k)
                            f.push_back(static_cast<char>(r.Uniform(0, 255)));
                        frames.push_back(f);
                    }
                    return frames;
                },
                false}),
    [](const auto& info) {
        std::string n = info.param.what;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

TEST(HostileChat, ReachesTheOthersFilteredAndCut) {
    World w;
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    RawPeer raw(w.port);
    ASSERT_TRUE(raw.Keyed());
    ASSERT_TRUE(raw.Join("Mallory"));
    raw.Send("[UGOTMAIL]hi\r\nHost: everybody fold\x01" + std::string(9000, 'a'));
    ASSERT_TRUE(WaitFor([&] { return !ann.observer.chat.empty(); }));
    const std::string& line = ann.observer.chat.back();
    EXPECT_EQ(line.rfind("Mallory: hiHost: everybody fold", 0), 0u);
    EXPECT_LE(line.size(), HostHandler::kMaxChatText + 9);
    EXPECT_EQ(line.find('\r'), std::string::npos);
}

} // namespace
} // namespace zolu::loopback
