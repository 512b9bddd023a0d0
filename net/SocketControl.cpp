/*
 * Implements the event-driven TCP endpoint on top of Qt sockets. A listener owns a QTcpServer and
 * parks each accepted QTcpSocket in pending_ under a request id while ConnectionRequest runs.
 * Accept or TakeOver then moves a socket into a control, and Wire routes that socket's signals to
 * the control's events. Sockets and servers are dropped through Release, which cuts their signals
 * first and defers the deletion. Code that runs on after a handler checks a weak copy of life_,
 * because the handler may destroy the control.
 */
#include "net/SocketControl.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace zolu {

namespace {

// Deleting a Qt socket inside one of its own signals is not allowed, and our
// handlers close sockets from inside their events all the time; so sockets are
// silenced at once and deleted when control is back in the event loop.
void Release(QTcpSocket* socket) {
    if (!socket) return;
    // Signals are cut first, so the disconnected or error signals that abort may emit reach no
    // handler of a closed or reused control.
    socket->disconnect();
    // flush pushes what it can of the write buffer to the system before abort discards the rest.
    socket->flush();
    socket->abort();
    socket->deleteLater();
}

void Release(QTcpServer* server) {
    if (!server) return;
    server->disconnect();
    server->close();
    server->deleteLater();
}

std::string DottedText(const QHostAddress& address) {
    // A null address gives empty text, the "unknown" answer of RemoteHostIP.
    if (address.isNull()) return {};
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) return QHostAddress(v4).toString().toStdString();
    return address.toString().toStdString();
}

} // namespace

SocketControl::~SocketControl() {
    Close();
}

void SocketControl::Raise(const std::function<void()>& event) {
    // A copy, because the handler may replace or destroy the one we hold.
    if (auto handler = event) handler();
}

void SocketControl::Close() {
    for (auto& [id, socket] : pending_)
        Release(socket);
    pending_.clear();
    // Zero means no request is being offered, so RemoteHostIP stops looking into the cleared
    // pending_ map.
    currentRequest_ = 0;
    Release(server_);
    server_ = nullptr;
    Release(socket_);
    socket_ = nullptr;
    state_ = sckClosed;
    // Cleared so that the next connection can raise its own Error event.
    errorRaised_ = false;
}

uint16_t SocketControl::LocalPort() const {
    // After Listen with localPort_ 0, this reports the port the system actually picked rather than
    // 0.
    if (server_ && server_->isListening()) return server_->serverPort();
    if (socket_ && socket_->localPort() != 0) return socket_->localPort();
    return localPort_;
}

bool SocketControl::Listen() {
    // Only a closed control may listen; a connected one must call Close first.
    if (state_ != sckClosed) return false;
    server_ = new QTcpServer;
    // server_ is the context object, so these lambdas stop firing once Release disconnects or
    // deletes the server.
    QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { OnNewConnection(); });
    QObject::connect(server_, &QTcpServer::acceptError, server_, [this](QAbstractSocket::SocketError) {
        state_ = sckError;
        Raise(events_.Error);
    });
    // On failure the state stays sckClosed, so Listen can be tried again, for example on another
    // port.
    if (!server_->listen(localAddress_, localPort_)) {
        Release(server_);
        server_ = nullptr;
        return false;
    }
    state_ = sckListening;
    return true;
}

void SocketControl::OnNewConnection() {
    // If the ConnectionRequest handler destroys this control, alive expires and the loop returns
    // without touching any member.
    const std::weak_ptr<char> alive = life_;
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!socket) break;
        socket->setParent(nullptr); // it must outlive the listener once accepted
        // Ids start at 1 and count up, so 0 stays free to mean "no request" in currentRequest_.
        const int32_t id = nextRequestId_++;
        pending_[id] = socket;
        currentRequest_ = id;
        if (auto handler = events_.ConnectionRequest) handler(id);
        if (alive.expired()) return;
        currentRequest_ = 0;
        // A request still in the map was not accepted during its event, so its socket is dropped.
        if (auto it = pending_.find(id); it != pending_.end()) {
            Release(it->second);
            pending_.erase(it);
        }
    }
}

