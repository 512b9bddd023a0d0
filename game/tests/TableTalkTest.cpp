// The chat, kicks and spectating of one hosted table and its guests, through
// the host's and the clients' message handlers, without sockets: every copy
// has its own table and handlers, and a wire in between carries the messages.
#include "game/TableTalk.h"

#include "game/ClientHandler.h"
#include "game/HostHandler.h"
#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/protocol/Names.h"
#include "game/protocol/Tags.h"
#include "game/tests/Harness.h"
#include "options/BanList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>

namespace zolu {
namespace {

using proto::Tag;
using testing_support::RecordingObserver;

// Card indices for the rigged hands of the spectating test at the end of the file.
constexpr CardIndex BlueOne = 1, BlueSeven = 25, BlueNine = 33, BlueMerv = 53;
// "Shalom" in Windows-1255 Hebrew letters, with a second word and digits.
const std::string kHebrew = "\xF9\xEC\xE5\xED \xE7\xE1\xF8\xE9\xED 123!";

// Declared ahead because Copy holds a Room reference while Room owns the Copies.
struct Room;

// Counts each chat event, so tests can check how many beeps, vuzars and input clears occurred and
// which notices were shown.
class RecordingChatEvents : public ChatEvents {
  public:
    int beeps = 0, vuzars = 0, clears = 0;
    std::vector<std::string> notices;
    void Beep() override { ++beeps; }
    void ShowNotice(std::string_view text) override { notices.emplace_back(text); }
    void ShowVuzar() override { ++vuzars; }
    void ClearInput() override { ++clears; }
};

// One copy of the program: a table with both handlers and the talk around it,
// hosting or joined to the room's host.
struct Copy : TableLink, HostServices, ClientUi, ClientTransport {
    Copy(Room& room, std::string name, std::string address, bool hosting);
    // The talk is reset in the destructor body, which runs before any member of the copy is
    // destroyed.
    ~Copy() override { talk.reset(); }

    // TableLink
    void SendData(const std::string& text, int16_t seat) override;
    void SendToEverybody(const std::string& text, int16_t except) override;
    bool AmIHosting() const override { return hosting; }
    // Only the host answers from its seat records. For seat 0 the answer is whether this copy
    // hosts, so on a guest every seat reads as not connected.
    bool GetConnected(int16_t seat) const override {
        if (seat == 0) return hosting;
        return hosting && host.Seats().Connected(seat);
    }
    bool GetAway(int16_t seat) const override { return hosting && host.Seats().Away(seat); }

    // HostServices
    std::string PeerAddress(int16_t seat) const override;
    bool ConnectionOpen(int16_t seat) const override;
    void CloseConnection(int16_t seat) override;
    bool IsBanned(const std::string& a) const override { return bans.Contains(a); }
    void AddBannedIP(const std::string& a) override { bans.AddBannedIP(a); }
    std::string Password() const override { return {}; }
    bool GameLocked() const override { return false; }
    int16_t MaxPlayers() const override { return 8; }
    proto::ServerInfoInput ServerInfo() const override { return {"Talk", 20000}; }

    // ClientUi and ClientTransport
    void YouAreConnected() override {}
    void ReturnHere() override { log.push_back("lobby"); }
    void ShowError(const std::string& t) override { log.push_back("error " + t); }
    std::string PlayerName() const override { return name; }
    // Answers any password prompt with no password.
    void AskPassword(std::string_view, PasswordAnswer answer) override { answer(std::nullopt); }
    void ShowMessage(BoxKind, std::string_view text) override { log.emplace_back(text); }
    void ResetConnection() override { log.push_back("reset"); }
    void CloseLink() override;
    std::string HostAddress() const override { return "10.0.0.1"; }

    // True only when the line appears exactly once, so a line delivered twice also fails.
    bool Heard(std::string_view line) const {
        return std::count(observer.chat.begin(), observer.chat.end(), line) == 1;
    }

