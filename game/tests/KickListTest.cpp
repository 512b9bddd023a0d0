/*
 * Tests the kick list: which seats appear as kick targets, how a selection arms the kick button,
 * and what a kick does to a bot, a player, a ban, a stale entry and two overlapping deadlines.
 * KickRig builds a hosted table with fixed seats and wires three helpers into one KickList:
 * DeadlineCloser implements KickActions with one fake-clock timer per seat, RefillingObserver
 * refills the list whenever the table asks, and a BanList receives bans. Each test picks an entry
 * with Select or Choose, calls Kick, then advances the harness clock to see connections close.
 */
#include "game/KickList.h"
#include "game/SeatKeeper.h"
#include "Harness.h"
#include "options/ConfigFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace zolu;
using namespace zolu::testing_support;
using proto::Tag;

namespace {

// Stands in for the host's connection handling: every kicked seat gets its own
// five-second deadline, after which its connection closes (which empties the
// seat, as the transport's close does).
class DeadlineCloser : public KickActions {
  public:
    // Looked up by PeerAddress; a seat with no entry yields an empty string, which the ban cases
    // use for an unknown address.
    std::map<int16_t, std::string> addresses;
    // Filled by ScheduleClose with the seat and the clock time of the kick.
    std::vector<std::pair<int16_t, int64_t>> scheduled; // seat, when
    // Seats whose timer fired, in firing order; the two-kick test checks this order.
    std::vector<int16_t> closed;

    // Seat 0 gets no timer; seats 1 up to kSeats - 1 each get their own, so two kicks never share
    // a deadline.
    explicit DeadlineCloser(Harness& h) : h_(h) {
        for (int16_t s = 1; s < kSeats; ++s) {
            timers_[s] = h.clock.MakeTimer();
            timers_[s]->SetInterval(SeatKeeper::kKickDelayMs);
            // The handler stops its own timer first, so it fires once per kick, then empties the
            // seat the way a closing connection would.
            timers_[s]->SetHandler([this, s] {
                timers_[s]->Stop();
                closed.push_back(s);
                h_.table.RemovePlayer(s);
            });
        }
    }
    // The seat's timer fires kKickDelayMs after this call, measured on the harness clock.
    void ScheduleClose(int16_t seat) override {
        scheduled.emplace_back(seat, h_.clock.Now());
        timers_[seat]->Start();
    }
    std::string PeerAddress(int16_t seat) const override {
        const auto it = addresses.find(seat);
        return it == addresses.end() ? std::string() : it->second;
    }
    // A seat is reported as Bot only while the table marks it a bot; a human or empty seat reports
    // Nobody.
    SeatHolder Holder(int16_t seat) const override {
        return h_.table.GetBot(seat) ? SeatHolder::Bot : SeatHolder::Nobody;
    }
    // Empties the seat at once and records it; the bot case expects exactly seat 1 here and
    // nothing in scheduled.
    void FreeSeat(int16_t seat) override {
        freed.push_back(seat);
        h_.table.RemovePlayer(seat);
    }
    std::vector<int16_t> freed;

  private:
    Harness& h_;
    std::array<std::unique_ptr<Timer>, kSeats> timers_;
};

// The window refills the list whenever the table asks.
class RefillingObserver : public RecordingObserver {
  public:
    // Set after construction because the KickList member is built after the observer.
    KickList* list = nullptr;
    void RefillKickList() override {
        // The base call runs first so the request is still recorded before the list is refilled.
        RecordingObserver::RefillKickList();
        if (list) list->FillKickList();
    }
};

// Seats: 0 Host, 1 bot Vizeri, 2 Ann, 3 RN8W, 4 Ghost (named, no connection),
// 5 empty, 6 bot Zidu Raduv.
struct KickRig {
    // Members are built in declaration order: closer and list hold references to the members above
    // them.
    Harness h;
    RefillingObserver observer;
    DeadlineCloser closer{h};
    BanList bans;
    KickList list{h.table, h.link, closer, bans, observer};

