// The host's message handling without sockets: joins, the checks on every move,
// abuse, late messages, kicks and chat relay.
#include "game/HostHandler.h"

#include "game/Chat.h"

#include "game/ManualTimers.h"
#include "game/Random.h"
#include "game/tests/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace zolu {
namespace {

using proto::Tag;
using testing_support::RecordingObserver;

// Cards by index: number n (0-based) in colour c (Blue, Green, Red, Yellow) is 4n+c+1.
constexpr CardIndex BlueOne = 1, BlueTwo = 5, RedTwo = 7, BlueThree = 9, BlueFive = 17, RedFive = 19,
                    BlueSeven = 25, RedSeven = 27, BlueNine = 33, ColorChanger = 39, BluePlus = 45,
                    BlueMerv = 53, UltiPlusThree = 57, BlueBlank = 58, RedBlank = 60, BluePlusThree = 62,
                    RedPlusThree = 64;

// Builds the text a client sends the host to lay `card` from hand slot `slot`. The cases below use
// slot 0 for the blank that names a colour changer's colour, since that card comes from no hand
// slot.
std::string Lay(CardIndex card, int slot) {
    return proto::GotCardToHost(card, static_cast<int16_t>(slot));
}
// The code must name the card that ended the turn: after laying a five, End of that five passes,
// End of another card is abuse, and -1 (a draw code) is abuse as well.
std::string End(int code) {
    return proto::EndTurn(static_cast<int16_t>(code));
}

// One recorded delivery: the client seat it went to and the full text, starting with its bracketed
// tag.
struct Sent {
    int16_t seat;
    std::string text;
};

// Delivers as the transport does, except that handshake texts reach a seat
// that is not yet admitted (the transport lets those through).
class Link : public TableLink {
  public:
    // Lets the link skip bot seats, which have no connection to deliver to; it is set in the
    // fixture's constructor.
    const Table* table = nullptr;
    const SeatKeeper* keeper = nullptr; // answers Connected and Away, as the session asks it
    // Every delivery in the order it was made; fixtures clear it to look only at what follows.
    std::vector<Sent> sent;

    // A single send is recorded for any seat 1..7 whether or not the seat is admitted, so replies
    // such as the refusal texts to a seat still in its handshake can be checked. Seat 0 and
    // out-of-range seats are dropped.
    void SendData(const std::string& text, int16_t seat) override {
        if (seat >= 1 && seat <= 7 && !(table && table->GetBot(seat))) sent.push_back({seat, text});
    }
    // A broadcast reaches only seats the seat keeper calls connected, skipping `except` and bots,
    // so a seat still joining hears nothing addressed to everybody.
    void SendToEverybody(const std::string& text, int16_t except) override {
        for (int16_t s = 1; s < 8; ++s)
            if (s != except && GetConnected(s) && !(table && table->GetBot(s))) sent.push_back({s, text});
    }
    bool AmIHosting() const override { return true; }
    // Seat 0 is the host itself and always counts; any other seat counts only once a keeper is
    // attached and says so, and none count before that.
    bool GetConnected(int16_t seat) const override {
        return seat == 0 || (keeper && keeper->Connected(seat));
    }
    // Without a keeper no seat is away.
    bool GetAway(int16_t seat) const override { return keeper && keeper->Away(seat); }
};

// Stands in for the transport and the host's settings: `open` plays the part of live connections,
// while `closed` and `bans` record what the handler asked for.
class Services : public HostServices {
  public:
    // Must be set before CloseConnection or Drop runs, because both report back to the handler;
    // the fixture does so in its constructor.
    HostHandler* handler = nullptr;
    // Set by Knock; index 0 is never used, as ConnectionOpen only answers for seats 1..7.
    std::array<bool, 8> open{};
    std::vector<int16_t> closed;
    std::vector<std::string> bans;
    std::string password;
    bool locked = false;
    int16_t maxPlayers = 8;

    // Each seat gets its own address built from its number, so a ban list holding seat 1's address
    // refuses seat 1 and no other seat.
    std::string PeerAddress(int16_t seat) const override { return "10.0.0." + std::to_string(seat); }
    bool ConnectionOpen(int16_t seat) const override { return seat > 0 && seat < 8 && open[seat]; }
    // Marks the seat closed before telling the handler, so the handler already sees no open
    // connection when it reacts, and the seat is recorded in `closed` so tests can tell a
    // host-side close from a drop.
    void CloseConnection(int16_t seat) override {
        closed.push_back(seat);
        open[seat] = false;
        handler->ConnectionClosed(seat);
    }
    // Exact string match over the whole list; an empty list bans nobody.
    bool IsBanned(const std::string& a) const override {
        return std::find(bans.begin(), bans.end(), a) != bans.end();
    }
    void AddBannedIP(const std::string& a) override { bans.push_back(a); }
    std::string Password() const override { return password; }
    bool GameLocked() const override { return locked; }
    int16_t MaxPlayers() const override { return maxPlayers; }
    proto::ServerInfoInput ServerInfo() const override { return {"Test", 20000}; }
    // As the transport moves a returning player's connection into its held seat.
    bool MoveConnection(int16_t from, int16_t to) override {
        if (open[to] || !open[from]) return false;
        open[to] = true;
        open[from] = false;
        return true;
    }
    // The peer's end goes without a word, as a dropped network makes it go.
    void Drop(int16_t seat) {
        open[seat] = false;
        handler->ConnectionClosed(seat);
    }
};

// Members are built in declaration order: the table needs the settings, link, clock and random
// above it, the chat needs the table, link and observer, and the handler comes last because it
// takes the table and link.
struct HostTable : ::testing::Test {
    GameSettings settings;
    ManualTimers clock;
    SeededRandom random{11};
    Link link;
    Services services;
    RecordingObserver observer;
    Table table{settings, link, clock, random};
    ChatEvents chatEvents;
    Chat chat{table, link, observer, clock, chatEvents};
    HostHandler handler{table, link, services, clock};