    Room& room;
    std::string name;
    std::string address;
    bool hosting;
    bool closesWhenKicked = true; // a modified client keeps its end open
    int16_t seat = -1;            // a guest's seat at the host; -1 while outside
    GameSettings settings;
    // A fixed seed, so deals come out the same on every run.
    SeededRandom random{7};
    RecordingObserver observer;
    RecordingChatEvents events;
    BanList bans;
    Table table;
    HostHandler host;
    ClientHandler client;
    std::unique_ptr<TableTalk> talk;
    std::vector<std::string> log;
};

// The seat is the guest's seat whichever way the note travels, and toHost gives the direction.
struct Note {
    int16_t seat; // the guest's seat at the host
    bool toHost;
    std::string text;
};

// The host and its guests on one wire. Messages wait until Pump delivers them,
// in the order they were sent, as the transport's queue would.
struct Room {
    ManualTimers clock;
    std::deque<Note> wire;
    std::vector<std::unique_ptr<Copy>> copies;
    std::vector<Note> sent; // every message that crossed the wire

    // The constructor puts the host in the vector first, so front() is always the host.
    Copy& Host() { return *copies.front(); }

    // The host's handler must be watching before any guest knocks, because Knock hands its version
    // message straight to it through Pump.
    explicit Room(const std::string& hostName = "Host") {
        copies.push_back(std::make_unique<Copy>(*this, hostName, "10.0.0.1", true));
        Host().table.SetPlayerName(hostName);
        Host().table.StartGame();
        Host().host.StartWatching();
        Host().talk->TableOpened();
    }

    Copy* GuestAt(int16_t seat) {
        for (auto& c : copies)
            if (!c->hosting && c->seat == seat) return c.get();
        return nullptr;
    }

    // A new copy knocks and goes through the whole handshake.
    Copy& Join(const std::string& name, const std::string& address) {
        // The copy is stored before Knock, so GuestAt can find it once its seat is set.
        copies.push_back(std::make_unique<Copy>(*this, name, address, false));
        Copy& guest = *copies.back();
        Knock(guest);
        return guest;
    }
    void Knock(Copy& guest) {
        // Takes the lowest seat from 1 with neither an open connection nor a bot. For example,
        // with a guest in seat 1 and a bot in seat 2 the next knock takes seat 3, and a seat freed
        // by Drop becomes the lowest free one again.
        int16_t free = 1;
        while (free < kSeats && (Host().ConnectionOpen(free) || Host().table.GetBot(free)))
            ++free;
        // If every seat is taken the test fails, and ASSERT returns from Knock alone, leaving the
        // guest's seat as it was.
        ASSERT_LT(free, kSeats);
        // Setting the seat makes ConnectionOpen true for it, which lets the host's handshake
        // answers through SendData.
        guest.seat = free;
        // The handshake starts with the version message; Pump then runs the whole exchange until
        // the wire is empty.
        guest.SendData(proto::WithText(Tag::GameVer, "1.09a"), 0);
        Pump();
    }

    // A bot in the next free seat, named the way the host names its bots.
    int16_t AddBot() {
        // The same free-seat search as Knock, so a bot never takes a guest's seat.
        int16_t s = 1;
        while (s < kSeats && (Host().ConnectionOpen(s) || Host().table.GetBot(s)))
            ++s;
        Host().table.SetBot(s, true);
        // The bot's name reaches the host's handler as a name message from that seat, so it is
        // handled the way a guest's name would be.
        Host().host.ProcessServerData(s, proto::TagText(Tag::UserName), BotNames[s]);
        Pump();
        return s;
    }

    // Every post is also kept in sent; tests clear it after setup so that only the traffic under
    // test is checked.
    void Post(Note note) {
        sent.push_back(note);
        wire.push_back(std::move(note));
    }

    // Delivering a note can post more notes, so the loop runs until the wire stays empty. A note
    // for a seat with no guest is dropped, whichever way it was going.
    void Pump() {
        while (!wire.empty()) {
            Note n = std::move(wire.front());
            wire.pop_front();
            const auto split = proto::SplitMessage(n.text);
            if (n.toHost) {
                // A guest that has gone is no longer heard, even when its note was already on the
                // wire.
                if (Host().ConnectionOpen(n.seat))
                    Host().host.ProcessServerData(n.seat, split.comType, split.theCommand);
            } else if (Copy* guest = GuestAt(n.seat)) {
                guest->client.ProcessClientData(split.comType, split.theCommand);
            }
        }
    }

    // The host's end of a guest's connection is gone.
    void Drop(int16_t seat) {
        // The seat is cleared before the host is told, so ConnectionOpen is already false while
        // the host's handler reacts to the close.
        if (Copy* guest = GuestAt(seat)) guest->seat = -1;
        Host().host.ConnectionClosed(seat);
        Pump();
    }