    // Passing false builds a client rig, whose list holds only the header.
    explicit KickRig(bool hosting = true) : h(1, hosting) {
        h.table.SetObserver(&observer);
        observer.list = &list;
        h.table.StartGame();
        AddBot(1);
        h.Join(2, "Ann");
        h.Join(3, "RN8W");
        // Ghost gets a name without Join, so it has no connection and never shows in the list.
        h.table.SetConName("Ghost", 4);
        AddBot(6);
        closer.addresses = {{2, "10.0.0.7"}, {3, "10.0.0.8"}};
        // The list is opened and the recorded traffic dropped, so each test sees only what it
        // causes.
        list.TableOpened();
        h.Forget();
    }
    void AddBot(int seat) {
        h.table.SetConName(BotNames[seat], seat);
        h.table.SetBot(seat, true);
        h.table.SetPlaying(seat, true);
    }
    // Selects the entry with `text`; false when it is not listed.
    bool Choose(std::string_view text) {
        // Entry 0 is the "Users:" header and bots carry " (BoT)", so text must match the full
        // entry as listed.
        const auto& e = list.Entries();
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i] == text) {
                list.Select(static_cast<int>(i));
                return true;
            }
        return false;
    }
};

using Entries = std::vector<std::string>;

struct ListCase {
    const char* what;
    bool hosting;
    bool creatorUnkickable;
    bool reopened; // the table opened again afterwards
    Entries entries;
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.what;
}

class KickListFill : public testing::TestWithParam<ListCase> {};

TEST_P(KickListFill, ListsBotsAndConnectedPlayers) {
    const auto& c = GetParam();
    KickRig r(c.hosting);
    // Selecting entry 1 first shows that every refill puts the choice back on the header and
    // disarms the button.
    r.list.Select(1);
    // SetCreatorUnkickable and TableOpened refill the list themselves; an explicit fill is needed
    // only when neither ran.
    if (c.creatorUnkickable) r.list.SetCreatorUnkickable();
    if (c.reopened) r.list.TableOpened();
    if (!c.creatorUnkickable && !c.reopened) r.list.FillKickList();

    EXPECT_EQ(r.list.Entries(), c.entries);
    EXPECT_EQ(r.list.Selected(), 0);
    EXPECT_FALSE(r.list.KickEnabled());
}

// Seat 0, Ghost and the empty seat 5 appear in no case; RN8W drops out once it is the unkickable
// creator and returns when the table opens again.
INSTANTIATE_TEST_SUITE_P(
    Kick, KickListFill,
    testing::Values(
        ListCase{
            "everybody", true, false, false, {"Users:", "Vizeri (BoT)", "Ann", "RN8W", "Zidu Raduv (BoT)"}},
        ListCase{
            "the creator left out", true, true, false, {"Users:", "Vizeri (BoT)", "Ann", "Zidu Raduv (BoT)"}},
        ListCase{"a new table lists the creator again",
                 true,
                 true,
                 true,
                 {"Users:", "Vizeri (BoT)", "Ann", "RN8W", "Zidu Raduv (BoT)"}},
        ListCase{"a client kicks nobody", false, false, false, {"Users:"}}));

TEST(Kick, MenuPlaysItsSoundAndOnlyARealEntryArmsTheButton) {
    KickRig r;
    r.list.OpenKickMenu();
    EXPECT_TRUE(r.list.FrameShown());
    EXPECT_TRUE(r.observer.Heard("Select Target"));
    EXPECT_FALSE(r.list.KickEnabled());

    r.list.Select(2);
    EXPECT_TRUE(r.list.KickEnabled());
    // Index 99 is past the entries, so the choice stays at 2.
    r.list.Select(99); // not an entry: the choice stays
    EXPECT_EQ(r.list.Selected(), 2);
    r.list.Select(0);
    EXPECT_FALSE(r.list.KickEnabled());
    // With the header selected Kick does nothing and nothing reaches the link.
    EXPECT_EQ(r.list.Kick(), KickOutcome::Nothing);
    EXPECT_TRUE(r.h.link.sent.empty());

    r.list.CloseKickMenu();
    EXPECT_FALSE(r.list.FrameShown());
}