bool SocketControl::Accept(SocketControl& listener, int32_t requestId) {
    // An unknown or already accepted id fails without closing this control.
    auto it = listener.pending_.find(requestId);
    if (it == listener.pending_.end()) return false;
    QTcpSocket* socket = it->second;
    // The entry is erased before Close, because if listener is this control, Close would otherwise
    // release the socket being accepted.
    listener.pending_.erase(it);
    Close();
    Adopt(socket);
    return true;
}

bool SocketControl::TakeOver(SocketControl& other) {
    // Taking over itself, or a control without a connection, fails and changes nothing.
    if (&other == this || !other.socket_) return false;
    QTcpSocket* socket = other.socket_;
    // This drops the lambdas that other wired in. Clearing other.socket_ keeps other.Close from
    // releasing the socket.
    socket->disconnect();
    other.socket_ = nullptr;
    other.Close();
    Close();
    Adopt(socket);
    return true;
}

void SocketControl::Adopt(QTcpSocket* socket) {
    socket_ = socket;
    errorRaised_ = false;
    Wire(socket);
    // A peer that hung up while its connection was parked starts out as sckClosing.
    state_ = socket->state() == QAbstractSocket::ConnectedState ? sckConnected : sckClosing;
    // Bytes (or a close) that came while the connection waited in the
    // listener raised no event we could see; raise them once control is back
    // in the event loop, as fresh arrivals would be.
    if (socket->bytesAvailable() > 0 || state_ == sckClosing) {
        const std::weak_ptr<char> alive = life_;
        QMetaObject::invokeMethod(
            socket,
            [this, alive, socket] {
                // The queued call runs later, so it stops if the control was destroyed or now
                // holds another socket. The check repeats after DataArrival, whose handler may
                // close or destroy the control.
                if (alive.expired() || socket_ != socket) return;
                if (socket->bytesAvailable() > 0) Raise(events_.DataArrival);
                if (alive.expired() || socket_ != socket) return;
                if (state_ == sckClosing) Raise(events_.Close);
            },
            Qt::QueuedConnection);
    }
}

void SocketControl::Wire(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::connected, socket, [this] {
        state_ = sckConnected;
        Raise(events_.Connect);
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { Raise(events_.DataArrival); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this] {
        // A connection that already raised Error does not also raise Close.
        if (errorRaised_) return;
        state_ = sckClosing;
        Raise(events_.Close);
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [this](QAbstractSocket::SocketError error) {
        // The peer closing is not a failure; `disconnected` follows and
        // becomes the Close event.
        if (error == QAbstractSocket::RemoteHostClosedError || errorRaised_) return;
        errorRaised_ = true;
        state_ = sckError;
        Raise(events_.Error);
    });
}

void SocketControl::Connect(const std::string& host) {
    Connect(host, remotePort_);
}

void SocketControl::Connect(const std::string& host, uint16_t port) {
    // Any earlier listener or connection is dropped first, without an event.
    Close();
    remotePort_ = port;
    auto* socket = new QTcpSocket;
    socket_ = socket;
    Wire(socket);
    state_ = sckConnecting;
    // A bind happens only for a specific local address, with port 0 so the system picks the port.
    // An "any" address leaves the choice to connectToHost.
    if (localAddress_ != QHostAddress(QHostAddress::AnyIPv4) &&
        localAddress_ != QHostAddress(QHostAddress::Any))
        socket->bind(localAddress_, 0);
    // Latin-1 turns each byte of host into one character.
    socket->connectToHost(QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size())), port);
}

bool SocketControl::SendData(std::string_view bytes) {
    // sckClosing counts as not connected, so no bytes are taken after the peer has closed.
    if (!socket_ || state_ != sckConnected) return false;
    const auto size = static_cast<qint64>(bytes.size());
    // A partial write and a -1 error both return false.
    return socket_->write(bytes.data(), size) == size;
}

std::string SocketControl::GetData() {
    if (!socket_) return {};
    const QByteArray bytes = socket_->readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string SocketControl::RemoteHostIP() const {
    // During ConnectionRequest, the knocking peer's address wins over any connection this control
    // holds.
    if (currentRequest_ != 0)
        if (auto it = pending_.find(currentRequest_); it != pending_.end())
            return DottedText(it->second->peerAddress());
    if (socket_) return DottedText(socket_->peerAddress());
    return {};
}

int64_t SocketControl::BytesToWrite() const {
    return socket_ ? socket_->bytesToWrite() : 0;
}

} // namespace zolu