    // Moves the shared manual clock on by ms and then delivers whatever the timers posted.
    void Advance(int64_t ms) {
        clock.Advance(ms);
        Pump();
    }

    // True when the host's chat shows the abuse warning; every test expects that ordinary traffic
    // never triggers it.
    bool Abused() const {
        const auto& chat = copies.front()->observer.chat;
        return std::find(chat.begin(), chat.end(),
                         "- note that a user has been suspected to be an abuser!") != chat.end();
    }
};

// The table, the host handler and the client handler all get this copy as their services, and all
// share the room's clock. The observer is attached before the talk is built over them.
Copy::Copy(Room& r, std::string n, std::string a, bool h)
    : room(r), name(std::move(n)), address(std::move(a)), hosting(h), table(settings, *this, r.clock, random),
      host(table, *this, *this, r.clock), client(table, *this, *this, *this) {
    table.SetObserver(&observer);
    talk = std::make_unique<TableTalk>(TableTalk::Parts{.table = table,
                                                        .link = *this,
                                                        .output = observer,
                                                        .timers = r.clock,
                                                        .events = events,
                                                        .bans = bans,
                                                        .host = host,
                                                        .client = &client});
}

void Copy::SendData(const std::string& text, int16_t to) {
    // A guest reaches only the host, and only while seated; the target seat is ignored and a guest
    // outside the room sends nothing.
    if (!hosting) {
        if (seat > 0) room.Post({seat, true, text});
        return;
    }
    // Handshake answers reach a seat that is not admitted yet; bots get nothing.
    if (IsRemoteSeat(to) && !table.GetBot(to) && ConnectionOpen(to)) room.Post({to, false, text});
}

// Only the host broadcasts, posting one note to each connected seat other than except that holds
// no bot.
void Copy::SendToEverybody(const std::string& text, int16_t except) {
    if (!hosting) return;
    for (int16_t s = 1; s < kSeats; ++s)
        if (s != except && GetConnected(s) && !table.GetBot(s)) room.Post({s, false, text});
}

// The address of the guest in that seat, or empty when there is none; the kick tests check bans
// against this address.
std::string Copy::PeerAddress(int16_t s) const {
    const Copy* guest = room.GuestAt(s);
    return guest ? guest->address : std::string();
}

bool Copy::ConnectionOpen(int16_t s) const {
    return room.GuestAt(s) != nullptr;
}

// Closing from the host's side goes through Drop, so the guest loses its seat and the host's
// handler hears of the close.
void Copy::CloseConnection(int16_t s) {
    room.Drop(s);
}

// Called on a kicked guest. When closesWhenKicked is false the guest keeps its seat, and the host
// has to close the seat itself once the grace is over.
void Copy::CloseLink() {
    if (closesWhenKicked && seat > 0) room.Drop(seat);
}

// ---- chat ----------------------------------------------------------------------------------------

struct ChatCase {
    const char* what;
    int speaker;      // 0 the host, 1 Ann, 2 Ben
    bool raw;         // sent as a bare message, past the speaker's own chat line
    std::string text; // what is typed or sent
    std::string line; // what every table shows
};
void PrintTo(const ChatCase& c, std::ostream* os) {
    *os << c.what;
}

class ChatOverTheWire : public testing::TestWithParam<ChatCase> {};

// Two guests and a bot; sent and every chat log are cleared after setup so that only this line's
// traffic counts.
TEST_P(ChatOverTheWire, ReachesEveryTableOnceFilteredAndCut) {
    const ChatCase& c = GetParam();
    Room room;
    room.Join("Ann", "10.0.0.2");
    room.Join("Ben", "10.0.0.3");
    // The bot's seat must receive nothing, and the three chat checks below cover only the human
    // copies.
    room.AddBot();
    Copy& speaker = *room.copies[c.speaker];
    room.sent.clear();
    for (auto& copy : room.copies)
        copy->observer.chat.clear();

    // UGotMail sent to seat 0 is the chat message as it reaches the host, so a raw case reaches
    // the host without passing the speaker's own filtering.
    if (c.raw)
        speaker.SendData(proto::WithText(Tag::UGotMail, c.text), 0);
    else
        speaker.talk->GetChat().SendChatLine(c.text);
    room.Pump();

    // Copies 0 to 2 are the host and the two guests; each must show the expected line exactly once
    // and nothing else.
    for (std::size_t i = 0; i < 3; ++i) {
        const Copy& copy = *room.copies[i];
        // A raw sender bypassed its own chat and shows nothing itself.
        if (c.raw && static_cast<int>(i) == c.speaker) continue;
        EXPECT_TRUE(copy.Heard(c.line)) << copy.name;
        EXPECT_EQ(copy.observer.chat.size(), 1u) << copy.name;
    }
    EXPECT_FALSE(room.Abused());
    // What the host passes on, whatever it was sent.
    for (const Note& n : room.sent) {
        if (n.toHost) continue;
        EXPECT_LE(n.text.size(), kMaxChatLine + proto::kTagLength);
        EXPECT_LT(n.text.size(), proto::kMaxMessageLength);
    }
}

// Line breaks and control bytes are removed and the text is cut, raw or typed. Worked case:
// "a\r\n" and 20000 z keep the a and kMaxChatText - 1 z, because the a counts toward the limit.
// Likewise "hi\r\nHost: kick Ann" becomes one line, "Ben: hiHost: kick Ann".
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatOverTheWire,
    testing::Values(ChatCase{"the host's Hebrew line", 0, false, kHebrew, "Host: " + kHebrew},
                    ChatCase{"a guest's Hebrew line", 1, false, kHebrew, "Ann: " + kHebrew},
                    ChatCase{"a pasted line break cannot fake a speaker", 2, false, "hi\r\nHost: kick Ann",
                             "Ben: hiHost: kick Ann"},
                    ChatCase{"a raw line from a modified guest is filtered like typed chat", 1, true,
                             "x\r\nHost: bye\x07\xC8" + kHebrew, "Ann: xHost: bye" + kHebrew},
                    ChatCase{"20000 raw characters are cut like typed ones", 2, true,
                             "a\r\n" + std::string(20000, 'z'),
                             "Ben: a" + std::string(kMaxChatText - 1, 'z')},
                    ChatCase{"20000 typed characters", 0, false, std::string(20000, 'q'),
                             "Host: " + std::string(kMaxChatText, 'q')}),
    [](const testing::TestParamInfo<ChatCase>& info) { return "case" + std::to_string(info.index); });

// ---- slash commands ------------------------------------------------------------------------------

struct SlashCase {
    const char* line;
    int typist;        // 0 the host, 1 Ann
    std::string shown; // the typist's chat; empty: nothing
    std::string notice;
    // How many vuzar events the typist's copy must see.
    int vuzars;
};
void PrintTo(const SlashCase& c, std::ostream* os) {
    *os << c.line << " on " << c.typist;
}

class SlashOverTheWire : public testing::TestWithParam<SlashCase> {};

// The bot sits in seat 2, so the host's /connected lists it with (B), while the guest answers
// Unknown.
TEST_P(SlashOverTheWire, RunWhereTypedAndAreNeverSent) {
    const SlashCase& c = GetParam();
    Room room;
    room.Join("Ann", "10.0.0.2");
    room.AddBot(); // seat 2
    Copy& typist = *room.copies[c.typist];
    room.sent.clear();
    for (auto& copy : room.copies)
        copy->observer.chat.clear();

    typist.talk->GetChat().SendChatLine(c.line);
    room.Pump();

    // No command sends anything over the wire, not even /kick, which is not run as a command here.
    EXPECT_TRUE(room.sent.empty());
    const std::vector<std::string> want =
        c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown};
    EXPECT_EQ(typist.observer.chat, want);
    EXPECT_EQ(typist.events.notices,
              c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});
    EXPECT_EQ(typist.events.vuzars, c.vuzars);
    // No other copy shows any chat.
    for (auto& copy : room.copies)
        if (copy.get() != &typist) {
            EXPECT_TRUE(copy->observer.chat.empty()) << copy->name;
        }
}

