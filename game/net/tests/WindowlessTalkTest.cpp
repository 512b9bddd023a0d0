// A host with no window, as the dedicated host runs: peers' chat, the
// creator's mute and a kick go through the session's own table talk, the road
// the windowed program takes.
#include "game/net/tests/LoopbackWorld.h"
#include "game/protocol/Names.h"

namespace zolu::loopback {
namespace {

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct Windowless : ::testing::Test {
    World w;
    Program& ann = w.AddClient("Ann", 1);
    Program& ben = w.AddClient("Ben", 2);

    void SetUp() override {
        ASSERT_TRUE(w.Joined(ann));
        ASSERT_TRUE(w.Joined(ben));
    }
};

TEST_F(Windowless, RelaysAPeersLineFilteredToTheOthersAndTheHost) {
    ann.net->Talk().GetChat().SendChatLine("hello\x01 table");
    const std::string line = "Ann: hello table";
    ASSERT_TRUE(WaitFor([&] { return Has(ben.observer.chat, line); }));
    EXPECT_TRUE(Has(w.host->observer.chat, line));
    Settle();
    EXPECT_EQ(std::count(ann.observer.chat.begin(), ann.observer.chat.end(), line), 1) << "only its own echo";
}

TEST_F(Windowless, AppliesTheCreatorsMuteToTheSeatNamed) {
    // No peer can take the creator's name; the host's table is told it here,
    // as a modified client would have to have it.
    const int16_t annSeat = ann.table().MySeat();
    const int16_t benSeat = ben.table().MySeat();
    w.host->table().SetConName(proto::kCreatorName, annSeat);
    ann.net->Link().SendData(proto::WithSeat(proto::Tag::DontTalk, benSeat), 0);
    ASSERT_TRUE(WaitFor([&] { return ben.table().Muted(); }));
    EXPECT_TRUE(ben.net->Talk().GetChat().InputLocked());
    ann.net->Link().SendData(proto::WithSeat(proto::Tag::DontTalk, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return w.host->table().Muted(); })) << "seat 0 is the host's own chat";
    ann.net->Link().SendData(proto::WithSeat(proto::Tag::WellTalk, benSeat), 0);
    ASSERT_TRUE(WaitFor([&] { return !ben.table().Muted(); }));
    EXPECT_FALSE(ann.table().Muted());
}

TEST_F(Windowless, KicksThroughTheSessionsKickFrame) {
    const int16_t benSeat = ben.table().MySeat();
    EXPECT_EQ(w.host->net->Talk().Kick("Ben", false), KickOutcome::Kicked);
    EXPECT_TRUE(w.host->net->Host().Seats().KickPending(benSeat));
    ASSERT_TRUE(WaitFor([&] { return ben.ui.Saw("box You Were Kicked"); }));
    w.host->clock.Advance(HostHandler::kKickDelayMs);
    ASSERT_TRUE(WaitFor([&] { return w.host->net->Host().Seats().Holder(benSeat) == SeatHolder::Nobody; }));
    EXPECT_TRUE(w.host->table().GetConName(benSeat).empty());
    EXPECT_FALSE(ann.ui.Left());
}

} // namespace
} // namespace zolu::loopback