struct KickCase {
    const char* what;
    const char* entry;
    bool ban;
    std::string address; // the peer address the host knows for Ann
    KickOutcome outcome;
    Entries banned;
};
void PrintTo(const KickCase& c, std::ostream* os) {
    *os << c.what;
}

class KickOne : public testing::TestWithParam<KickCase> {};

TEST_P(KickOne, RemovesABotAtOnceAndAPlayerLater) {
    const auto& c = GetParam();
    KickRig r;
    // Overrides Ann's address per case; an empty string makes the address unknown.
    r.closer.addresses[2] = c.address;
    ASSERT_TRUE(r.Choose(c.entry));
    r.list.SetBan(c.ban);

    EXPECT_EQ(r.list.Kick(), c.outcome);
    EXPECT_EQ(r.bans.Entries(), c.banned);

    // A bot is freed at once without GetOut, the remaining player gets UserDisc, and the
    // observer's refill drops the bot's entry and resets the choice.
    if (c.outcome == KickOutcome::BotRemoved) {
        EXPECT_TRUE(r.h.table.GetConName(1).empty());
        EXPECT_FALSE(r.h.table.GetBot(1));
        EXPECT_TRUE(r.closer.scheduled.empty());
        EXPECT_EQ(r.closer.freed, (std::vector<int16_t>{1})) << "through the seat's keeper";
        EXPECT_EQ(r.h.link.Count(Tag::GetOut), 0);
        EXPECT_EQ(r.h.link.To(2, Tag::UserDisc).size(), 1u);
        EXPECT_FALSE(r.Choose("Vizeri (BoT)")) << "the list follows the seats";
        EXPECT_EQ(r.list.Selected(), 0);
        return;
    }
    // The player gets the message and five seconds before the connection goes.
    ASSERT_EQ(r.h.link.sent.size(), 1u);
    EXPECT_EQ(r.h.link.sent[0].seat, 2);
    EXPECT_EQ(r.h.link.sent[0].text, "[GET--OUT]");
    ASSERT_EQ(r.closer.scheduled.size(), 1u);
    EXPECT_EQ(r.closer.scheduled[0].first, 2);
    EXPECT_EQ(r.h.table.GetConName(2), "Ann");
    r.h.clock.Advance(SeatKeeper::kKickDelayMs);
    EXPECT_TRUE(r.h.table.GetConName(2).empty());
    EXPECT_FALSE(r.Choose("Ann"));
}

INSTANTIATE_TEST_SUITE_P(
    Kick, KickOne,
    testing::Values(
        KickCase{"a bot, the ban box makes no difference",
                 "Vizeri (BoT)",
                 true,
                 "10.0.0.7",
                 KickOutcome::BotRemoved,
                 {}},
        KickCase{"a player", "Ann", false, "10.0.0.7", KickOutcome::Kicked, {}},
        KickCase{"a player with a ban", "Ann", true, "10.0.0.7", KickOutcome::KickedAndBanned, {"10.0.0.7"}},
        KickCase{"a player whose address is unknown", "Ann", true, "", KickOutcome::KickedBanRefused, {}},
        KickCase{"a player with an address the list cannot hold",
                 "Ann",
                 true,
                 "::1",
                 KickOutcome::KickedBanRefused,
                 {}}));