INSTANTIATE_TEST_SUITE_P(Commands, SlashOverTheWire,
                         testing::Values(SlashCase{"/connected", 0, "Slots: 1, 2(B)", "", 0},
                                         SlashCase{"/connected", 1, "Slots: Unknown", "", 0},
                                         SlashCase{"/rn8w", 1, "", "RN8W ownz your ass", 0},
                                         SlashCase{"/vuzar", 0, "", "", 1}, SlashCase{"/vuzar", 1, "", "", 1},
                                         SlashCase{"/status", 0, "", "", 0}, // not the special game
                                         SlashCase{"/kick Ann", 0, "", "", 0},
                                         SlashCase{"/RN8W", 1, "", "", 0}));

// ---- muting ---------------------------------------------------------------------------------------

struct MuteCase {
    int16_t seat; // the creator's payload
    int muted;    // the copy whose chat is locked
};
class MuteOverTheWire : public testing::TestWithParam<MuteCase> {};

// The guest in seat 2 is named as the creator on the host, so its DontTalk and WellTalk are acted
// on. c.seat picks who is muted: seat 0 is the host and seat 1 the first guest.
TEST_P(MuteOverTheWire, TheCreatorLocksOneChatAndOthersStillReachIt) {
    const MuteCase& c = GetParam();
    Room room;
    room.Join("Ann", "10.0.0.2");
    room.Join("Ben", "10.0.0.3");
    // Nobody can join under the creator's name; one that says it is the
    // creator is taken at its word here.
    room.Host().table.SetConName(proto::kCreatorName, 2);
    room.copies[2]->SendData(proto::WithSeat(Tag::DontTalk, c.seat), 0);
    room.Pump();
    ASSERT_FALSE(room.Abused());

    Copy& muted = *room.copies[c.muted];
    // other is the host, unless the host is the one muted, in which case it is the first guest.
    Copy& other = *room.copies[c.muted == 0 ? 1 : 0];
    EXPECT_TRUE(muted.table.Muted());
    EXPECT_EQ(muted.events.clears, 1) << "the input line is emptied";
    EXPECT_FALSE(other.table.Muted());

    muted.talk->GetChat().SendChatLine("can you hear me");
    other.talk->GetChat().SendChatLine("still here");
    room.Pump();
    for (auto& copy : room.copies) {
        // The muted line must appear nowhere, not even on the muted copy's own table.
        EXPECT_EQ(std::count_if(
                      copy->observer.chat.begin(), copy->observer.chat.end(),
                      [](const std::string& l) { return l.find("can you hear me") != std::string::npos; }),
                  0)
            << copy->name;
        EXPECT_TRUE(copy->Heard(other.name + ": still here")) << copy->name;
    }

    // WellTalk with the same seat lifts the mute, after which the unmuted copy is heard again.
    room.copies[2]->SendData(proto::WithSeat(Tag::WellTalk, c.seat), 0);
    room.Pump();
    EXPECT_FALSE(muted.table.Muted());
    muted.talk->GetChat().SendChatLine("back");
    room.Pump();
    EXPECT_TRUE(other.Heard(muted.name + ": back"));
}

