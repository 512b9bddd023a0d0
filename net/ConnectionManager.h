#pragma once

#include "common/Seats.h"
#include "net/ConnectionLinks.h"
#include "net/DefaultKey.h"
#include "net/FrameReader.h"
#include "net/Framing.h"
#include "net/QueueTicker.h"
#include "net/SocketControl.h"

#include <QHostAddress>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zolu {

// How much may wait for one peer before it counts as gone. A peer that stops
// reading would otherwise make the host hoard its messages without end. Both
// count only what waits for that peer itself: its own queue, and the bytes
// its socket holds that the system has not taken yet.
struct TransportLimits {
    std::size_t maxQueuedFramesPerSeat = 2048; // frames in the connection's own queue
    int64_t maxUnsentBytesPerSeat = 1 << 20;   // queued frame bytes plus the socket's unsent bytes
    // Connections from one address that have not finished joining; more from
    // it are closed at once, so one machine cannot hold every free seat.
    int maxUnfinishedJoinsPerAddress = 2;
};

struct TransportConfig {
    std::string defaultKey{kBuiltInDefaultKey};
    // Where the host listens and where a client connects from; any address
    // unless the program (or a test) wants one interface.
    QHostAddress localAddress = QHostAddress::AnyIPv4;
    TransportLimits limits;
};

// The one connection manager: hosts a game and admits players into seats,
// or connects to a host as a client; frames, scrambles and queues every
// message and hands the received ones to the table. Seats are 0..7; seat 0 is
// the host's own, seats 1..7 are connection slots.
//
// Everything runs on the thread of the event loop. The lobby may discard the
// manager from inside ReturnHere; the manager does nothing after that call.
class ConnectionManager {
  public:
    static constexpr uint16_t kStandardPort = 20000;

    ConnectionManager(ConnectionTable& table, LobbyLink& lobby, const AdmissionFacts& facts,
                      TransportConfig config = {}, std::unique_ptr<QueueTicker> ticker = nullptr,
                      std::vector<std::string> ipList = {});
    ~ConnectionManager();
    ConnectionManager(const ConnectionManager&) = delete;
    ConnectionManager& operator=(const ConnectionManager&) = delete;

    // Hosting. host returns 1 when listening, 0 (hosting cancelled) when not.
    int16_t host(const std::string& NewKey);
    void CancelHost();
    bool AmIHosting() const { return hosting_; }
    // Takes effect the next time the listener opens: the next host, or the
    // next admission, refusal or listener failure while hosting.
    void ChangePort(uint16_t NewPort) { port_ = NewPort; }
    uint16_t GetPort() const { return port_; }
    // The port the listener really holds (differs from GetPort for port 0);
    // 0 when not listening.
    uint16_t ListeningPort() const;

    // Becoming a client. The lobby hears YouAreConnected or ReturnHere.
    void Connect(const std::string& address, uint16_t GamePort);

    // Seat 0 while hosting; a remote seat when the table says its connection
    // is admitted.
    bool GetConnected(int16_t seat) const;
    int16_t GetConnectionCount() const;
    std::string GetIPAddress(int16_t seat) const;
    std::string GetIPAddressRisk(int16_t seat) const;
    void ConClosed(int16_t seat, bool Error);
    void SetGotKey(bool Value) { gotKey_ = Value; }
    bool GetGotKey() const { return gotKey_; }
    void SetGameClosed(bool Value) { gameClosed_ = Value; }
    bool GetGameClosed() const { return gameClosed_; }
    void ResetAll();
    int16_t FindFreeSpot() const;
    // The connection in seat `from` goes on in seat `to` (host side), with
    // its queue and what it has half sent; the seat `to` must have no
    // connection. No close event is raised for either seat.
    bool MoveConnection(int16_t from, int16_t to);
    // Client: the link fails as a dropped network would make it fail: cut
    // without a word, and reported as an error.
    void AbortLink() {
        client_.Close();
        FailClientLink();
    }
    // Says goodbye at once, before the links are closed: a client to its
    // host, a host to every admitted seat.
    void SendNow(const std::string& text);
    const std::vector<std::string>& IPList() const { return ipList_; }

