#pragma once

#include <QHostAddress>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QTcpServer;
class QTcpSocket;

namespace zolu {

// One TCP endpoint, either a listener or a connection, driven by events on the
// thread that runs the program. Calls return at once; results arrive as the
// five events. Bytes pass unchanged in both directions (std::string holds any
// byte value). Addresses are IPv4 dotted text.
//
// Every event handler may close, reuse or even destroy the control it was
// raised on; the control touches nothing of itself after raising an event.
class SocketControl {
  public:
    enum : int16_t {
        sckClosed = 0,
        sckListening = 2,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8, // the peer closed; Close() finishes it
        sckError = 9,
    };

    struct Events {
        std::function<void(int32_t requestId)> ConnectionRequest; // listener: a peer knocks
        std::function<void()> Connect;                            // outgoing connection is up
        std::function<void()> DataArrival;                        // bytes wait for GetData
        std::function<void()> Close;                              // the peer closed
        std::function<void()> Error;                              // any failure
    };

    SocketControl() = default;
    explicit SocketControl(Events events) : events_(std::move(events)) {}
    ~SocketControl();
    SocketControl(const SocketControl&) = delete;
    SocketControl& operator=(const SocketControl&) = delete;

    void SetEvents(Events events) { events_ = std::move(events); }

    // Closes at once without raising an event; harmless when closed. Bytes
    // already handed over are still passed to the system before the close.
    void Close();

    // The listening port, or the local port of a connection; before either,
    // the value set for the next Listen (0 = any port).
    uint16_t LocalPort() const;
    void SetLocalPort(uint16_t port) { localPort_ = port; }
    uint16_t RemotePort() const { return remotePort_; }
    void SetRemotePort(uint16_t port) { remotePort_ = port; }

    // Starts accepting on LocalPort(); false when the port cannot be taken.
    bool Listen();
    // Takes over the connection behind a ConnectionRequest of the listener;
    // this control is connected at once. A request nobody accepts during its
    // event is dropped.
    bool Accept(SocketControl& listener, int32_t requestId);
    // Takes the connection of `other` over (closing this one's first, without
    // an event); `other` is closed afterwards, also without an event. Events
    // of the connection are raised on this control from then on.
    bool TakeOver(SocketControl& other);
    // Asynchronous: the Connect event or the Error event follows.
    void Connect(const std::string& host);
    void Connect(const std::string& host, uint16_t port);

    // False when not connected or the socket refuses the bytes.
    bool SendData(std::string_view bytes);
    // Everything received so far; empties the receive buffer.
    std::string GetData();
    int16_t State() const { return state_; }
    // The peer's address; on a listener during ConnectionRequest, the address
    // of the knocking peer. Empty when unknown.
    std::string RemoteHostIP() const;

    // Address to listen on, and to connect from (any address by default).
    void SetLocalAddress(const QHostAddress& address) { localAddress_ = address; }
    // Bytes handed over with SendData that have not yet reached the system.
    int64_t BytesToWrite() const;

  private:
    void Wire(QTcpSocket* socket);
    void Adopt(QTcpSocket* socket);
    void OnNewConnection();
    void Raise(const std::function<void()>& event);

    Events events_;
    QHostAddress localAddress_ = QHostAddress::AnyIPv4;
    uint16_t localPort_ = 0;
    uint16_t remotePort_ = 0;
    QTcpServer* server_ = nullptr; // owned; released with deleteLater
    QTcpSocket* socket_ = nullptr; // owned; released with deleteLater
    std::map<int32_t, QTcpSocket*> pending_;
    int32_t nextRequestId_ = 1;
    int32_t currentRequest_ = 0;
    int16_t state_ = sckClosed;
    bool errorRaised_ = false; // a connection that failed reports Error, not also Close
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

} // namespace zolu
