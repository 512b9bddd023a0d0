/*
 * Runs ConnectionManager over real loopback TCP sockets, with FakeTable, FakeLobby and FakeFacts
 * recording every call it makes outward. Program bundles one running copy of the program. RawPeer
 * writes the wire format by hand, using FrameReader, Scramble and MakeFrame, so a test can cut the
 * stream anywhere. The Transport fixture starts a host on a system-chosen port before each test
 * and tears down players before the host. Tests that need exact send timing pass a
 * ManualQueueTicker and step it with Advance. Otherwise WaitFor keeps Qt events flowing until a
 * condition holds or time runs out.
 */
#include "net/ConnectionManager.h"
#include "net/Framing.h"
#include "net/tests/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace zolu;

namespace {

const char* const kLoopback = "127.0.0.1";
// The literal is split because a hex escape swallows every hex digit after it. Written as one
// piece, the digits 4821 would join the last escape.
const std::string kGameKey = "Host\xE0\xE1"
                             "4821"; // a player's name and a number, as the lobby makes it

using test_support::WaitFor;

// Lets whatever is in flight arrive; for checking that something did NOT happen.
void Settle(int ms = 50) {
    // The condition is never true, so WaitFor runs the full time, delivering events. Its result is
    // ignored.
    WaitFor([] { return false; }, ms);
}

struct Received {
    // Seat 0 is used for everything a client receives, since a client hears only from the host.
    int16_t seat;
    std::string tag;
    std::string data;
    bool operator==(const Received&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Received& r) {
    // Prints the byte count rather than the data, which may hold any byte value.
    return os << "{" << r.seat << " " << r.tag << " " << r.data.size() << " bytes}";
}

class FakeTable : public ConnectionTable {
  public:
    void ProcessServerData(int16_t Index, const std::string& ComType,
                           const std::string& TheCommand) override {
        received.push_back({Index, ComType, TheCommand});
    }
    void ProcessClientData(const std::string& ComType, const std::string& TheCommand) override {
        received.push_back({0, ComType, TheCommand});
    }
    // As the game's seat keeper does: a closed seat is admitted no more.
    void RemovePlayer(int16_t Index, bool Error) override {
        removed.push_back({Index, Error});
        // Dropping admission here means a later peer given the same seat starts unadmitted.
        admitted.erase(Index);
    }
    // The manager asks this, for example, before GetIPAddress reveals a seat's address.
    bool Admitted(int16_t Index) const override { return admitted.count(Index) > 0; }
    void SetAdmitted(int16_t Index, bool value) {
        if (value)
            admitted.insert(Index);
        else
            admitted.erase(Index);
    }
    int16_t NumberOfPlayers() const override { return players; }
    bool GetBot(int16_t Index) const override { return bots.count(Index) > 0; }
    std::string GetConName(int16_t Index) const override {
        auto it = names.find(Index);
        return it == names.end() ? std::string{} : it->second;
    }
    void PlaySound(const std::string& SoundName) override {
        if (log) log->push_back("sound " + SoundName);
    }
    // As the game's message catalogue answers: the join handshake's replies.
    bool ReachesUnadmitted(int16_t Index, const std::string& ComType) const override {
        // Only these handshake tags reach an unadmitted seat, and only while the seat has no name.
        // For example, [WRONGVER] is not in the set, and a named but unadmitted seat gets none of
        // them.
        static const std::set<std::string> handshake{"[GAME-VER]", "[PASSWORD]", "[REQ-USER]", "[URBANNED]",
                                                     "[WRNGPASS]"};
        return handshake.count(ComType) > 0 && GetConName(Index).empty();
    }

    std::vector<Received> received;
    std::vector<std::pair<int16_t, bool>> removed;
    // One player means the host alone. With maxPlayers 5, setting this to 5 makes the table full.
    int16_t players = 1;
    std::set<int16_t> bots;
    std::set<int16_t> admitted;
    std::map<int16_t, std::string> names;
    // Shared with FakeLobby so one vector records the order of box, return and sound.
    std::vector<std::string>* log = nullptr;
};

class FakeLobby : public LobbyLink {
  public:
    void YouAreConnected() override { ++connected; }
    void ReturnHere() override {
        ++returned;
        if (log) log->push_back("return");
        // Lets a test destroy the manager from inside this callback, as the lobby does.
        if (onReturn) onReturn();
    }
    void ShowError(const std::string& text) override {
        if (log) log->push_back("box " + text);
    }

    int connected = 0;
    int returned = 0;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onReturn;
};

class FakeFacts : public AdmissionFacts {
  public:
    int16_t MaxPlayers() const override { return maxPlayers; }
    std::string GameVersion() const override { return version; }