TEST(Kick, BanIsKeptByConfigsIni) {
    KickRig r;

    // The ban goes into the list the options own, which Configs.ini stores.
    GameSettings settings;
    ConfigModel model;
    ConfigFile file(settings, model, [] { return 0.5; });
    // This list writes into model.Options.Bans instead of the rig's own BanList, so the ban is
    // part of what SaveConfigs stores.
    KickList list(r.h.table, r.h.link, r.closer, model.Options.Bans, r.observer);
    list.Select(2);
    list.SetBan(true);
    ASSERT_EQ(list.Entries()[2], "Ann");
    ASSERT_EQ(list.Kick(), KickOutcome::KickedAndBanned);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Configs.ini");
    ASSERT_TRUE(file.SaveConfigs(path));

    GameSettings settingsAgain;
    ConfigModel modelAgain;
    ConfigFile fileAgain(settingsAgain, modelAgain, [] { return 0.5; });
    ASSERT_TRUE(fileAgain.LoadConfigs(path));
    // A fresh model loaded from the file holds Ann's address and not RN8W's, so only the kicked
    // player was banned.
    EXPECT_TRUE(modelAgain.Options.Bans.Contains("10.0.0.7"));
    EXPECT_FALSE(modelAgain.Options.Bans.Contains("10.0.0.8"));
}

// Seats change between filling the list and pressing the button; the kick
// must not hit whoever sits there now.
TEST(Kick, StaleEntryHitsNobody) {
    KickRig r;
    ASSERT_TRUE(r.Choose("Ann"));
    // The connection is dropped and restored around the rename without any refill, so the list
    // still shows Ann at the chosen index.
    r.h.link.connected[2] = false; // Ann's connection is gone...
    r.h.table.SetConName("Bob", 2);
    r.h.link.connected[2] = true; // ...and Bob sits there, before any refill

    // Kick notices that the seat no longer holds the listed person and sends, schedules and frees
    // nothing.
    EXPECT_EQ(r.list.Kick(), KickOutcome::Nothing);
    EXPECT_TRUE(r.h.link.sent.empty());
    EXPECT_TRUE(r.closer.scheduled.empty());
    // Bob is listed by the time Kick returns, so the list has been refilled.
    EXPECT_TRUE(r.Choose("Bob"));
}

// Two kicks three seconds apart: each connection closes five seconds after its
// own kick, and a newcomer in the first seat is not dropped by the second.
TEST(Kick, TwoKicksWithinFiveSecondsKeepTheirOwnDeadlines) {
    KickRig r;
    ASSERT_TRUE(r.Choose("Ann"));
    ASSERT_EQ(r.list.Kick(), KickOutcome::Kicked);
    // Ann's deadline falls at kKickDelayMs and RN8W's at 3000 + kKickDelayMs.
    r.h.clock.Advance(3000);
    ASSERT_TRUE(r.Choose("RN8W"));
    ASSERT_EQ(r.list.Kick(), KickOutcome::Kicked);

    // The clock now stands 1 ms before Ann's deadline; the next millisecond closes seat 2 only.
    r.h.clock.Advance(SeatKeeper::kKickDelayMs - 3000 - 1);
    EXPECT_EQ(r.h.table.GetConName(2), "Ann");
    r.h.clock.Advance(1);
    EXPECT_TRUE(r.h.table.GetConName(2).empty());
    EXPECT_EQ(r.h.table.GetConName(3), "RN8W");
    // Ann's removal went through the table, whose refill request rebuilt the list without her.
    EXPECT_EQ(r.list.Entries(), (Entries{"Users:", "Vizeri (BoT)", "RN8W", "Zidu Raduv (BoT)"}));

    // Carl takes seat 2 after its timer has stopped itself, so RN8W's deadline 3000 ms later
    // closes seat 3 alone.
    r.h.Join(2, "Carl");
    r.h.clock.Advance(3000);
    EXPECT_TRUE(r.h.table.GetConName(3).empty());
    EXPECT_EQ(r.h.table.GetConName(2), "Carl");
    EXPECT_EQ(r.closer.closed, (std::vector<int16_t>{2, 3}));
    // Carl joined after the last refill, so the list is filled by hand before choosing him.
    r.list.FillKickList();
    EXPECT_TRUE(r.Choose("Carl"));
}

} // namespace