INSTANTIATE_TEST_SUITE_P(Seats, MuteOverTheWire, testing::Values(MuteCase{0, 0}, MuteCase{1, 1}));

// ---- kicks ----------------------------------------------------------------------------------------

struct KickCase {
    const char* what;
    bool bot;
    bool ban;
    bool closesItself; // the kicked copy closes its end on "[GET--OUT]"
};
void PrintTo(const KickCase& c, std::ostream* os) {
    *os << c.what;
}

class KickFromTheFrame : public testing::TestWithParam<KickCase> {};

// Knock gives the two guests seats 1 and 2, and the bot takes seat 3.
TEST_P(KickFromTheFrame, RemovesTheSeatAndBansOnlyWhenAsked) {
    const KickCase& c = GetParam();
    Room room;
    Copy& ann = room.Join("Ann", "10.0.0.2");
    ann.closesWhenKicked = c.closesItself;
    Copy& ben = room.Join("Ben", "10.0.0.3");
    const int16_t bot = room.AddBot();
    const std::string botName(BotNames[bot]);
    TableTalk& talk = *room.Host().talk;
    // Here the kick list reads the first guest, the second guest, then the bot with a (BoT)
    // suffix.
    EXPECT_EQ(talk.KickEntries(), (std::vector<std::string>{"Ann", "Ben", botName + " (BoT)"}));

    if (c.bot) {
        // A bot is removed at once, and no address is banned even when a ban is asked for.
        EXPECT_EQ(talk.Kick(botName + " (BoT)", c.ban), KickOutcome::BotRemoved);
        room.Pump();
        EXPECT_TRUE(room.Host().table.GetConName(bot).empty());
        EXPECT_TRUE(ben.Heard(botName + " has been removed."));
        EXPECT_TRUE(room.Host().bans.Entries().empty());
        return;
    }
    EXPECT_EQ(talk.Kick("Ann", c.ban), c.ban ? KickOutcome::KickedAndBanned : KickOutcome::Kicked);
    room.Pump();
    // The kicked guest is shown the kick message and then sent back to the lobby, in that order.
    EXPECT_EQ(ann.log, (std::vector<std::string>{"You Were Kicked", "lobby"}));
    EXPECT_TRUE(ann.observer.Heard("ASS KICK!"));
    // A guest that keeps its end open stays seated for kKickDelayMs while its chat is dropped. The
    // seat is emptied exactly when the delay ends and not one millisecond earlier.
    if (!c.closesItself) {
        // Until the grace is over the seat is still there, but it is not heard.
        EXPECT_EQ(room.Host().table.GetConName(1), "Ann");
        ann.SendData(proto::WithText(Tag::UGotMail, "I am still here"), 0);
        room.Pump();
        EXPECT_FALSE(ben.Heard("Ann: I am still here"));
        room.Advance(HostHandler::kKickDelayMs - 1);
        EXPECT_EQ(room.Host().table.GetConName(1), "Ann");
        room.Advance(1);
    }
    EXPECT_TRUE(room.Host().table.GetConName(1).empty());
    EXPECT_TRUE(ben.Heard("Ann has disconnected."));
    // The kicked guest's address is recorded only for a banned kick.
    EXPECT_EQ(room.Host().bans.Contains("10.0.0.2"), c.ban);

    // The same address tries again.
    ann.log.clear();
    // The same copy knocks again from the same address; seat 1, freed by the kick, is once more
    // the lowest free seat.
    room.Knock(ann);
    if (c.ban) {
        EXPECT_EQ(ann.log, (std::vector<std::string>{"You are banned from this game!", "lobby"}));
        EXPECT_TRUE(room.Host().table.GetConName(1).empty());
    } else {
        EXPECT_EQ(room.Host().table.GetConName(1), "Ann");
        EXPECT_TRUE(ann.table.Seat(1).ConName == "Ann");
    }
    EXPECT_FALSE(room.Abused());
}