    int16_t maxPlayers = 8;
    std::string version = "1.09a";
};

TransportConfig ConfigFrom(const char* localAddress, TransportLimits limits = {}) {
    TransportConfig config;
    config.localAddress = QHostAddress(QString::fromLatin1(localAddress));
    config.limits = limits;
    return config;
}

// One copy of the program: its table, lobby, options and connection manager.
struct Program {
    // Tests pass a ManualQueueTicker to step sending by hand, and null otherwise. A different
    // defaultKey gives a copy that cannot read the host's game key.
    explicit Program(const char* localAddress = kLoopback, std::unique_ptr<QueueTicker> ticker = nullptr,
                     TransportLimits limits = {}, std::string defaultKey = std::string(kBuiltInDefaultKey)) {
        TransportConfig config = ConfigFrom(localAddress, limits);
        config.defaultKey = std::move(defaultKey);
        con = std::make_unique<ConnectionManager>(table, lobby, facts, config, std::move(ticker));
    }
    FakeTable table;
    FakeLobby lobby;
    FakeFacts facts;
    // Declared last, so it is destroyed first, before the table, lobby and facts it was given.
    std::unique_ptr<ConnectionManager> con;
};

// A peer that speaks the wire format by hand, to cut the stream where a test
// wants it cut.
class RawPeer {
  public:
    RawPeer(uint16_t port, const char* from = kLoopback) {
        socket_.bind(QHostAddress(QString::fromLatin1(from)), 0);
        socket_.connectToHost(QHostAddress(QString::fromLatin1(kLoopback)), port);
    }
    // Waits for the key the host hands out; empty if none came.
    std::string ReadKey() {
        std::string key;
        WaitFor([&] {
            // FrameReader returns only whole payloads. The key message is read with the built-in
            // default key, because the game key is not known yet.
            for (const auto& p : reader_.Feed(socket_.readAll().toStdString())) {
                auto [tag, data] = SplitTag(Scramble(kBuiltInDefaultKey, p));
                if (tag == "[FIRSTDOR]") key = data;
            }
            return !key.empty();
        });
        return key;
    }
    void Write(std::string_view bytes) {
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
        // Waits until Qt has handed every byte to the system, so separate Write calls leave as
        // separate pieces.
        WaitFor([&] { return socket_.bytesToWrite() == 0; });
    }
    QTcpSocket& Socket() { return socket_; }

  private:
    QTcpSocket socket_;
    FrameReader reader_;
};

class Transport : public testing::Test {
  protected:
    void SetUp() override {
        // Port 0 asks the system for a free port. ListeningPort then reports the real one, which
        // must not be 0.
        host_.con->ChangePort(0);
        ASSERT_EQ(host_.con->host(kGameKey), 1);
        port_ = host_.con->ListeningPort();
        ASSERT_NE(port_, 0);
    }
    void TearDown() override {
        // Players go first, then the host, then a short settle so pending closes and deletions run
        // before the next test.
        players_.clear();
        host_.con.reset();
        Settle(1);
    }

    Program& AddPlayer(const char* from = kLoopback, const std::string& version = "1.09a") {
        auto& p = *players_.emplace_back(std::make_unique<Program>(from));
        p.facts.version = version;
        p.con->Connect(kLoopback, port_);
        return p;
    }

    // The seat the host gave the player with this version, or -1 once the
    // player was sent back to its lobby.
    int16_t SeatOf(const Program& player, const std::string& version) {
        // The seat is found from the [GAME-VER] record carrying this version, so players within
        // one test need distinct versions. The result stays -1 if the player was sent back or the
        // wait timed out.
        int16_t seat = -1;
        EXPECT_TRUE(WaitFor([&] {
            for (const auto& r : host_.table.received)
                if (r.tag == "[GAME-VER]" && r.data == version) seat = r.seat;
            return seat >= 0 || player.lobby.returned > 0;
        })) << version;
        return seat;
    }

    bool HostGot(const Received& r) {
        return WaitFor([&] {
            auto& got = host_.table.received;
            return std::find(got.begin(), got.end(), r) != got.end();
        });
    }