    // Messages. SendData returns whether the message was queued: texts that are
    // empty or longer than kMaxMessageLength are refused, and the drop rules
    // of an unadmitted seat and of bot seats apply on the host.
    //
    // Every connection has its own queue: each sends its frames in order, at
    // most one per tick, and no connection waits for another.
    bool SendData(const std::string& text, int16_t seat);
    void SendToEverybody(const std::string& DataToSend, int16_t Except);

    // Client: the link to the host is up (it may still be joining).
    bool LinkUp() const { return client_.State() == SocketControl::sckConnected; }
    // The peer address of this client's own link to its host; empty when none.
    std::string LinkPeerAddress() const { return client_.RemoteHostIP(); }

    // For tests and tools. Seat 0 on a client is its link to the host.
    const std::deque<std::string>& Outgoing(int16_t seat) const;
    std::size_t OutgoingBytes(int16_t seat) const;
    // The socket's own bytes not yet taken by the system.
    int64_t UnsentBytes(int16_t seat) const;
    bool NothingToSend() const;
    const QueueTicker& Ticker() const { return *ticker_; }
    // Bytes read so far on a seat's connection (seat 0 on a client: its host).
    uint64_t BytesReceived(int16_t seat) const;

  private:
    void OnConnectionRequest(int32_t requestId);
    void OnListenerFailure();
    void RefreshListener(bool force);
    void BeginSeat(int16_t seat);
    void SendKey(int16_t seat);
    void OnSeatData(int16_t seat);
    void OnClientData();
    void FailClientLink();
    bool Enqueue(std::string frame, int16_t seat);
    void PurgeQueueFor(int16_t seat);
    void OnTick();
    // Sends the head frame of one connection; false when the connection was
    // dropped for its backlog (which may have discarded this manager).
    bool SendHead(int16_t seat);
    SocketControl* LinkFor(int16_t seat);
    const SocketControl* LinkFor(int16_t seat) const;
    bool OverBacklog(int16_t seat, std::size_t adding) const;
    int UnfinishedJoinsFrom(const std::string& address) const;
    bool Admitted(int16_t seat) const;
    const std::string& ReceiveKey() const { return hosting_ || gotKey_ ? gameKey_ : defaultKey_; }
    static bool IsSeat(int16_t seat) { return seat >= 0 && seat < kSeats; }
    static bool IsRemoteSeat(int16_t seat) { return seat >= 1 && seat < kSeats; }

    ConnectionTable& table_;
    LobbyLink& lobby_;
    const AdmissionFacts& facts_;
    const std::string defaultKey_;
    const TransportLimits limits_;
    const std::vector<std::string> ipList_;

    uint16_t port_ = kStandardPort;
    uint16_t listenerPort_ = 0; // the Port value the open listener was given
    bool hosting_ = false;
    bool gotKey_ = false;
    bool gameClosed_ = false;
    std::string gameKey_;
    bool ownSeat_ = false; // hosting: the host's own seat 0 is taken

    SocketControl server_;
    std::array<SocketControl, kSeats> seats_; // element 0 is never connected
    SocketControl client_;
    // One receive state per connection; element 0 serves the client link.
    std::array<FrameReader, kSeats> readers_;
    // Bumped whenever a connection ends or starts, so that frames read
    // before that are not delivered as coming from its successor.
    std::array<uint32_t, kSeats> generation_{};
    std::array<bool, kSeats> seatOverflow_{};
    bool linkOverflow_ = false;

    // One outgoing queue per connection; element 0 serves the client link.
    struct Outbox {
        std::deque<std::string> frames;
        std::size_t bytes = 0;
        void Clear() {
            frames.clear();
            bytes = 0;
        }
    };
    std::array<Outbox, kSeats> out_;
    std::unique_ptr<QueueTicker> ticker_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

} // namespace zolu
