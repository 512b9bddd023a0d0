// One admitted peer floods, stops reading or knocks from many sockets; the
// honest players at the same table pay nothing for it.
#include "game/net/tests/LoopbackWorld.h"

namespace zolu::loopback {
namespace {

using proto::Tag;

bool Said(const Program& p, const std::string& line) {
    const auto& chat = p.observer.chat;
    return std::find(chat.begin(), chat.end(), line) != chat.end();
}

struct Flood {
    const char* what;
    std::string text;
    int perBeat; // messages written at once, then the host's clock moves a second
    int beats;
    bool removed;     // reported as an abuser and let go
    int relayedChat;  // of its lines, how many the others read
    int relayedWatch; // "[SPECUSER]" for its seat that the others read
    int toldTooFast;  // notices the flooder itself reads; -1: it may be gone before reading one
};

class Flooder : public ::testing::TestWithParam<Flood> {};

TEST_P(Flooder, CostsTheHonestPlayersNothing) {
    const Flood& c = GetParam();
    World w;
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    Program& ben = w.AddClient("Ben", 2);
    ASSERT_TRUE(w.Joined(ben));
    RawPeer dan(w.port); // an honest reader that keeps every message it gets
    ASSERT_TRUE(dan.Keyed());
    ASSERT_TRUE(dan.Join("Dan"));
    RawPeer mallory(w.port);
    ASSERT_TRUE(mallory.Keyed());
    ASSERT_TRUE(mallory.Join("Mallory"));
    const int16_t seat = 4;
    ASSERT_EQ(w.host->table().GetConName(seat), "Mallory");

    std::size_t written = 0;
    for (int beat = 0; beat < c.beats; ++beat) {
        written += mallory.Burst(c.text, c.perBeat);
        ASSERT_TRUE(WaitFor([&] {
            return w.host->net->Con().BytesReceived(seat) >= written || mallory.Closed();
        })) << c.what;
        Settle(30);
        w.host->clock.Advance(HostHandler::kJoinWatchMs);
    }

    Table& h = w.host->table();
    EXPECT_EQ(h.GetConName(seat).empty(), c.removed) << c.what;
    if (c.removed) {
        EXPECT_TRUE(WaitFor([&] { return mallory.Closed(); })) << c.what;
    }
    // The honest ones are all still there.
    for (int16_t s : {1, 2, 3})
        EXPECT_FALSE(h.GetConName(s).empty()) << c.what << " seat " << s;
    EXPECT_FALSE(ann.ui.Left());
    EXPECT_FALSE(ben.ui.Left());
    EXPECT_FALSE(dan.Closed());

    // A line from one honest player reaches the others once the flood is over.
    ann.net->Link().SendData(proto::WithText(Tag::UGotMail, "still here"), 0);
    EXPECT_TRUE(WaitFor([&] { return dan.Has("[UGOTMAIL]Ann: still here"); })) << c.what;
    EXPECT_TRUE(WaitFor([&] {
        const auto& chat = ben.observer.chat;
        return std::find(chat.begin(), chat.end(), "Ann: still here") != chat.end();
    })) << c.what;

    // What of the flood got through, and what the flooder alone was told.
    const std::string chatLine = "[UGOTMAIL]Mallory: " + c.text.substr(kTagSize);
    EXPECT_EQ(dan.Count(chatLine), static_cast<std::size_t>(c.relayedChat)) << c.what;
    EXPECT_EQ(dan.Count("[SPECUSER]" + std::to_string(seat)), static_cast<std::size_t>(c.relayedWatch))
        << c.what;
    EXPECT_EQ(dan.Count("[UGOTMAIL]" + std::string(HostHandler::kChatTooFast)), 0u) << c.what;
    const std::string notice = "[UGOTMAIL]" + std::string(HostHandler::kChatTooFast);
    if (c.toldTooFast > 0) {
        EXPECT_TRUE(WaitFor([&] { return mallory.Count(notice) > 0; })) << c.what;
    }
    if (c.toldTooFast >= 0) {
        EXPECT_EQ(mallory.Count(notice), static_cast<std::size_t>(c.toldTooFast)) << c.what;
    }
}

constexpr int kBurst = HostHandler::kChatBurst;

INSTANTIATE_TEST_SUITE_P(
    Cases, Flooder,
    ::testing::Values(
        // Fast typing and honest play always pass.
        Flood{"a quick burst of typing", "[UGOTMAIL]quick", kBurst, 1, false, kBurst, 0, 0},
        Flood{"a line a second for a while", "[UGOTMAIL]steady", 1, 12, false, 12, 0, 0},
        // Too fast for a person, far from a flood: lines are dropped, the sender is told once.
        Flood{"sixty lines a second", "[UGOTMAIL]fast", 60, 3, false, kBurst + 2, 0, 1},
        Flood{"watching, asked for again and again", "[SPECT-ME]", 60, 2, false, 0, 1, 0},
        // Floods: reported and removed before they cost anybody anything.
        Flood{"a burst of 5000 chat lines", "[UGOTMAIL]flood", 5000, 1, true, kBurst, 0, -1},
        Flood{"a burst of 5000 spectate requests", "[SPECT-ME]", 5000, 1, true, 0, 1, 0},
        Flood{"800 chat lines a second for 5 s", "[UGOTMAIL]flood", 800, 5, true, kBurst, 0, -1}),
    [](const auto& info) {
        std::string name;
        for (char ch : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

TEST(StuckReader, HoldsBoundedMemoryOnTheHostAndIsLetGoWhileTheOthersPlay) {
    World w;
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    Program& ben = w.AddClient("Ben", 2);
    ASSERT_TRUE(w.Joined(ben));
    RawPeer sid(w.port);
    ASSERT_TRUE(sid.Keyed());
    ASSERT_TRUE(sid.Join("Sid"));
    const int16_t seat = 3;
    sid.Send("[SPECT-ME]");
    ASSERT_TRUE(WaitFor([&] { return w.host->table().Seat(seat).Spec; }));
    sid.StopReading();

    // The host talks a lot; everybody but Sid reads it.
    const std::string bulk = proto::WithText(Tag::UGotMail, std::string(9000, 'b'));
    const TransportLimits limits;
    int64_t worst = 0;
    ConnectionManager* con = &w.host->net->Con();
    // Dropped for its backlog, Sid's seat is held like any dropped player's.
    const auto connected = [&] { return w.host->net->Host().Seats().Holder(seat) == SeatHolder::Player; };
    const auto talk = [&] {
        for (int i = 0; i < 8 && connected(); ++i) {
            w.host->net->Link().SendToEverybody(bulk);
            worst = std::max<int64_t>(worst, int64_t(con->OutgoingBytes(seat)) + con->UnsentBytes(seat));
        }
    };
    for (int r = 0; r < 6 && connected(); ++r)
        ASSERT_TRUE(w.PlayRounds(1, talk));
    EXPECT_TRUE(WaitFor(
        [&] {
            talk();
            return !connected();
        },
        20000))
        << "backlog " << worst;
    EXPECT_EQ(w.host->net->Host().Seats().Holder(seat), SeatHolder::Away);
    w.host->clock.Advance(HostHandler::kHoldMs);
    EXPECT_TRUE(w.host->table().GetConName(seat).empty());
    EXPECT_LE(worst, limits.maxUnsentBytesPerSeat);
    EXPECT_FALSE(ann.ui.Left());
    EXPECT_FALSE(ben.ui.Left());
    ASSERT_TRUE(w.PlayRounds(1));
}

TEST(IdleKnockers, TenFromOneAddressLeaveASeatForAPlayerFromAnother) {
    World w;
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 10; ++i)
        idle.push_back(std::make_unique<RawPeer>(w.port, "127.0.0.2"));
    const auto closed = [&] {
        return std::count_if(idle.begin(), idle.end(), [](auto& p) { return p->Closed(); });
    };
    ASSERT_TRUE(WaitFor([&] { return closed() == 8; })) << closed();

    w.clients.push_back(std::make_unique<Program>("Cleo", 7, GameSettings{}, "127.0.0.3"));
    Program& cleo = *w.clients.back();
    cleo.net->Connect(kLoopback, w.port);
    ASSERT_TRUE(w.Joined(cleo));
    EXPECT_EQ(cleo.table().MySeat(), 3);
    EXPECT_EQ(w.host->net->Con().GetIPAddress(3), "127.0.0.3");
    EXPECT_EQ(closed(), 8) << "the two unfinished joins keep their seats until their deadline";
}

// A banned address hears why at the door ("[URBANNED]", then the close), as a
// name-less knocker: it takes no seat at the table, and however often it
// comes back the players go on without waiting for it.
TEST(BannedKnockers, AreToldAtTheDoorHoldNoSeatAndCostTheOthersNothing) {
    World w;
    Program& ann = w.AddClient("Ann", 1);
    ASSERT_TRUE(w.Joined(ann));
    Program& ben = w.AddClient("Ben", 2);
    ASSERT_TRUE(w.Joined(ben));
    w.host->options.Bans.AddBannedIP("127.0.0.2");
    Table& h = w.host->table();
    const auto seated = [&] {
        int n = 0;
        for (int16_t s = 1; s < kSeats; ++s)
            n += !h.GetConName(s).empty();
        return n;
    };

    // The program itself: the sound, the words, and back to the lobby.
    w.clients.push_back(std::make_unique<Program>("Eve", 5, GameSettings{}, "127.0.0.2"));
    Program& eve = *w.clients.back();
    eve.net->Connect(kLoopback, w.port);
    ASSERT_TRUE(WaitFor([&] { return eve.ui.Left(); }));
    EXPECT_EQ(std::count(eve.ui.log.begin(), eve.ui.log.end(), "box You are banned from this game!"), 1);
    EXPECT_TRUE(eve.observer.Heard("Banned!"));
    EXPECT_FALSE(eve.observer.shown);
    EXPECT_EQ(seated(), 2);

    // Ten tries in a row, each told and closed, while Ann talks to Ben.
    for (int i = 0; i < 10; ++i) {
        RawPeer knock(w.port, "127.0.0.2");
        ASSERT_TRUE(knock.Keyed()) << i;
        knock.Send("[GAME-VER]1.09a");
        ASSERT_TRUE(WaitFor([&] { return knock.Has("[URBANNED]"); })) << i;
        EXPECT_FALSE(knock.Has("[REQ-USER]")) << i;
        const std::string line = "line " + std::to_string(i);
        ann.net->Link().SendData(proto::WithText(Tag::UGotMail, line), 0);
        ASSERT_TRUE(WaitFor([&] { return Said(ben, "Ann: " + line); })) << i;
        w.host->clock.Advance(HostHandler::kJoinWatchMs); // a second for the chat's pace
        EXPECT_EQ(seated(), 2) << i;
        knock.Abort();
    }
    EXPECT_EQ(std::count_if(w.trail.lines.begin(), w.trail.lines.end(),
                            [](const std::string& l) { return l.find("banned") != std::string::npos; }),
              11);

    // One that stays after being told is closed by the host; no more than two
    // unfinished joins from the address are let in at once.
    // The host has seen every earlier knock go.
    ASSERT_TRUE(WaitFor([&] {
        for (int16_t s = 1; s < kSeats; ++s)
            if (w.host->net->Con().GetIPAddressRisk(s) == "127.0.0.2") return false;
        return true;
    }));
    std::vector<std::unique_ptr<RawPeer>> three;
    for (int i = 0; i < 3; ++i)
        three.push_back(std::make_unique<RawPeer>(w.port, "127.0.0.2"));
    const auto closedNow = [&] {
        return std::count_if(three.begin(), three.end(), [](auto& p) { return p->Closed(); });
    };
    ASSERT_TRUE(WaitFor([&] { return closedNow() == 1; }));
    std::vector<RawPeer*> open;
    for (auto& p : three)
        if (!p->Closed()) open.push_back(p.get());
    ASSERT_EQ(open.size(), 2u);
    for (RawPeer* p : open)
        ASSERT_TRUE(p->Keyed());
    RawPeer& stays = *open.front();
    stays.Send("[GAME-VER]1.09a");
    ASSERT_TRUE(WaitFor([&] { return stays.Has("[URBANNED]"); }));
    // A player from elsewhere still finds a seat meanwhile.
    w.clients.push_back(std::make_unique<Program>("Cleo", 7, GameSettings{}, "127.0.0.3"));
    Program& cleo = *w.clients.back();
    cleo.net->Connect(kLoopback, w.port);
    ASSERT_TRUE(w.Joined(cleo));
    w.host->clock.Advance(HostHandler::kKickDelayMs);
    EXPECT_TRUE(WaitFor([&] { return stays.Closed(); }));
    EXPECT_EQ(seated(), 3);
    for (int16_t s = 1; s < kSeats; ++s)
        EXPECT_EQ(h.GetConName(s).find("Eve"), std::string::npos) << s;
    EXPECT_FALSE(ann.ui.Left());
    EXPECT_FALSE(ben.ui.Left());
}

} // namespace
} // namespace zolu::loopback