    Program host_;
    uint16_t port_ = 0;
    std::vector<std::unique_ptr<Program>> players_;
};

} // namespace

TEST_F(Transport, JoinHandsOverTheGameKeyAndCarriesTheHandshake) {
    Program& player = AddPlayer();
    // Seat 1 is the first free seat, since seat 0 is the host's own.
    ASSERT_EQ(SeatOf(player, "1.09a"), 1);
    EXPECT_EQ(player.lobby.connected, 1);
    EXPECT_TRUE(player.con->GetGotKey());
    EXPECT_TRUE(player.table.received.empty()) << "the key message is the transport's own";
    // GetIPAddressRisk shows the address before admission, while GetIPAddress stays empty until
    // the table admits the seat.
    EXPECT_EQ(host_.con->GetIPAddressRisk(1), kLoopback);
    EXPECT_EQ(host_.con->GetIPAddress(1), "") << "not admitted yet";

    // Before admission only the handshake gets through to the seat.
    EXPECT_FALSE(host_.con->SendData("[CHAT-MSG]too early", 1));
    ASSERT_TRUE(host_.con->SendData("[REQ-USER]0", 1));
    ASSERT_TRUE(WaitFor([&] { return !player.table.received.empty(); }));
    EXPECT_EQ(player.table.received[0], (Received{0, "[REQ-USER]", "0"}));

    // On a client the seat argument does not choose a destination; everything goes to the host.
    player.con->SendData("[USERNAME]Dan", 0);
    ASSERT_TRUE(HostGot({1, "[USERNAME]", "Dan"}));
    host_.table.names[1] = "Dan";
    host_.table.SetAdmitted(1, true);
    EXPECT_EQ(host_.con->GetIPAddress(1), kLoopback);
    // The host plus one admitted player.
    EXPECT_EQ(host_.con->GetConnectionCount(), 2);
    host_.con->SendData("[JOINGAME]info", 1);
    ASSERT_TRUE(WaitFor([&] { return player.table.received.size() == 2; }));
    EXPECT_EQ(player.table.received[1], (Received{0, "[JOINGAME]", "info"}));

    // With nothing left to send the queue timer stands still.
    EXPECT_TRUE(
        WaitFor([&] { return !host_.con->Ticker().IsRunning() && !player.con->Ticker().IsRunning(); }));
}

TEST_F(Transport, ACopyWithAnotherDefaultKeyCannotReadTheGameKey) {
    // 37 copies of 'S' give a default key unlike the built-in one, so the first message does not
    // decode to the key message.
    auto stranger = std::make_unique<Program>(kLoopback, nullptr, TransportLimits{}, std::string(37, 'S'));
    stranger->con->Connect(kLoopback, port_);
    ASSERT_TRUE(WaitFor([&] { return !stranger->table.received.empty(); }));
    EXPECT_FALSE(stranger->con->GetGotKey());
    EXPECT_NE(stranger->table.received[0].tag, "[FIRSTDOR]");
    Settle();
    EXPECT_TRUE(host_.table.received.empty());
}

TEST_F(Transport, EveryByteValueCrossesBothWays) {
    std::string all;
    // All 256 byte values, including 0, CR and LF, go through scrambling and framing.
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    Program& player = AddPlayer();
    ASSERT_EQ(SeatOf(player, "1.09a"), 1);
    host_.table.SetAdmitted(1, true);

    player.con->SendData("[CHAT-MSG]" + all, 0);
    EXPECT_TRUE(HostGot({1, "[CHAT-MSG]", all}));
    host_.con->SendData("[CHAT-MSG]" + all + all, 1);
    ASSERT_TRUE(WaitFor([&] { return !player.table.received.empty(); }));
    EXPECT_EQ(player.table.received[0], (Received{0, "[CHAT-MSG]", all + all}));

    // The longest message that the length field can carry.
    const std::string longest = "[CHAT-MSG]" + std::string(kMaxMessageLength - kTagSize, '\xE5');
    ASSERT_TRUE(player.con->SendData(longest, 0));
    EXPECT_TRUE(HostGot({1, "[CHAT-MSG]", longest.substr(kTagSize)}));
}

// ---- admission ----

TEST_F(Transport, OneAddressHoldsAtMostTwoUnfinishedJoinsTheRestOfTheTableStaysOpen) {
    // Ten raw peers from one address that never go past the key. At most two may keep an
    // unfinished join, so eight are closed.
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 10; ++i)
        idle.push_back(std::make_unique<RawPeer>(port_, "127.0.0.2"));
    const auto closed = [&] {
        return std::count_if(idle.begin(), idle.end(), [](auto& p) {
            return p->Socket().state() == QAbstractSocket::UnconnectedState;
        });
    };
    ASSERT_TRUE(WaitFor([&] { return closed() == 8; })) << closed();
    // After eight close, a further wait shows no more closes follow.
    Settle();
    EXPECT_EQ(closed(), 8);

    Program& other = AddPlayer("127.0.0.3", "other");
    // The other address is unaffected by the first address's limit and gets the next free seat.
    EXPECT_EQ(SeatOf(other, "other"), 3) << "seats 1 and 2 are the idle ones";
    EXPECT_EQ(host_.con->GetIPAddressRisk(3), "127.0.0.3");

    // Once one of the two is admitted, its address may start one more join.
    host_.table.SetAdmitted(1, true);
    // Admitting seat 1 frees one of the address's two slots. Seat 3 is taken, so this join lands
    // on seat 4.
    RawPeer next(port_, "127.0.0.2");
    EXPECT_FALSE(next.ReadKey().empty());
    EXPECT_EQ(host_.con->GetIPAddressRisk(4), "127.0.0.2");
}

struct AdmissionCase {
    const char* name;
    std::set<int16_t> bots;
    bool locked;
    int16_t playersAtTable;
    // Knocker i connects from 127.0.0.(i+2). An entry of -1 expects it turned away.
    std::vector<int16_t> seats; // per knocker from 127.0.0.2, .3, ...; -1 = turned away
    friend void PrintTo(const AdmissionCase& c, std::ostream* os) { *os << c.name; }
};

class Admission : public Transport, public testing::WithParamInterface<AdmissionCase> {};