    // The link's connection answers come from the handler's seat keeper, so a seat counts as
    // connected only as far as the handler admitted it. The table is opened with StartGame before
    // StartWatching, and every test starts from that state.
    HostTable() {
        handler.SetChat(&chat);
        link.table = &table;
        link.keeper = &handler.Seats();
        services.handler = &handler;
        table.SetObserver(&observer);
        table.SetPlayerName("Host");
        table.StartGame();
        handler.StartWatching();
    }

    // Splits the raw text into tag and payload as the transport does, then hands both to the
    // handler as if they came from `seat`.
    void Send(int seat, const std::string& text) {
        const auto split = proto::SplitMessage(text);
        handler.ProcessServerData(static_cast<int16_t>(seat), split.comType, split.theCommand);
    }
    // Opens a connection for the seat without saying anything, which starts a join the handler
    // must time out or finish.
    void Knock(int seat) { services.open[seat] = true; }
    // Sends the handshake in the order a client uses: version, the password only when one is set,
    // then the name. The default version is one FitVersion accepts in every mode.
    void Join(int seat, const std::string& name, const std::string& version = "1.09a") {
        Knock(seat);
        Send(seat, "[GAME-VER]" + version);
        if (!services.password.empty()) Send(seat, "[PASSWORD]" + services.password);
        Send(seat, "[USERNAME]" + name);
    }
    // Keeps the first ten characters of each text to `seat`, the length of a bracketed tag such as
    // "[REQ-USER]"; shorter texts are kept whole.
    std::vector<std::string> TagsTo(int seat) const {
        std::vector<std::string> tags;
        for (const auto& s : link.sent)
            if (s.seat == seat) tags.push_back(s.text.substr(0, std::min<std::size_t>(10, s.text.size())));
        return tags;
    }
    // Admitted means the keeper reports a connection and the table holds a name for the seat; a
    // seat in its handshake has the first without the second.
    bool Admitted(int seat) const { return link.GetConnected(seat) && !table.Seat(seat).ConName.empty(); }
    // Detects abuse by the notice the host writes to its own chat, not by the seat being closed.
    bool Abused() const {
        return std::find(observer.chat.begin(), observer.chat.end(),
                         "- note that a user has been suspected to be an abuser!") != observer.chat.end();
    }

    // Seats 1 and 2 joined and dealt; then the pile, seat 1's hand and the turn are chosen.
    void Rig(CardIndex pile, std::vector<CardIndex> hand, int current = 1) {
        // Joins only seats not yet admitted, so a test may join seat 1 or 2 itself first, or call
        // Rig again in a loop.
        if (!Admitted(1)) Join(1, "Ann");
        if (!Admitted(2)) Join(2, "Ben");
        // A failed ASSERT here leaves only this helper; callers that go on regardless get their
        // own failures later.
        if (!table.RoundInProgress()) {
            ASSERT_TRUE(table.Deal());
        }
        table.SetMyTurn(false);
        // Gives the host seat a two-card hand and sets the pile, through the same deal text a
        // client would receive.
        table.ReceiveDeal(proto::MakeDealText(pile, std::vector<CardIndex>{BlueNine, BlueNine}));
        // The case's hand goes into seat 1 in slot order, so slot n holds hand[n-1].
        table.ReplaceHand(1, hand);
        table.ReplaceHand(2, std::vector<CardIndex>{RedSeven, RedSeven, RedSeven});
        // Sending the table's own count text back through ApplyCounts brings the shown card counts
        // in line with the replaced hands.
        table.ApplyCounts(table.CountsText());
        table.ShowTurn(current);
        // Cleared so that each test sees only what its own messages cause.
        link.sent.clear();
        observer.chat.clear();
    }
};

// Seat 1 becomes a watcher before the second join, so the newcomer's sequence includes a watcher
// description; the player already seated receives only an updated user list.
TEST_F(HostTable, AdmissionSendsTheJoinSequenceInOrder) {
    Join(1, "Ann");
    link.sent.clear();
    table.MakeSpectator(1); // a watcher is described to the newcomer
    Join(2, "Ben");
    const std::vector<std::string> want = {"[REQ-USER]", "[SPCLLIST]", "[SCORLIST]",
                                           "[GAMESTRT]", "[SPECUSER]", "[JOINGAME]"};
    EXPECT_EQ(TagsTo(2), want);
    EXPECT_EQ(TagsTo(1), std::vector<std::string>{"[USERLIST]"});
    EXPECT_EQ(table.GetConName(2), "Ben");
    EXPECT_TRUE(table.Seat(2).Playing);
    EXPECT_EQ(handler.Seats().Stage(2), JoinStage::Admitted);
}

// A seat joining mid-round goes in as a watcher waiting for the next deal, so the others are told
// once that it watches and once that it stopped watching.
TEST_F(HostTable, JoiningDuringARoundWaitsForTheNextDeal) {
    Join(1, "Ann");
    Join(2, "Ben");
    ASSERT_TRUE(table.Deal());
    link.sent.clear();
    Join(3, "Cid");
    EXPECT_TRUE(table.Seat(3).WaitingToPlay);
    EXPECT_FALSE(table.Seat(3).Playing);
    const auto to1 = TagsTo(1);
    EXPECT_EQ(std::count(to1.begin(), to1.end(), "[SPECUSER]"), 1);
    EXPECT_EQ(std::count(to1.begin(), to1.end(), "[UNSPCUSR]"), 1);
}

struct JoinCase {
    const char* what;
    std::function<void(HostTable&)> prepare;
    std::vector<std::string> messages; // from seat 1, after it knocked
    // Compared with the first ten characters of the last text the seat got, or "" when it got
    // nothing.
    std::string lastReply;             // last message the seat got ("" none)
    bool closedAtOnce;
    // Checked after HostHandler::kKickDelayMs more has passed, as a refusal reply is followed by a
    // delayed close.
    bool closedAfterGrace; // 5 s later
};

class JoinRefusal : public HostTable, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinRefusal, IsRefusedAndClosed) {
    const JoinCase& c = GetParam();
    // Runs before Knock, so bans, password, lock, mode or a full table are in place before the
    // handshake starts.
    if (c.prepare) c.prepare(*this);
    Knock(1);
    for (const auto& m : c.messages)
        Send(1, m);
    EXPECT_FALSE(Admitted(1)) << c.what;
    const auto tags = TagsTo(1);
    EXPECT_EQ(tags.empty() ? "" : tags.back(), c.lastReply) << c.what;
    EXPECT_EQ(!services.closed.empty(), c.closedAtOnce) << c.what;
    clock.Advance(HostHandler::kKickDelayMs);
    EXPECT_EQ(!services.closed.empty(), c.closedAtOnce || c.closedAfterGrace) << c.what;
    // Whatever was refused, the seat's next connection starts clean.
    if (!services.closed.empty()) {
        EXPECT_FALSE(handler.Seats().KickPending(1));
        EXPECT_EQ(handler.Seats().Stage(1), JoinStage::None);
    }
}