INSTANTIATE_TEST_SUITE_P(Ways, KickFromTheFrame,
                         testing::Values(KickCase{"a bot at once", true, false, true},
                                         KickCase{"a bot, ban ignored", true, true, true},
                                         KickCase{"a guest that leaves", false, false, true},
                                         KickCase{"a guest that stays on", false, false, false},
                                         KickCase{"a guest banned", false, true, true},
                                         KickCase{"a guest banned that stays on", false, true, false}),
                         [](const testing::TestParamInfo<KickCase>& info) {
                             // Makes a valid test name by replacing every character that is not
                             // alphanumeric with an underscore, so "a bot, ban ignored" becomes
                             // a_bot__ban_ignored.
                             std::string n = info.param.what;
                             std::replace_if(
                                 n.begin(), n.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return n;
                         });

// The three guests take seats 1, 2 and 3. The first two keep their ends open, so each one is
// closed only by its own grace timer.
TEST(TwoKicks, WithinFiveSecondsEachKeepTheirGraceAndSpareTheNextPlayer) {
    Room room;
    Copy& ann = room.Join("Ann", "10.0.0.2");
    Copy& ben = room.Join("Ben", "10.0.0.3");
    Copy& cid = room.Join("Cid", "10.0.0.4");
    ann.closesWhenKicked = ben.closesWhenKicked = false;
    TableTalk& talk = *room.Host().talk;

    ASSERT_EQ(talk.Kick("Ann", false), KickOutcome::Kicked);
    // The kicks are 3000 ms apart, so at 5000 ms the first grace is over while the second still
    // has 3000 ms left.
    room.Advance(3000);
    ASSERT_EQ(talk.Kick("Ben", false), KickOutcome::Kicked);
    room.Advance(2000);
    EXPECT_TRUE(room.Host().table.GetConName(1).empty()) << "Ann's five seconds are over";
    EXPECT_EQ(room.Host().table.GetConName(2), "Ben") << "Ben's are not";

    // Dan takes Ann's seat before Ben's grace ends; Ben's close must not reach him.
    Copy& dan = room.Join("Dan", "10.0.0.5");
    // The first kicked seat is free again and is the lowest, so the new guest gets seat 1.
    ASSERT_EQ(dan.seat, 1);
    // At 8000 ms the second grace is over and seat 2 empties. The 20000 ms that follow check that
    // no leftover timer closes seat 1 or seat 3.
    room.Advance(3000);
    EXPECT_TRUE(room.Host().table.GetConName(2).empty());
    room.Advance(20000);
    EXPECT_EQ(room.Host().table.GetConName(1), "Dan");
    EXPECT_EQ(room.Host().table.GetConName(3), "Cid");
    dan.talk->GetChat().SendChatLine("hi");
    room.Pump();
    // The new guest in the reused seat is heard, so no kick carried over to the seat.
    EXPECT_TRUE(cid.Heard("Dan: hi"));
    EXPECT_FALSE(room.Abused());
}

// ---- spectating -----------------------------------------------------------------------------------

TEST(SpectateOverTheWire, WatchingInTheOwnTurnEndsItFirstAndThePlayerIsBackAtTheNextDeal) {
    Room room;
    Copy& ann = room.Join("Ann", "10.0.0.2");
    Copy& ben = room.Join("Ben", "10.0.0.3");
    Copy& host = room.Host();
    // After the deal, the test overwrites the cards so that the host's record of seat 1 and the
    // guest's own hand hold the same known cards.
    ASSERT_TRUE(host.table.Deal());
    room.Pump();

    // Ann's turn on a blue seven; she opens a run with a blue Merv.
    host.table.SetMyTurn(false);
    host.table.ReceiveDeal(proto::MakeDealText(BlueSeven, std::vector<CardIndex>{BlueNine, BlueNine}));
    host.table.ReplaceHand(1, std::vector<CardIndex>{BlueMerv, BlueOne});
    // The guest in seat 1 gets the same hand the host recorded for it, so the card laid matches on
    // both sides.
    ann.table.ReceiveDeal(proto::MakeDealText(BlueSeven, std::vector<CardIndex>{BlueMerv, BlueOne}));
    host.table.ShowTurn(1);
    // The broadcast YourTurn is how the guest's copy learns that it may play.
    host.SendToEverybody(proto::WithSeat(Tag::YourTurn, 1), 0);
    room.Pump();
    ASSERT_TRUE(ann.table.MyTurn());
    // Slot 1 holds the Merv; laying it opens a run, which allows ending the turn by hand.
    ann.table.PlayCardFromHand(1);
    room.Pump();
    ASSERT_EQ(host.table.GetGameCard(), BlueMerv);
    ASSERT_TRUE(ann.table.View().endTurnEnabled);

    // Spec is pressed while the run is still open, so the client has to end the turn before it
    // asks to watch.
    ann.talk->Spectate().PressSpec();
    room.Pump();
    EXPECT_FALSE(room.Abused()) << "the turn was ended before the seat went to watch";
    EXPECT_EQ(host.table.CurrentSeat(), 2) << "the turn passed on in order";
    EXPECT_EQ(host.table.GetGameCard(), BlueMerv);
    for (Copy* copy : {&host, &ann, &ben})
        EXPECT_EQ(StateOf(copy->table.Seat(1)), SeatState::Spectator) << copy->name;
    EXPECT_EQ(ann.table.MyHand().Occupied(), 0);
    EXPECT_TRUE(ann.table.View().unSpecShown);

    // Back during the round: waiting (yellow) until the next deal.
    ann.talk->Spectate().PressUnSpec();
    room.Pump();
    for (Copy* copy : {&host, &ann, &ben})
        EXPECT_EQ(StateOf(copy->table.Seat(1)), SeatState::Waiting) << copy->name;
    // Coming back gives no cards; the hand stays empty until the next deal.
    EXPECT_EQ(ann.table.MyHand().Occupied(), 0);

    // The round is ended on the host and GameOver is broadcast, so that Deal can start a new round
    // in which the waiting seat plays again.
    host.table.RoundOver();
    host.SendToEverybody(proto::Bare(Tag::GameOver), 0);
    ASSERT_TRUE(host.table.Deal());
    room.Pump();
    for (Copy* copy : {&host, &ann, &ben})
        EXPECT_EQ(StateOf(copy->table.Seat(1)), SeatState::Playing) << copy->name;
    EXPECT_GT(ann.table.MyHand().Occupied(), 0) << "dealt in again";
    EXPECT_GT(host.table.HandOf(1).Occupied(), 0);
}

} // namespace
} // namespace zolu