TEST_P(Admission, GivesTheLowestFreeSeatOrTurnsAway) {
    const AdmissionCase& c = GetParam();
    host_.table.bots = c.bots;
    host_.table.players = c.playersAtTable;
    // A small maximum lets the Full case reach the limit with playersAtTable 5.
    host_.facts.maxPlayers = 5;
    host_.con->SetGameClosed(c.locked);

    std::set<int16_t> taken;
    for (size_t i = 0; i < c.seats.size(); ++i) {
        // A distinct address keeps the per-address limit out of the way, and a distinct version
        // lets SeatOf tell knockers apart.
        const std::string from = "127.0.0." + std::to_string(i + 2);
        const std::string version = "v" + std::to_string(i);
        Program& knocker = AddPlayer(from.c_str(), version);
        const int16_t seat = SeatOf(knocker, version);
        EXPECT_EQ(seat, c.seats[i]) << "knocker from " << from;
        if (seat < 0) {
            // A refused knocker never received the game key and was sent back to its lobby once.
            EXPECT_EQ(knocker.con->GetGotKey(), false);
            EXPECT_EQ(knocker.lobby.returned, 1);
        } else {
            EXPECT_EQ(host_.con->GetIPAddressRisk(seat), from);
            taken.insert(seat);
        }
    }

    // The listener still listens: once the obstacles are gone the next player
    // gets the lowest seat nobody holds.
    host_.table.bots.clear();
    host_.table.players = 1;
    host_.con->SetGameClosed(false);
    int16_t expected = 1;
    // The lowest seat not taken. For example, LowestFirst took {1,2,3} and expects 4,
    // BotSeatsNeverGiven took {2,4} and expects 1, and Locked took none and expects 1.
    while (taken.count(expected))
        ++expected;
    Program& last = AddPlayer("127.0.0.99", "last");
    EXPECT_EQ(SeatOf(last, "last"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Knockers, Admission,
    testing::Values(AdmissionCase{"LowestFirst", {}, false, 1, {1, 2, 3}},
                    AdmissionCase{"BotSeatsNeverGiven", {1, 3}, false, 3, {2, 4}},
                    AdmissionCase{"Locked", {}, true, 1, {-1, -1}},
                    AdmissionCase{"Full", {}, false, 5, {-1, -1}},
                    AdmissionCase{"EverySeatABot", {1, 2, 3, 4, 5, 6, 7}, false, 1, {-1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transport, FreedSeatIsGivenAgainAndAPeerThatVanishesMidFrameLeavesNothingBehind) {
    RawPeer first(port_);
    const std::string key = first.ReadKey();
    ASSERT_EQ(key, kGameKey);
    // Half a length field, then half a payload, then gone.
    first.Write("00");
    first.Write("12" + Scramble(key, "[CHAT").substr(0, 5));
    // 2 digits + 2 digits + 5 scrambled payload bytes = 9 bytes counted for seat 1.
    ASSERT_TRUE(WaitFor([&] { return host_.con->BytesReceived(1) == 9; }));
    first.Socket().abort();
    ASSERT_TRUE(WaitFor([&] { return !host_.table.removed.empty(); }));
    // A peer vanishing mid-frame is removed without the error flag, and its partial frame is never
    // delivered.
    EXPECT_EQ(host_.table.removed[0], (std::pair<int16_t, bool>{1, false}));
    EXPECT_TRUE(host_.table.received.empty());

    RawPeer second(port_);
    ASSERT_EQ(second.ReadKey(), kGameKey);
    second.Write(MakeFrame(kGameKey, "[GAME-VER]1.09a"));
    // Seat 1 is given again. Exactly one record shows the new peer's first frame was not prefixed
    // by the leftover bytes.
    EXPECT_TRUE(HostGot({1, "[GAME-VER]", "1.09a"}));
    EXPECT_EQ(host_.table.received.size(), 1u);
}

// ---- reading the stream ----

struct CutCase {
    const char* name;
    // Receives each frame's end offset and the stream length, and returns the offsets at which
    // writes are split.
    std::function<std::vector<size_t>(const std::vector<size_t>& frameEnds, size_t total)> cuts;
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class StreamCuts : public Transport, public testing::WithParamInterface<CutCase> {};

TEST_P(StreamCuts, DeliverEachFrameOnceWholeWithItsSeat) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    // Expected values come from the same SplitTag, so the short tag "[X]" is judged by that rule.
    const std::vector<std::string> messages = {"[GOT-CARD]12 3", "[END-TURN]", "[X]", "[CHAT-MSG]" + all};

    RawPeer peer(port_);
    ASSERT_EQ(peer.ReadKey(), kGameKey);
    std::string stream;
    std::vector<size_t> frameEnds;
    for (const auto& m : messages) {
        stream += MakeFrame(kGameKey, m);
        frameEnds.push_back(stream.size());
    }

    size_t from = 0;
    auto writeUpTo = [&](size_t to) {
        // Writes bytes [from, to). BytesReceived is cumulative per seat, so waiting for it to
        // equal `to` means the host read this piece before the next leaves.
        peer.Write(std::string_view(stream).substr(from, to - from));
        from = to;
        // The host has read the piece before the next one leaves.
        ASSERT_TRUE(WaitFor([&] { return host_.con->BytesReceived(1) == from; })) << from;
    };
    for (size_t cut : GetParam().cuts(frameEnds, stream.size()))
        writeUpTo(cut);
    // The final write carries whatever follows the last cut. None of the cases ends on the stream
    // end, so no write is empty.
    writeUpTo(stream.size());

    std::vector<Received> expected;
    for (const auto& m : messages) {
        auto [tag, data] = SplitTag(m);
        expected.push_back({1, tag, data});
    }
    EXPECT_EQ(host_.table.received, expected);
}

INSTANTIATE_TEST_SUITE_P(Cuts, StreamCuts,
                         testing::Values(CutCase{"AllFramesInOneRead",
                                                 [](auto&, size_t) { return std::vector<size_t>{}; }},
                                         CutCase{"InsideTheLengthDigits",
                                                 [](auto& ends, size_t) {
                                                     // Cuts at 1 and 3 split the first frame's length
                                                     // digits. ends[0]+2 splits the second frame's
                                                     // digits.
                                                     return std::vector<size_t>{1, 3, ends[0] + 2};
                                                 }},
                                         CutCase{"AtFrameEdges",
                                                 [](auto& ends, size_t) {
                                                     // Every frame edge except the last, which is the
                                                     // stream end itself.
                                                     return std::vector<size_t>(ends.begin(), ends.end() - 1);
                                                 }},
                                         CutCase{"NextFrameStartsInTheSameRead",
                                                 [](auto& ends, size_t) {
                                                     // The middle write holds the tail of frame 2, all of
                                                     // frame 3 and the first byte of frame 4.
                                                     return std::vector<size_t>{ends[0] + 6, ends[2] + 1};
                                                 }},
                                         CutCase{"EveryByteAlone",
                                                 [](auto&, size_t total) {
                                                     std::vector<size_t> cuts;
                                                     // total-1 cuts, so every write is a single byte.
                                                     for (size_t i = 1; i < total; ++i)
                                                         cuts.push_back(i);
                                                     return cuts;
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transport, TwoSeatsSendingPiecesInTurnDoNotMix) {
    // One after the other, so that a holds seat 1 and b seat 2.
    RawPeer a(port_);
    ASSERT_EQ(a.ReadKey(), kGameKey);
    RawPeer b(port_);
    // b connects only after a holds its key, which fixes a on seat 1 and b on seat 2.
    ASSERT_EQ(b.ReadKey(), kGameKey);
    const std::string frameA = MakeFrame(kGameKey, "[CHAT-MSG]from the first player");
    const std::string frameB = MakeFrame(kGameKey, "[CHAT-MSG]second player here, longer text");
    struct Piece {
        RawPeer* peer;
        int16_t seat;
        const std::string* frame;
        // Pieces alternate between the peers. b's frame completes on the fourth piece and a's on
        // the fifth, hence seat 2 is expected first.
        size_t from, to;
    } pieces[] = {
        {&a, 1, &frameA, 0, 3},
        {&b, 2, &frameB, 0, 7},
        {&a, 1, &frameA, 3, 13},
        {&b, 2, &frameB, 7, frameB.size()},
        {&a, 1, &frameA, 13, frameA.size()},
    };
    for (const Piece& p : pieces) {
        p.peer->Write(std::string_view(*p.frame).substr(p.from, p.to - p.from));
        ASSERT_TRUE(WaitFor([&] { return host_.con->BytesReceived(p.seat) == p.to; }));
    }
    const std::vector<Received> expected = {{2, "[CHAT-MSG]", "second player here, longer text"},
                                            {1, "[CHAT-MSG]", "from the first player"}};
    EXPECT_EQ(host_.table.received, expected);
}

// ---- sending ----

struct DropCase {
    const char* name;
    std::string text;
    int16_t seat;
    bool admitted;
    bool named;
    bool bot;
    bool queued;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class SendDrops : public testing::TestWithParam<DropCase> {};

TEST_P(SendDrops, OnTheHost) {
    const DropCase& c = GetParam();
    // The ticker is never advanced, so whatever SendData accepts stays visible in Outgoing.
    auto ticker = std::make_unique<ManualQueueTicker>(); // nothing leaves; the queue shows what was taken
    Program host(kLoopback, std::move(ticker));
    host.con->ChangePort(0);
    ASSERT_EQ(host.con->host(kGameKey), 1);
    if (c.named) host.table.names[c.seat] = "Dan";
    if (c.bot) host.table.bots.insert(c.seat);
    host.table.SetAdmitted(c.seat, c.admitted);

    EXPECT_EQ(host.con->SendData(c.text, c.seat), c.queued);
    EXPECT_EQ(!host.con->NothingToSend(), c.queued);
    if (c.queued) {
        ASSERT_EQ(host.con->Outgoing(c.seat).size(), 1u);
        // A queued frame matches MakeFrame with the game key, byte for byte.
        EXPECT_EQ(host.con->Outgoing(c.seat).front(), MakeFrame(kGameKey, c.text));
        EXPECT_TRUE(host.con->Ticker().IsRunning());
    } else {
        EXPECT_FALSE(host.con->Ticker().IsRunning());
    }
}

// Handshake tags go to an unnamed, unadmitted seat, but [WRONGVER] does not. A named but
// unadmitted seat gets nothing, nor does a bot seat or seat 8. Empty text is refused, and 9999
// characters are framed while 10000 are not.
INSTANTIATE_TEST_SUITE_P(
    Rules, SendDrops,
    testing::Values(DropCase{"GameMessageToAdmittedSeat", "[GOT-CARD]5 1", 2, true, true, false, true},
                    DropCase{"GameMessageToUnadmittedSeat", "[GOT-CARD]5 1", 2, false, false, false, false},
                    DropCase{"GameVersionToUnnamedSeat", "[GAME-VER]1.09a", 2, false, false, false, true},
                    DropCase{"PasswordToUnnamedSeat", "[PASSWORD]", 2, false, false, false, true},
                    DropCase{"RequestNameToUnnamedSeat", "[REQ-USER]0", 2, false, false, false, true},
                    DropCase{"BannedToUnnamedSeat", "[URBANNED]", 2, false, false, false, true},
                    DropCase{"WrongPasswordToUnnamedSeat", "[WRNGPASS]", 2, false, false, false, true},
                    DropCase{"WrongVersionToUnnamedSeat", "[WRONGVER]1.09a", 2, false, false, false, false},
                    DropCase{"GameVersionToNamedUnadmittedSeat", "[GAME-VER]1.09a", 2, false, true, false,
                             false},
                    DropCase{"AnythingToABotSeat", "[GOT-CARD]5 1", 3, true, true, true, false},
                    DropCase{"HandshakeToABotSeat", "[PASSWORD]", 3, false, false, true, false},
                    DropCase{"SeatOutsideTheTable", "[REQ-USER]0", 8, false, false, false, false},
                    DropCase{"EmptyText", "", 2, true, true, false, false},
                    DropCase{"LongestFramable", std::string(9999, 'x'), 2, true, true, false, true},
                    DropCase{"TooLongToFrame", std::string(10000, 'x'), 2, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A client queues everything on seat 0, whatever seat is passed, even -1 and 8. Four sends give
// four frames, and oversized text is still refused.
TEST(SendDropsOnAClient, EveryMessageGoesToTheHostWhateverItsSeat) {
    Program client(kLoopback, std::make_unique<ManualQueueTicker>());
    for (int16_t seat : {0, 5, 8, -1})
        EXPECT_TRUE(client.con->SendData("[GOT-CARD]5 1", seat)) << seat;
    EXPECT_EQ(client.con->Outgoing(0).size(), 4u);
    EXPECT_FALSE(client.con->SendData(std::string(10000, 'x'), 0));
}

TEST(SendToEverybody, ReachesAdmittedHumanSeatsInOrderLeavingOneOut) {
    struct Case {
        const char* name;
        bool hosting;
        int16_t except;
        std::vector<int16_t> expected;
    } cases[] = {
        {"leave out 3", true, 3, {1, 2, 4, 6, 7}},
        {"leave out the host's seat: nobody", true, 0, {1, 2, 3, 4, 6, 7}},
        {"outside the table: nobody", true, 9, {1, 2, 3, 4, 6, 7}},
        {"negative: nobody", true, -1, {1, 2, 3, 4, 6, 7}},
        {"not hosting: nothing", false, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program host(kLoopback, std::make_unique<ManualQueueTicker>());
        host.con->ChangePort(0);
        if (c.hosting) {
            ASSERT_EQ(host.con->host(kGameKey), 1);
        }
        for (int16_t seat : {1, 2, 3, 4, 5, 6, 7})
            host.table.SetAdmitted(seat, true);
        host.table.bots = {5};
        host.con->SendToEverybody("[CHAT-MSG]hi", c.except);
        std::vector<int16_t> got;
        // Scans every seat, including the host's seat 0, which must stay empty.
        for (int16_t seat = 0; seat < kSeats; ++seat)
            if (!host.con->Outgoing(seat).empty()) got.push_back(seat);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Transport, EachConnectionSendsOneFramePerTickWithoutWaitingForTheOthers) {
    // Only the host's ticker is manual; the clients send on their own.
    auto ticker = std::make_unique<ManualQueueTicker>();
    ManualQueueTicker& beat = *ticker;
    Program host(kLoopback, std::move(ticker));
    host.con->ChangePort(0);
    ASSERT_EQ(host.con->host(kGameKey), 1);
    const uint16_t port = host.con->ListeningPort();

    std::vector<std::unique_ptr<Program>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<Program>());
        clients.back()->con->Connect(kLoopback, port);
        ASSERT_TRUE(WaitFor([&] {
            // Advance on each poll, because the key waits in the queue until a tick.
            beat.Advance(); // the key goes out on a tick like everything else
            return host.table.received.size() == size_t(i + 1);
        }));
        // The newest record is the new client's [GAME-VER], and its seat is the one to admit.
        host.table.SetAdmitted(host.table.received.back().seat, true);
    }
    EXPECT_FALSE(beat.IsRunning());

    host.con->SendToEverybody("[CHAT-MSG]first", 0);
    host.con->SendToEverybody("[CHAT-MSG]second", 0);
    for (size_t left : {1u, 0u}) {
        // Each tick takes one frame from every seat: after the first, seats 1 to 3 hold one each,
        // and after the second, none.
        ASSERT_TRUE(beat.Advance());
        for (int16_t seat = 1; seat <= 3; ++seat)
            EXPECT_EQ(host.con->Outgoing(seat).size(), left) << "seat " << seat;
    }
    EXPECT_TRUE(host.con->NothingToSend());
    beat.Advance();
    // One tick with nothing queued turns the ticker off.
    EXPECT_FALSE(beat.IsRunning()) << "idle: the queue timer is off";
    for (auto& c : clients) {
        ASSERT_TRUE(WaitFor([&] { return c->table.received.size() == 2; }));
        EXPECT_EQ(c->table.received[0], (Received{0, "[CHAT-MSG]", "first"}));
        EXPECT_EQ(c->table.received[1], (Received{0, "[CHAT-MSG]", "second"}));
    }
}

TEST(SendQueueLimit, AFloodedSeatIsDroppedAsAFailedLinkOthersKeepTheirMessages) {
    TransportLimits limits;
    // A limit of four frames: the fifth and later sends to seat 1 are refused.
    limits.maxQueuedFramesPerSeat = 4;
    auto ticker = std::make_unique<ManualQueueTicker>();
    ManualQueueTicker& beat = *ticker;
    Program host(kLoopback, std::move(ticker), limits);
    host.con->ChangePort(0);
    ASSERT_EQ(host.con->host(kGameKey), 1);
    host.table.SetAdmitted(1, true);
    host.table.SetAdmitted(2, true);

    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(host.con->SendData("[CHAT-MSG]flood", 1));
    EXPECT_TRUE(host.con->SendData("[CHAT-MSG]keep", 2));
    EXPECT_FALSE(host.con->SendData("[CHAT-MSG]flood", 1)) << "limit reached";
    EXPECT_FALSE(host.con->SendData("[CHAT-MSG]flood", 1));
    EXPECT_TRUE(host.table.removed.empty()) << "not from inside the caller's send";
    EXPECT_EQ(host.con->Outgoing(2).size(), 1u) << "the other seat's queue is its own";

    beat.Advance();
    // The flooded seat is removed on the next tick, flagged as an error, and its queue is emptied.
    ASSERT_EQ(host.table.removed.size(), 1u);
    EXPECT_EQ(host.table.removed[0], (std::pair<int16_t, bool>{1, true}));
    EXPECT_FALSE(host.con->GetConnected(1));
    EXPECT_TRUE(host.con->GetConnected(2));
    EXPECT_TRUE(host.con->Outgoing(1).empty());
}

TEST_F(Transport, APeerThatStopsReadingIsDroppedWhileTheOtherGetsEverything) {
    TransportLimits limits;
    // Unsent data above 64 KiB for one seat drops that seat.
    limits.maxUnsentBytesPerSeat = 64 * 1024;
    Program host(kLoopback, nullptr, limits);
    host.con->ChangePort(0);
    ASSERT_EQ(host.con->host(kGameKey), 1);

    RawPeer stuck(host.con->ListeningPort());
    ASSERT_EQ(stuck.ReadKey(), kGameKey);
    // A one-byte read buffer makes Qt stop draining the socket, so the system buffers fill and the
    // host's unsent bytes grow.
    stuck.Socket().setReadBufferSize(1); // from now on it takes no more from the system
    Program& reader = *players_.emplace_back(std::make_unique<Program>());
    reader.con->Connect(kLoopback, host.con->ListeningPort());
    ASSERT_TRUE(WaitFor([&] { return host.table.received.size() == 1; }));
    host.table.SetAdmitted(1, true);
    host.table.SetAdmitted(2, true);

    const std::string bulk = "[CHAT-MSG]" + std::string(9000, 'b');
    int sentToReader = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Keeps up to eight 9000-byte frames queued for the stuck seat.
            if (host.con->Outgoing(1).size() < 8) host.con->SendData(bulk, 1);
            // Counts a message only when SendData accepts it, so sentToReader is exactly what the
            // reader must receive.
            if (host.con->Outgoing(2).size() < 2 &&
                host.con->SendData("[CHAT-MSG]" + std::to_string(sentToReader), 2))
                ++sentToReader;
            return !host.table.removed.empty();
        },
        30000));
    EXPECT_EQ(host.table.removed[0], (std::pair<int16_t, bool>{1, true}));
    // Once dropped, the seat accepts no more data.
    EXPECT_FALSE(host.con->SendData(bulk, 1));

    ASSERT_TRUE(WaitFor([&] { return reader.table.received.size() == size_t(sentToReader); }));
    for (int i = 0; i < sentToReader; ++i)
        ASSERT_EQ(reader.table.received[i], (Received{0, "[CHAT-MSG]", std::to_string(i)}));
    EXPECT_TRUE(reader.lobby.returned == 0);
}

// ---- ports and link ends ----

TEST_F(Transport, PortChangeMovesTheListenerAtTheNextAdmission) {
    // Listening on port 0 and closing again yields a port number the system just handed out.
    QTcpServer probe; // a port that is free right now
    ASSERT_TRUE(probe.listen(QHostAddress(kLoopback), 0));
    const uint16_t newPort = probe.serverPort();
    probe.close();

    host_.con->ChangePort(newPort);
    // ChangePort alone does not move a running listener.
    EXPECT_EQ(host_.con->ListeningPort(), port_) << "the running listener stays";
    Program& first = AddPlayer(kLoopback, "first");
    ASSERT_EQ(SeatOf(first, "first"), 1);
    // The listener moved during the first player's admission.
    EXPECT_EQ(host_.con->ListeningPort(), newPort);

    auto late = std::make_unique<Program>();
    // The old port no longer answers, so this player is sent back to its lobby.
    late->con->Connect(kLoopback, port_);
    ASSERT_TRUE(WaitFor([&] { return late->lobby.returned == 1; }));

    auto moved = std::make_unique<Program>(kLoopback);
    moved->facts.version = "moved";
    moved->con->Connect(kLoopback, newPort);
    EXPECT_EQ(SeatOf(*moved, "moved"), 2);
}

TEST_F(Transport, LinkEndsReachTheLobbyAndTheTable) {
    // Nobody listens: message box, back to the lobby, then the sound, in that order.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress(kLoopback), 0));
    // The port was released, so a connect to it is refused.
    const uint16_t deadPort = probe.serverPort();
    probe.close();
    std::vector<std::string> log;
    Program failing;
    failing.lobby.log = &log;
    failing.table.log = &log;
    failing.con->Connect(kLoopback, deadPort);
    ASSERT_TRUE(WaitFor([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"box Connection Error", "return", "sound ConnectionError"}));

    // The host goes away: the player's lobby takes over, and discards its
    // manager right there, as the real lobby does.
    Program& player = AddPlayer();
    ASSERT_EQ(SeatOf(player, "1.09a"), 1);
    // The manager is destroyed from inside ReturnHere, while the manager's own handling of the
    // closed link is still on the stack.
    player.lobby.onReturn = [&] { player.con.reset(); };
    host_.con->ResetAll();
    ASSERT_TRUE(WaitFor([&] { return player.lobby.returned == 1; }));
    EXPECT_EQ(player.con, nullptr);
    // Zero rather than one: unlike CancelHost, ResetAll also stops counting the host itself.
    EXPECT_EQ(host_.con->GetConnectionCount(), 0);

    // A player that leaves: the host's table hears of it, without error.
    ASSERT_EQ(host_.con->host(kGameKey), 1);
    const uint16_t port = host_.con->ListeningPort();
    auto leaving = std::make_unique<Program>();
    leaving->facts.version = "leaving";
    leaving->con->Connect(kLoopback, port);
    ASSERT_TRUE(HostGot({1, "[GAME-VER]", "leaving"}));
    host_.table.SetAdmitted(1, true);
    leaving->con->ResetAll();
    ASSERT_TRUE(WaitFor([&] { return !host_.table.removed.empty(); }));
    // A player that leaves of its own accord is removed without the error flag.
    EXPECT_EQ(host_.table.removed.back(), (std::pair<int16_t, bool>{1, false}));
    EXPECT_FALSE(host_.con->GetConnected(1));
}

TEST(SeatFlags, StayInsideTheTable) {
    Program host(kLoopback, std::make_unique<ManualQueueTicker>());
    host.con->ChangePort(0);
    EXPECT_EQ(host.con->GetConnectionCount(), 0);
    ASSERT_EQ(host.con->host(kGameKey), 1);
    EXPECT_TRUE(host.con->AmIHosting());
    EXPECT_EQ(host.con->GetConnectionCount(), 1) << "the host alone";
    for (int16_t outside : {-1, 8, 100}) {
        // Admission outside the table changes nothing: those seats are never connected and have no
        // address.
        host.table.SetAdmitted(outside, true);
        EXPECT_FALSE(host.con->GetConnected(outside));
        EXPECT_EQ(host.con->GetIPAddress(outside), "");
    }
    EXPECT_EQ(host.con->GetConnectionCount(), 1);
    host.table.SetAdmitted(4, true);
    // Admitted in the table, but no peer holds the seat.
    EXPECT_EQ(host.con->GetIPAddress(4), "") << "no peer on that seat";
    host.con->CancelHost();
    EXPECT_FALSE(host.con->AmIHosting());
    // CancelHost stops the listener, while the host's own seat still counts.
    EXPECT_EQ(host.con->ListeningPort(), 0);
    EXPECT_EQ(host.con->GetConnectionCount(), 1);
}