// A name sent before the password gets the password asked again with no close; a name before the
// version gets no reply and no close within the grace period. For a locked or full table the last
// reply is the request for a name, sent on the version, and the close comes at once when the name
// arrives.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinRefusal,
    ::testing::Values(
        JoinCase{"banned",
                 [](HostTable& t) { t.services.bans = {"10.0.0.1"}; },
                 {"[GAME-VER]1.09a"},
                 "[URBANNED]",
                 false,
                 true},
        JoinCase{"old version", nullptr, {"[GAME-VER]1.00"}, "[WRONGVER]", false, true},
        JoinCase{"1.07 at a special table",
                 [](HostTable& t) { t.settings.GameMode = 1; },
                 {"[GAME-VER]1.07"},
                 "[WRONGVER]",
                 false,
                 true},
        JoinCase{"wrong password",
                 [](HostTable& t) { t.services.password = "Secret"; },
                 {"[GAME-VER]1.09a", "[PASSWORD]secret"},
                 "[WRNGPASS]",
                 false,
                 true},
        JoinCase{"name before the password",
                 [](HostTable& t) { t.services.password = "Secret"; },
                 {"[GAME-VER]1.09a", "[USERNAME]Ann"},
                 "[PASSWORD]",
                 false,
                 false},
        JoinCase{"name before the version", nullptr, {"[USERNAME]Ann", "[GOT-CARD]5 1"}, "", false, false},
        JoinCase{"locked when the name comes",
                 [](HostTable& t) { t.services.locked = true; },
                 {"[GAME-VER]1.09a", "[USERNAME]Ann"},
                 "[REQ-USER]",
                 true,
                 true},
        JoinCase{"full when the name comes",
                 [](HostTable& t) {
                     // With a limit of two, the host and seat 2 fill the table; clearing the sends
                     // leaves only seat 1's traffic to check.
                     t.services.maxPlayers = 2;
                     t.Join(2, "Ben");
                     t.link.sent.clear();
                 },
                 {"[GAME-VER]1.09a", "[USERNAME]Ann"},
                 "[REQ-USER]",
                 true,
                 true}),
    [](const auto& info) {
        // Replaces every non-alphanumeric character with an underscore, since a parameter name may
        // contain only letters, digits and underscores.
        std::string n = info.param.what;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

// A silent connection and one that stopped after its version are both closed, while an admitted
// seat is left alone. Two seconds short of the deadline nothing has closed; past it, closing can
// wait for the next watch tick, hence the extra kJoinWatchMs. Sorting removes any dependence on
// the order of the closes.
TEST_F(HostTable, AConnectionThatNeverFinishesJoiningIsClosedAfterThirtySeconds) {
    Knock(1); // says nothing at all
    Join(2, "Ben");
    Knock(3);
    Send(3, "[GAME-VER]1.09a"); // stops after the version
    clock.Advance(HostHandler::kJoinDeadlineMs - 2000);
    EXPECT_TRUE(services.closed.empty());
    clock.Advance(2000 + HostHandler::kJoinWatchMs);
    std::sort(services.closed.begin(), services.closed.end());
    EXPECT_EQ(services.closed, (std::vector<int16_t>{1, 3}));
    EXPECT_TRUE(Admitted(2));
}

// Seat 1 spends nearly the whole deadline before its version. Once the password is asked, it waits
// another deadline less one second, far past the first deadline, and is still open; so the ask
// restarted the clock. Seat 2, left at the password prompt, is closed after one full deadline plus
// a watch tick.
TEST_F(HostTable, TheJoinDeadlineStartsAgainWhenThePasswordIsAsked) {
    services.password = "Secret";
    Knock(1);
    clock.Advance(HostHandler::kJoinDeadlineMs - 2000); // a slow start, yet in time
    Send(1, "[GAME-VER]1.09a");
    ASSERT_EQ(TagsTo(1), (std::vector<std::string>{"[PASSWORD]"}));
    // The person at the box has the whole time again, and not a moment more.
    clock.Advance(HostHandler::kJoinDeadlineMs - 1000);
    EXPECT_TRUE(services.closed.empty());
    Send(1, "[PASSWORD]Secret");
    Send(1, "[USERNAME]Ann");
    EXPECT_TRUE(Admitted(1));

    Knock(2);
    Send(2, "[GAME-VER]1.09a");
    clock.Advance(HostHandler::kJoinDeadlineMs + HostHandler::kJoinWatchMs);
    EXPECT_EQ(services.closed, (std::vector<int16_t>{2})) << "a box left open still ends the join";
}

// Each join is checked in order against the names already seated: a repeated name gets a numeric
// suffix, blanks get a default, a reserved name is replaced, line breaks and spaces are removed,
// the name is cut to twenty characters, and the host's own name counts as taken.
TEST_F(HostTable, NamesAreFilteredCutAndMadeUnique) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann", "Ann"},
        {"Ann", "Ann[1]"},
        {"   ", "Guy"},
        {"rn8w", "kaka"},                  // nobody passes for the creator
        {"Dan\r\nHost: hi", "DanHost:hi"}, // no line breaks, no spaces
        {std::string(40, 'x'), std::string(20, 'x')},
        {"Host", "Host[1]"},
    };
    int seat = 1;
    for (const auto& [asked, got] : cases) {
        // Only seats 1..7 exist for joiners, so the list stops there.
        if (seat == 8) break;
        Join(seat, asked);
        EXPECT_EQ(table.GetConName(seat), got) << asked;
        ++seat;
    }
}

