// The host's connection manager with several peers over loopback sockets:
// peers knock from a few addresses, send honest frames or arbitrary bytes,
// stop reading and start again, and leave; the table holds seats, seats bots
// and admits joins; the host queues frames of every size up to the limit and
// gives the send queue its ticks by hand. One step at a time, each waited for
// until the host has seen it, so an input plays the same way every time.
//
// Checked throughout: a newcomer gets exactly the seat the admission rules
// give (never a held seat, a bot's seat, an open connection's seat, or a
// seat for an address over its join limit; a banned address is seated like
// any other, for the table to tell it why it goes); every opened seat is
// announced once and closed once; each message reaches the table with the
// seat it came from. Honest peers' frames reach the table whole and in order,
// and every frame the host accepted for a peer that reads reaches it in order
// and complete: a seat is dropped for its backlog only when its own queue was
// refused or its own peer stopped reading.
#include "common/fuzz/FuzzInput.h"
#include "net/ConnectionManager.h"
#include "net/FrameReader.h"
#include "net/Framing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zolu;
using zolu::fuzz::FuzzInput;

namespace {

const char* const kHostAddress = "127.0.0.1";
// Peers knock from these; the last one is on the ban list, which the table,
// not the transport, answers.
constexpr std::array<const char*, 4> kPeerAddresses = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.9"};
const std::string kGameKey = "Fuzz\xE0\xE1"
                             "4821";
// The table closes the connection of a seat that sends this, in the middle of
// handling a read that may hold more frames.
const std::string kQuitTag = "[QUIT-NOW]";

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Runs the event loop until the condition holds. The deadline only turns a
// stall into a report instead of a silent hang; nothing is judged by time.
void Await(const std::function<bool()>& done, const char* what) {
    QDeadlineTimer deadline(20000);
    QTimer wake;
    wake.start(1);
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done()) return;
        Require(!deadline.hasExpired(), what);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Closes with a reset rather than a goodbye, so that thousands of runs leave
// no sockets waiting out their close on the loopback addresses others use.
void Reset(QTcpSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    if (fd >= 0) {
        const linger now{1, 0};
        setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    socket.abort();
}

struct Peer {
    Peer() = default;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer() { Reset(*socket); }

    int id = 0;
    std::string address;
    bool honest = true;
    bool slow = false;     // not reading now
    bool everSlow = false; // stopped reading at some time
    bool left = false;     // closed its end itself
    int seat = -1;
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    FrameReader reader;
    bool gotKey = false;
    uint64_t written = 0;
    int sent = 0;
    std::vector<std::string> fromHost; // what arrived, after the key
    std::vector<std::string> expected; // what the host accepted for this peer

    void Read() {
        if (slow) return;
        for (const std::string& payload : reader.Feed(socket->readAll().toStdString())) {
            if (!gotKey) {
                const SplitMessage m = SplitTag(Scramble(kBuiltInDefaultKey, payload));
                Require(m.tag == "[FIRSTDOR]" && m.data == kGameKey, "the first frame is the game key");
                gotKey = true;
                continue;
            }
            fromHost.push_back(Scramble(kGameKey, payload));
            Require(fromHost.size() <= expected.size(), "a frame the host never accepted arrived");
            Require(fromHost.back() == expected[fromHost.size() - 1],
                    "a frame arrived altered or out of order");
        }
    }
};

class HostTable : public ConnectionTable {
  public:
    ConnectionManager* con = nullptr;
    std::array<bool, kSeats> open{}, held{}, bots{}, admitted{};
    std::array<std::vector<std::string>, kSeats> got; // per seat, since its connection opened
    std::array<int, kSeats> opened{}, closed{};
    std::array<bool, kSeats> quitting{}; // the table itself closed the seat
    std::array<bool, kSeats> lastError{};
    int lastOpened = -1;

    void ProcessServerData(int16_t seat, const std::string& tag, const std::string& data) override {
        Require(seat >= 1 && seat < kSeats && open[seat], "a message from a seat without a connection");
        Require(!quitting[seat], "a message after the table closed the seat");
        got[seat].push_back(tag + data);
        if (tag == kQuitTag) {
            quitting[seat] = true;
            con->ConClosed(seat, false);
        }
    }
    void ProcessClientData(const std::string&, const std::string&) override {
        Require(false, "the host heard a client message");
    }
    void RemovePlayer(int16_t seat, bool error) override {
        Require(seat >= 1 && seat < kSeats && open[seat], "a close for a seat that is not open");
        open[seat] = false;
        admitted[seat] = false;
        ++closed[seat];
        lastError[seat] = error;
    }
    void SeatOpened(int16_t seat) override {
        Require(seat >= 1 && seat < kSeats, "opened seat out of range");
        Require(!open[seat], "a seat opened twice");
        Require(!held[seat] && !bots[seat], "a newcomer in a held or bot seat");
        open[seat] = true;
        quitting[seat] = false;
        got[seat].clear();
        ++opened[seat];
        lastOpened = seat;
    }
    int16_t NumberOfPlayers() const override {
        int n = 1;
        for (int s = 1; s < kSeats; ++s)
            n += bots[s] || admitted[s] || held[s];
        return static_cast<int16_t>(n);
    }
    bool GetBot(int16_t seat) const override { return seat >= 1 && seat < kSeats && bots[seat]; }
    bool SeatHeld(int16_t seat) const override { return seat >= 1 && seat < kSeats && held[seat]; }
    bool Admitted(int16_t seat) const override { return seat >= 1 && seat < kSeats && admitted[seat]; }
    std::string GetConName(int16_t seat) const override {
        return seat >= 1 && seat < kSeats && (admitted[seat] || held[seat]) ? "P" + std::to_string(seat) : "";
    }
    // As the game's message catalogue answers: the join handshake's replies, to a seat with no name.
    bool ReachesUnadmitted(int16_t seat, const std::string& tag) const override {
        const bool handshake = tag == "[GAME-VER]" || tag == "[PASSWORD]" || tag == "[REQ-USER]" ||
                               tag == "[URBANNED]" || tag == "[WRNGPASS]";
        return handshake && GetConName(seat).empty();
    }
    void PlaySound(const std::string&) override {}
};

class Lobby : public LobbyLink {
  public:
    void YouAreConnected() override {}
    void ReturnHere() override { Require(false, "the host was sent back to the lobby"); }
    void ShowError(const std::string&) override {}
};

class Facts : public AdmissionFacts {
  public:
    int16_t maxPlayers = 8;
    int16_t MaxPlayers() const override { return maxPlayers; }
    std::string GameVersion() const override { return "1.09a"; }
};

struct World {
    HostTable table;
    Lobby lobby;
    Facts facts;
    ManualQueueTicker* ticker = nullptr;
    std::unique_ptr<ConnectionManager> con;
    std::vector<std::unique_ptr<Peer>> peers;
    uint16_t port = 0;
    bool closedGame = false;
    // Seats whose own queue was refused a frame while a peer held them: those
    // may be dropped for their backlog.
    std::array<bool, kSeats> refused{};
    int nextId = 0;

    Peer* PeerIn(int seat) {
        for (auto& p : peers)
            if (p->seat == seat) return p.get();
        return nullptr;
    }

    // The seat the admission rules give a knocker from this address; -1: none.
    int ExpectedSeat(const std::string& address) const {
        int unfinished = 0;
        for (const auto& p : peers)
            if (p->seat > 0 && p->address == address && !table.admitted[p->seat]) ++unfinished;
        if (unfinished >= TransportLimits{}.maxUnfinishedJoinsPerAddress) return -1;
        const bool anyHeld = std::find(table.held.begin(), table.held.end(), true) != table.held.end();
        if (!anyHeld && (closedGame || table.NumberOfPlayers() >= facts.maxPlayers)) return -1;
        for (int s = 1; s < kSeats; ++s)
            if (!table.open[s] && !table.bots[s] && !table.held[s]) return s;
        return -1;
    }

    void Knock(FuzzInput& in) {
        auto peer = std::make_unique<Peer>();
        peer->id = nextId++;
        peer->address = kPeerAddresses[in.Number<size_t>(0, kPeerAddresses.size() - 1)];
        peer->honest = in.Bool();
        peer->slow = peer->everSlow = in.Bool();
        const int expected = ExpectedSeat(peer->address);
        table.lastOpened = -1;
        Peer* p = peer.get();
        QObject::connect(p->socket.get(), &QTcpSocket::readyRead, [p] { p->Read(); });
        Require(p->socket->bind(QHostAddress(QString::fromLatin1(p->address.c_str())), 0),
                "bind a peer address");
        p->socket->connectToHost(QHostAddress(QString::fromLatin1(kHostAddress)), port);
        Await([&] { return table.lastOpened > 0 || p->socket->state() == QAbstractSocket::UnconnectedState; },
              "a knock neither admitted nor refused");
        const int seat = table.lastOpened;
        Require(seat == expected, "the newcomer's seat is not the one the admission rules give");
        if (seat < 0) return;
        p->seat = seat;
        refused[seat] = false;
        peers.push_back(std::move(peer));
    }

    // Waits until the host has read everything this peer wrote, or the seat closed.
    void Delivered(Peer& p) {
        const int seat = p.seat;
        Await(
            [&] { return !table.open[seat] || con->BytesReceived(static_cast<int16_t>(seat)) == p.written; },
            "bytes written never reached the host");
    }

    void PeerSends(Peer& p, FuzzInput& in) {
        std::string bytes;
        std::vector<std::string> messages;
        if (p.honest) {
            const int frames = in.Number(1, 4);
            for (int i = 0; i < frames; ++i) {
                std::string m = (in.Number(0, 15) == 0 ? kQuitTag : std::string("[CHAT-MSG]")) +
                                std::to_string(p.id) + "#" + std::to_string(p.sent++) + ":";
                m.resize(std::min<size_t>(kMaxMessageLength, m.size() + in.Number<size_t>(0, 9999)), 'x');
                bytes += MakeFrame(kGameKey, m);
                messages.push_back(std::move(m));
            }
        } else {
            bytes = in.Text(12000);
            if (bytes.empty()) return;
        }
        const int seat = p.seat;
        const size_t before = table.got[seat].size();
        p.socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
        p.written += bytes.size();
        Delivered(p);
        if (!p.honest) return;
        // Whole and in order, up to the one the table quit on.
        const auto& got = table.got[seat];
        Require(got.size() >= before, "messages lost");
        size_t at = before;
        for (const std::string& m : messages) {
            Require(at < got.size() && got[at] == m, "an honest frame was lost or altered");
            ++at;
            if (m.starts_with(kQuitTag)) break;
        }
        Require(at == got.size(), "more arrived than the peer sent");
    }

    void PeerLeaves(Peer& p, bool abort, bool holdSeat) {
        const int seat = p.seat;
        const bool wasAdmitted = table.admitted[seat];
        p.left = true;
        if (abort)
            Reset(*p.socket);
        else
            p.socket->disconnectFromHost();
        Await([&] { return !table.open[seat]; }, "a peer's close never reached the host");
        // As the host does for a player who dropped: the seat waits for its return.
        table.held[seat] = holdSeat && wasAdmitted;
    }

    // Frames from the host to one seat; what was accepted must arrive in order.
    void HostSends(int seat, FuzzInput& in) {
        const int frames = in.Number(1, 6);
        for (int i = 0; i < frames; ++i) {
            std::string text = "[CHAT-MSG]" + std::to_string(i) + ":";
            const int size = in.Number(0, 3);
            const size_t length = size == 0   ? text.size()
                                  : size == 1 ? 200
                                  : size == 2 ? 4000
                                              : kMaxMessageLength;
            text.resize(length, static_cast<char>('a' + seat));
            if (in.Number(0, 7) == 0) text.push_back('!'); // one over the frame limit
            const int16_t to = static_cast<int16_t>(seat);
            Peer* p = PeerIn(seat);
            const size_t queued = con->OutgoingBytes(to);
            const bool accepted = con->SendData(text, to);
            Require(!accepted || text.size() <= kMaxMessageLength,
                    "a message over the frame limit was queued");
            Require(accepted == (con->OutgoingBytes(to) > queued), "queued bytes disagree with the answer");
            if (accepted && p) p->expected.push_back(text);
            if (!accepted && p && table.admitted[seat] && text.size() <= kMaxMessageLength)
                refused[seat] = true;
        }
    }

    void Broadcast(int except, FuzzInput& in) {
        const std::string text = "[CHAT-MSG]all:" + std::string(in.Number<size_t>(0, 9980), 'z');
        std::array<size_t, kSeats> queued{};
        for (int s = 1; s < kSeats; ++s)
            queued[s] = con->OutgoingBytes(static_cast<int16_t>(s));
        con->SendToEverybody(text, static_cast<int16_t>(except));
        for (int s = 1; s < kSeats; ++s) {
            Peer* p = PeerIn(s);
            const bool accepted = con->OutgoingBytes(static_cast<int16_t>(s)) > queued[s];
            Require(!accepted || (s != except && table.admitted[s]),
                    "a broadcast reached a seat it should skip");
            if (accepted && p) p->expected.push_back(text);
            if (!accepted && p && s != except && table.admitted[s]) refused[s] = true;
        }
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            ticker->Advance();
        Settle();
    }

    // Whatever the host sent is taken by every reading peer before going on,
    // so that how far the system got is not left to chance.
    void Settle() {
        Await(
            [&] {
                for (auto& p : peers)
                    if (!p->slow && table.open[p->seat] &&
                        con->UnsentBytes(static_cast<int16_t>(p->seat)) > 0)
                        return false;
                return true;
            },
            "a reading peer was never sent its bytes");
        // One more turn of the loop for bytes already on their way.
        QCoreApplication::processEvents();
        for (auto& p : peers)
            p->Read();
    }

    // A seat the host closed on its own: only for its own backlog.
    void SweepClosed() {
        for (auto it = peers.begin(); it != peers.end();) {
            Peer& p = **it;
            if (table.open[p.seat]) {
                ++it;
                continue;
            }
            if (!table.quitting[p.seat] && !p.left) {
                Require(table.lastError[p.seat], "the host closed a seat without an error");
                Require(refused[p.seat] || p.everSlow,
                        "a reading peer was dropped for another seat's traffic");
            }
            it = peers.erase(it);
        }
    }
};

void Play(FuzzInput& in) {
    World w;
    TransportLimits limits;
    limits.maxQueuedFramesPerSeat = in.Number<size_t>(1, 24);
    limits.maxUnsentBytesPerSeat = in.Number<int64_t>(16, 64) * 1024;
    TransportConfig config;
    config.localAddress = QHostAddress(QString::fromLatin1(kHostAddress));
    config.limits = limits;
    auto ticker = std::make_unique<ManualQueueTicker>();
    w.ticker = ticker.get();
    w.facts.maxPlayers = in.Number<int16_t>(2, 8);
    w.con = std::make_unique<ConnectionManager>(w.table, w.lobby, w.facts, config, std::move(ticker));
    w.table.con = w.con.get();
    w.con->ChangePort(0);
    Require(w.con->host(kGameKey) == 1, "host on loopback");
    w.port = w.con->ListeningPort();

    for (int step = 0; step < 64 && in.Remaining() > 0; ++step) {
        const int action = in.Number(0, 11);
        const int seat = in.Number(1, kSeats - 1);
        Peer* p = w.PeerIn(seat);
        switch (action) {
        case 0:
        case 1:
            w.Knock(in);
            break;
        case 2: // the table finishes the seat's join
            if (p && w.table.open[seat]) w.table.admitted[seat] = true;
            break;
        case 3:
        case 4:
            if (p) w.PeerSends(*p, in);
            break;
        case 5:
            if (p) {
                // One read per statement: argument order would differ between compilers.
                const bool abort = in.Bool();
                const bool hold = in.Bool();
                w.PeerLeaves(*p, abort, hold);
            }
            break;
        case 6: // a hold runs out or a bot comes or goes
            if (w.table.held[seat])
                w.table.held[seat] = false;
            else if (!w.table.open[seat])
                w.table.bots[seat] = !w.table.bots[seat];
            break;
        case 7:
            w.HostSends(seat, in);
            break;
        case 8:
            w.Broadcast(in.Number(0, kSeats - 1), in);
            break;
        case 9:
            w.Ticks(in.Number(1, 32));
            break;
        case 10: // a peer stops reading, or reads again
            if (p) {
                p->slow = !p->slow;
                p->everSlow = p->everSlow || p->slow;
                p->Read();
            }
            break;
        case 11:
            w.closedGame = !w.closedGame;
            w.con->SetGameClosed(w.closedGame);
            break;
        }
        w.SweepClosed();
    }

    // Drain: the queues run dry, and every reading peer has all it was accepted for.
    for (int i = 0; i < 64 * kSeats && !w.con->NothingToSend(); ++i)
        w.Ticks(1);
    w.Settle();
    w.SweepClosed();
    for (auto& p : w.peers) {
        if (p->slow) continue;
        Await([&] { return !w.table.open[p->seat] || p->fromHost.size() == p->expected.size(); },
              "a reading peer never got every frame the host accepted for it");
    }
    w.SweepClosed();
    // The peers go first, with a reset: the host's end then closes without
    // a wait either.
    w.peers.clear();
    w.con.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_transport";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    FuzzInput in(data, size);
    Play(in);
    return 0;
}