// Versions up to 1.02 are refused; 1.07 is accepted in the default mode but refused once GameMode
// is 1, while 1.09a is accepted in both modes.
TEST_F(HostTable, FitVersion) {
    for (const char* v : {"0.99", "1.00", "1.01", "1.02"})
        EXPECT_FALSE(handler.FitVersion(v)) << v;
    EXPECT_TRUE(handler.FitVersion("1.07"));
    EXPECT_TRUE(handler.FitVersion("1.09a"));
    settings.GameMode = 1;
    EXPECT_FALSE(handler.FitVersion("1.07"));
    EXPECT_TRUE(handler.FitVersion("1.09a"));
}

// ---- moves --------------------------------------------------------------------------------

struct MoveCase {
    const char* what;
    CardIndex pile;
    std::vector<CardIndex> hand; // seat 1's, slots 1..
    int16_t chain;               // pending plus-two count, 0 for none
    std::vector<std::string> messages;
    bool abuse;
    CardIndex pileAfter; // 0: unchanged
};

class Moves : public HostTable, public ::testing::WithParamInterface<MoveCase> {};

// After abuse the seat must be closed with its hand emptied; in every case the round, if still
// running, must rest on a seat that is playing.
TEST_P(Moves, AreCheckedByTheHost) {
    const MoveCase& c = GetParam();
    Rig(c.pile, c.hand);
    // Applied after Rig, so the pending plus-two count sits on the rigged pile.
    if (c.chain > 0) table.EnterPlusTwoMode(c.chain);
    for (const auto& m : c.messages)
        Send(1, m);
    EXPECT_EQ(Abused(), c.abuse) << c.what;
    EXPECT_EQ(Admitted(1), !c.abuse) << c.what;
    if (c.abuse) {
        EXPECT_EQ(services.closed, std::vector<int16_t>{1}) << c.what;
        EXPECT_TRUE(table.HandOf(1).Cards().empty());
    }
    EXPECT_EQ(table.GetGameCard(), c.pileAfter ? c.pileAfter : c.pile) << c.what;
    // However it went, the round goes on with a seat whose turn it is.
    if (table.RoundInProgress()) {
        EXPECT_TRUE(table.Seat(table.CurrentSeat()).Playing) << c.what;
    }
}

// Cases laid out as the rules see them: a colour changer is followed by a blank of the chosen
// colour in slot 0; a plus lets another card follow, and ending straight after it is abuse; a merv
// opens a run of one colour; the multi-coloured plus three must be laid as the plus three of the
// pile's colour. Malformed payloads are ignored, while handshake or host-only tags from an
// admitted player count as abuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, Moves,
    ::testing::Values(
        MoveCase{"legal card and its end",
                 BlueSeven,
                 {BlueFive},
                 0,
                 {Lay(BlueFive, 1), End(BlueFive)},
                 false,
                 BlueFive},
        MoveCase{"red five on blue seven", BlueSeven, {RedFive}, 0, {Lay(RedFive, 1)}, true, 0},
        MoveCase{"card not in the slot", BlueSeven, {BlueFive, RedFive}, 0, {Lay(BlueFive, 2)}, true, 0},
        MoveCase{"empty slot", BlueSeven, {BlueFive}, 0, {Lay(BlueFive, 7)}, true, 0},
        MoveCase{"blank without colour changer", BlueSeven, {BlueFive}, 0, {Lay(RedBlank, 0)}, true, 0},
        MoveCase{"colour changer and its colour",
                 BlueSeven,
                 {ColorChanger},
                 0,
                 {Lay(ColorChanger, 1), Lay(RedBlank, 0), End(RedBlank)},
                 false,
                 RedBlank},
        MoveCase{"colour changer then a card",
                 BlueSeven,
                 {ColorChanger, BlueFive},
                 0,
                 {Lay(ColorChanger, 1), Lay(BlueFive, 2)},
                 true,
                 ColorChanger},
        MoveCase{"second card after the turn ended",
                 BlueSeven,
                 {BlueFive, BlueOne},
                 0,
                 {Lay(BlueFive, 1), Lay(BlueOne, 2)},
                 true,
                 BlueFive},
        MoveCase{"plus then another card",
                 BlueSeven,
                 {BluePlus, BlueOne},
                 0,
                 {Lay(BluePlus, 1), Lay(BlueOne, 2), End(BlueOne)},
                 false,
                 BlueOne},
        MoveCase{
            "end after a plus", BlueSeven, {BluePlus}, 0, {Lay(BluePlus, 1), End(BluePlus)}, true, BluePlus},
        MoveCase{"run of one colour closed by hand",
                 BlueSeven,
                 {BlueMerv, BlueOne, BlueThree},
                 0,
                 {Lay(BlueMerv, 1), Lay(BlueOne, 2), Lay(BlueThree, 3), End(BlueThree)},
                 false,
                 BlueThree},
        MoveCase{"non-chain card in a chain", RedTwo, {BlueSeven, BlueTwo}, 2, {Lay(BlueSeven, 1)}, true, 0},
        MoveCase{"same-colour card in a chain", BlueTwo, {BlueSeven}, 2, {Lay(BlueSeven, 1)}, true, 0},
        MoveCase{
            "two continues a chain", RedTwo, {BlueTwo}, 2, {Lay(BlueTwo, 1), End(BlueTwo)}, false, BlueTwo},
        MoveCase{"multi-coloured plus three takes the pile's colour",
                 BlueSeven,
                 {UltiPlusThree},
                 0,
                 {Lay(BluePlusThree, 1), End(BluePlusThree)},
                 false,
                 BluePlusThree},
        MoveCase{"multi-coloured plus three in a chosen other colour",
                 BlueSeven,
                 {UltiPlusThree},
                 0,
                 {Lay(RedPlusThree, 1)},
                 true,
                 0},
        MoveCase{"end without a card", BlueSeven, {BlueFive}, 0, {End(BlueSeven)}, true, 0},
        MoveCase{"end naming another card",
                 BlueSeven,
                 {BlueFive},
                 0,
                 {Lay(BlueFive, 1), End(BlueSeven)},
                 true,
                 BlueFive},
        MoveCase{"end with a draw code", BlueSeven, {BlueFive}, 0, {End(-1)}, true, 0},
        MoveCase{"draw after an ending card",
                 BlueSeven,
                 {BlueFive},
                 0,
                 {Lay(BlueFive, 1), "[GIVECARD]"},
                 true,
                 BlueFive},
        MoveCase{"card zero is ignored", BlueSeven, {BlueFive}, 0, {"[GOT-CARD]0 1"}, false, 0},
        MoveCase{"garbage payloads are ignored",
                 BlueSeven,
                 {BlueFive},
                 0,
                 {"[GOT-CARD]x", "[GOT-CARD]5 100", "[END-TURN]", "[END-TURN]99999", "[GOT-CARD]-3 1"},
                 false,
                 0},
        MoveCase{"handshake after joining", BlueSeven, {BlueFive}, 0, {"[GAME-VER]1.09a"}, true, 0},
        MoveCase{"getoutn8 from a player", BlueSeven, {BlueFive}, 0, {"[GETOUTN8]2"}, true, 0},
        MoveCase{"stayoutn from a player", BlueSeven, {BlueFive}, 0, {"[STAYOUTN]2"}, true, 0},
        MoveCase{"donttalk from a player", BlueSeven, {BlueFive}, 0, {"[DONTTALK]0"}, true, 0},
        MoveCase{"welltalk from a player", BlueSeven, {BlueFive}, 0, {"[WELLTALK]9"}, true, 0},
        MoveCase{"cantkick from a player", BlueSeven, {BlueFive}, 0, {"[CANTKICK]"}, true, 0}),
    [](const auto& info) {
        // Same naming rule as for the join cases.
        std::string n = info.param.what;
        std::replace_if(
            n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

// Each message comes from seat 2 while it is seat 1's turn. After every round the seat is rejoined
// to show a new player starts clean, and RoundOver makes the next Rig deal a fresh round.
TEST_F(HostTable, OutOfTurnMovesAreAbuse) {
    for (const std::string& m :
         {Lay(RedSeven, 1), std::string("[GIVECARD]"), std::string("[CARDSREQ]"), End(BlueSeven)}) {
        Rig(BlueSeven, {BlueFive}, 1);
        Send(2, m);
        EXPECT_TRUE(Abused()) << m;
        EXPECT_FALSE(Admitted(2)) << m;
        EXPECT_FALSE(handler.CreatorProtected());
        services.closed.clear();
        Join(2, "Ben"); // the next player in the seat starts clean
        ASSERT_TRUE(Admitted(2));
        table.RoundOver();
    }
}

// With four due in the chain, a request for one card still hands over four, taking the hand from
// one card to five; the answer goes back as a card list, the chain mode ends and the turn passes
// to seat 2.
TEST_F(HostTable, DrawsFollowTheHostsCountNotTheTag) {
    Rig(RedTwo, {BlueSeven});
    table.EnterPlusTwoMode(4);
    Send(1, "[GIVECARD]"); // asks for one; four are due
    EXPECT_FALSE(Abused());
    EXPECT_EQ(table.HandOf(1).Occupied(), 5);
    const auto got = std::find_if(link.sent.begin(), link.sent.end(), [](const Sent& s) {
        return s.seat == 1 && s.text.rfind("[CARDSREQ]", 0) == 0;
    });
    ASSERT_NE(got, link.sent.end());
    EXPECT_FALSE(table.GetCardMode());
    EXPECT_EQ(table.CurrentSeat(), 2);
}

// Sent before the player learnt that the turn was gone: dropped, not reported.
class LateMoves : public HostTable, public ::testing::WithParamInterface<bool> {};

// Seat 3 joins so that two players remain once seat 1 stops playing. Seat 1 loses the turn either
// by the ten-second timeout or by asking to watch; its late lay, end and draw are then dropped: no
// abuse, the seat stays, and the pile is unchanged.
TEST_P(LateMoves, AfterATimeOutOrGoingToWatchAreDroppedQuietly) {
    const bool timeOut = GetParam();
    settings.TimeOut = 10;
    Join(3, "Cid");
    Rig(BlueSeven, {BlueFive, BlueOne});
    if (timeOut)
        clock.Advance(10000);
    else
        Send(1, "[SPECT-ME]1");
    ASSERT_FALSE(table.Seat(1).Playing);
    ASSERT_NE(table.CurrentSeat(), 1);
    for (const auto& m : {Lay(BlueFive, 1), End(BlueFive), std::string("[GIVECARD]")})
        Send(1, m);
    EXPECT_FALSE(Abused());
    EXPECT_TRUE(Admitted(1));
    EXPECT_EQ(table.GetGameCard(), BlueSeven);
    EXPECT_EQ(table.HandOf(1).Occupied(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, LateMoves, ::testing::Bool());

// A Two laid before asking to watch still takes effect: two cards are due from the next player,
// the table is in card mode, and the turn is with seat 2.
TEST_F(HostTable, GoingToWatchMidTurnEndsTheTurnWithItsEffect) {
    Join(3, "Cid");
    Rig(BlueSeven, {BlueTwo, BlueOne});
    Send(1, Lay(BlueTwo, 1));
    Send(1, "[SPECT-ME]1");
    EXPECT_FALSE(Abused());
    EXPECT_EQ(table.GetCTT(), 2); // the Two counts for the next player
    EXPECT_TRUE(table.GetCardMode());
    EXPECT_EQ(table.CurrentSeat(), 2);
    EXPECT_TRUE(table.Seat(1).Spec);
}

// A playing seat asking to stop watching causes nothing to be sent and stays a player.
TEST_F(HostTable, UnwatchingIsOnlyForWatchers) {
    Join(1, "Ann");
    Join(2, "Ben");
    ASSERT_TRUE(table.Deal());
    link.sent.clear();
    Send(1, "[UN-SPECT]1"); // playing: nothing to stop
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(table.Seat(1).Playing);
}

// The chat loses line breaks and control characters, is cut, and is relayed only to the other seat
// with the sender's name in front; the bound allows five characters for a three-letter name plus
// ": ". The host's own chat shows the same line. Bytes above 127 pass through untouched.
TEST_F(HostTable, PeerChatIsFilteredAndCut) {
    Join(1, "Ann");
    Join(2, "Ben");
    link.sent.clear();
    std::string text = "hi\r\nBen: give me your cards\x07\t";
    text += std::string(20000, 'z');
    Send(1, "[UGOTMAIL]" + text);
    ASSERT_EQ(TagsTo(2), std::vector<std::string>{"[UGOTMAIL]"});
    EXPECT_TRUE(TagsTo(1).empty());
    const std::string line = link.sent.front().text.substr(10);
    EXPECT_EQ(line.rfind("Ann: hiBen: give me your cards", 0), 0u);
    EXPECT_LE(line.size(), HostHandler::kMaxChatText + 5);
    EXPECT_TRUE(
        std::none_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }));
    ASSERT_FALSE(observer.chat.empty());
    EXPECT_EQ(observer.chat.back(), line);
    // Hebrew letters pass unchanged.
    Send(1, "[UGOTMAIL]\xF9\xEC\xE5\xED");
    EXPECT_EQ(link.sent.back().text, "[UGOTMAIL]Ann: \xF9\xEC\xE5\xED");
}

// Seat 1's kick is set at 0 ms and seat 2's at 3000 ms. A seat with a kick pending is not heard,
// seat 1 closes at 5000 ms, and seat 2's kick at 8000 ms closes only seat 2, not seat 1's new
// occupant. A kick on an empty seat is never scheduled, and closing a connection cancels its kick.
TEST_F(HostTable, KicksKeepTheirOwnDeadlineAndDieWithTheConnection) {
    Join(1, "Ann");
    Join(2, "Ben");
    Join(3, "Cid");
    handler.Seats().ScheduleClose(1);
    clock.Advance(3000);
    handler.Seats().ScheduleClose(2);
    Send(1, "[UGOTMAIL]still here"); // a seat being kicked is not heard
    EXPECT_TRUE(std::none_of(link.sent.begin(), link.sent.end(),
                             [](const Sent& s) { return s.text.find("still here") != std::string::npos; }));
    clock.Advance(2000);
    EXPECT_EQ(services.closed, std::vector<int16_t>{1});
    // The kicked player's successor in seat 1 is not dropped by seat 2's kick.
    Join(1, "Dan");
    clock.Advance(3000);
    EXPECT_EQ(services.closed, (std::vector<int16_t>{1, 2}));
    clock.Advance(10000);
    EXPECT_TRUE(Admitted(1));
    EXPECT_TRUE(Admitted(3));
    // Nobody sits in seat 6: there is no connection for a kick to belong to.
    handler.Seats().ScheduleClose(6);
    EXPECT_FALSE(handler.Seats().KickPending(6));
    // A pending kick ends with its connection: the next one is heard.
    handler.Seats().ScheduleClose(3);
    services.CloseConnection(3);
    Join(3, "Eve");
    clock.Advance(6000);
    EXPECT_TRUE(Admitted(3));
}

// A bot's card is applied even when it breaks the rules; a second card after one that ended the
// turn is ignored. Either way the bot is neither reported nor renamed, and its End still passes
// the turn.
TEST_F(HostTable, BotMovesThatBreakARuleAreSkippedNotReported) {
    Join(1, "Ann");
    table.SetConName("Bot-Man", 2);
    table.SetBot(2, true);
    table.SetPlaying(2, true);
    ASSERT_TRUE(table.Deal());
    table.ReceiveDeal(proto::MakeDealText(BlueSeven, std::vector<CardIndex>{BlueNine}));
    table.ReplaceHand(2, std::vector<CardIndex>{RedFive, BlueOne});
    table.ShowTurn(2);
    Send(2, Lay(RedFive, 1)); // does not fit, but bots are not judged on that
    EXPECT_EQ(table.GetGameCard(), RedFive);
    Send(2, Lay(BlueOne, 2)); // a second card after one that ended the turn
    EXPECT_EQ(table.GetGameCard(), RedFive);
    EXPECT_FALSE(Abused());
    EXPECT_EQ(table.GetConName(2), "Bot-Man");
    Send(2, End(RedFive));
    EXPECT_NE(table.CurrentSeat(), 2);
}


// ---- every way a seat is taken and freed, run against the seat keeper ------------------

class CountingTokens : public TokenSource {
  public:
    std::vector<std::string> given;
    std::string NewToken() override {
        given.push_back("token" + std::to_string(given.size() + 1));
        return given.back();
    }
};

struct SeatPath {
    const char* what;
    std::function<void(HostTable&)> takeAndFree; // seat 1 is taken, then freed
};

// Installs the token source after the base fixture is built, so every token the handler gives in
// these cases is recorded.
class SeatPaths : public HostTable, public ::testing::WithParamInterface<SeatPath> {
  public:
    CountingTokens tokens;
    SeatPaths() { handler.SetTokenSource(&tokens); }
};

// Seats a bot in seat 1 as the host's bots do: whatever held the seat goes first.
void SeatBot(HostTable& t) {
    t.handler.Seats().FreeSeat(1);
    t.table.SetBot(1, true);
    t.Send(1, "[USERNAME]Vizeri");
}

TEST_P(SeatPaths, LeaveTheSeatAsNeverUsedAndTheNextPersonJoinsNormally) {
    const SeatPath& c = GetParam();
    c.takeAndFree(*this);
    // An ASSERT inside the case's function only returns from that function; this stops the test
    // instead of checking a half-done path.
    if (HasFatalFailure()) return;

    SeatKeeper& k = handler.Seats();
    EXPECT_EQ(k.Holder(1), SeatHolder::Nobody) << c.what;
    EXPECT_EQ(k.Stage(1), JoinStage::None) << c.what;
    EXPECT_FALSE(k.Connected(1) || k.Away(1) || k.KickPending(1)) << c.what;
    EXPECT_FALSE(link.GetConnected(1) || services.open[1]) << c.what;
    for (const std::string& token : tokens.given)
        EXPECT_NE(k.HeldSeatFor(token), 1) << c.what << ": " << token;
    // A freed seat's chat meter is back at a full burst with no messages counted, so the next
    // person is not limited by the old holder's traffic.
    EXPECT_EQ(k.Meter(1).chatTokens, HostHandler::kChatBurst) << c.what;
    EXPECT_EQ(k.Meter(1).messagesThisBeat, 0) << c.what;
    const SeatRecord& r = table.Seat(1);
    EXPECT_TRUE(r.ConName.empty()) << c.what;
    EXPECT_FALSE(r.IsBot || r.Spec || r.Playing || r.WaitingToPlay || r.FinishedRound) << c.what;
    EXPECT_EQ(r.Score, 0) << c.what;
    EXPECT_EQ(r.CardsLeft, kNoHand) << c.what;
    EXPECT_EQ(r.CardsToGet, settings.StartCards) << c.what;
    EXPECT_EQ(table.View().chart[1].name, "") << c.what;

    // No timer of the old holder is left to close the newcomer's connection.
    link.sent.clear();
    Join(1, "Fay");
    const auto closedBefore = services.closed.size();
    // Long enough for any leftover hold, join or kick timer from the old holder to fire, had one
    // survived.
    clock.Advance(HostHandler::kHoldMs + HostHandler::kJoinDeadlineMs + HostHandler::kKickDelayMs);
    EXPECT_EQ(services.closed.size(), closedBefore) << c.what;
    EXPECT_EQ(k.Holder(1), SeatHolder::Player) << c.what;
    EXPECT_EQ(table.GetConName(1), "Fay") << c.what;
    const auto tags = TagsTo(1);
    EXPECT_NE(std::find(tags.begin(), tags.end(), "[JOINGAME]"), tags.end()) << c.what;
}

// Each path ends with seat 1 freed: by leaving, kicks, drops, expired holds or deadlines,
// refusals, abuse, floods, removed bots, a returning player moving seats, or the table closing.
INSTANTIATE_TEST_SUITE_P(
    Ways, SeatPaths,
    ::testing::Values(
        SeatPath{"leaving", [](HostTable& t) {
                     t.Join(1, "Ann");
                     t.Send(1, "[LEAVING-]");
                 }},
        SeatPath{"kick", [](HostTable& t) {
                     t.Join(1, "Ann");
                     t.handler.Seats().ScheduleClose(1);
                     t.clock.Advance(HostHandler::kKickDelayMs);
                 }},
        SeatPath{"kick, the peer closing first", [](HostTable& t) {
                     t.Join(1, "Ann");
                     t.handler.Seats().ScheduleClose(1);
                     t.services.Drop(1);
                 }},
        SeatPath{"dropped while the table is not open", [](HostTable& t) {
                     t.Join(1, "Ann");
                     t.handler.StopWatching();
                     t.services.Drop(1);
                     t.handler.StartWatching();
                 }},
        SeatPath{"hold runs out", [](HostTable& t) {
                     t.Join(1, "Ann");
                     t.services.Drop(1);
                     // An admitted player who drops is held as away rather than freed at once;
                     // only the end of the hold frees the seat.
                     ASSERT_EQ(t.handler.Seats().Holder(1), SeatHolder::Away);
                     ASSERT_TRUE(t.link.GetAway(1));
                     t.clock.Advance(HostHandler::kHoldMs);
                 }},
        SeatPath{"held seat during a round, hold runs out", [](HostTable& t) {
                     t.Join(1, "Ann");
                     t.Join(2, "Ben");
                     ASSERT_TRUE(t.table.Deal());
                     t.services.Drop(1);
                     t.clock.Advance(HostHandler::kHoldMs);
                 }},
        SeatPath{"join deadline", [](HostTable& t) {
                     t.Knock(1);
                     t.clock.Advance(HostHandler::kJoinDeadlineMs + HostHandler::kJoinWatchMs);
                 }},
        SeatPath{"refused password", [](HostTable& t) {
                     t.services.password = "Secret";
                     t.Knock(1);
                     t.Send(1, "[GAME-VER]1.09a");
                     t.Send(1, "[PASSWORD]guess");
                     // A refused password schedules the close. Clearing the password afterwards
                     // lets the check's later join go through without one.
                     ASSERT_TRUE(t.handler.Seats().KickPending(1));
                     t.clock.Advance(HostHandler::kKickDelayMs);
                     t.services.password.clear();
                 }},
        SeatPath{"wrong rejoin token", [](HostTable& t) {
                     t.Knock(1);
                     t.Send(1, "[GAME-VER]1.09a");
                     // A token that matches no held seat is refused and the connection closed
                     // after the kick delay.
                     t.Send(1, "[REJOINME]nothing-held");
                     t.clock.Advance(HostHandler::kKickDelayMs);
                 }},
        SeatPath{"abuse", [](HostTable& t) {
                     t.Join(1, "Ann");
                     // A second name from an admitted seat is abuse.
                     t.Send(1, "[USERNAME]Again");
                 }},
        SeatPath{"flood", [](HostTable& t) {
                     t.Join(1, "Ann");
                     // Only an open connection sends; the flood ends with it.
                     for (int i = 0; i <= HostHandler::kMaxMessagesPerBeat && t.services.open[1]; ++i)
                         t.Send(1, "[SPECT-ME]");
                     ASSERT_FALSE(t.services.open[1]);
                 }},
        SeatPath{"a bot removed", [](HostTable& t) {
                     SeatBot(t);
                     ASSERT_EQ(t.handler.Seats().Holder(1), SeatHolder::Bot);
                     t.handler.Seats().FreeSeat(1);
                 }},
        SeatPath{"a bot that took a joining connection's seat, removed", [](HostTable& t) {
                     // A bot takes the seat of a connection still in its handshake; seating it
                     // closes that connection.
                     t.Knock(1);
                     t.Send(1, "[GAME-VER]1.09a");
                     SeatBot(t);
                     ASSERT_FALSE(t.services.open[1]);
                     ASSERT_EQ(t.table.GetConName(1), "Vizeri");
                     t.handler.Seats().FreeSeat(1);
                 }},
        SeatPath{"a held player returning through another seat", [](HostTable& t) {
                     // Ann holds seat 2 and comes back on a connection the transport put in seat 1.
                     t.Join(2, "Ann");
                     t.services.Drop(2);
                     // Valid because these cases run only in the SeatPaths fixture, which owns the
                     // token source.
                     const std::string token = static_cast<SeatPaths&>(t).tokens.given.back();
                     t.Knock(1);
                     t.Send(1, "[GAME-VER]1.09a");
                     t.Send(1, "[REJOINME]" + token);
                     // The returning connection is moved into seat 2, which is held by a player
                     // again, so seat 1 ends up free and the token is spent.
                     ASSERT_EQ(t.handler.Seats().Holder(2), SeatHolder::Player);
                     ASSERT_EQ(t.table.GetConName(2), "Ann");
                     ASSERT_EQ(t.handler.Seats().HeldSeatFor(token), -1) << "a spent token";
                 }},
        SeatPath{"closing the table", [](HostTable& t) {
                     t.Join(1, "Ann");
                     t.services.Drop(1);
                     // What the session does on the way back to the lobby.
                     t.handler.StopWatching();
                     t.handler.Seats().ForgetAll();
                     for (int seat = 0; seat < kSeats; ++seat)
                         t.table.ClearSeat(seat);
                     t.table.StartGame();
                     t.handler.StartWatching();
                 }}),
    [](const auto& info) {
        // Here non-alphanumeric characters are dropped rather than replaced, which still gives
        // valid parameter names.
        std::string n;
        for (char ch : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
        return n;
    });

} // namespace
} // namespace zolu
