#include "registry/RegistrySocket.h"

#include <QByteArray>
#include <QNetworkProxy>
#include <QSignalBlocker>
#include <QString>
#include <QTcpSocket>

namespace zolu {
namespace {

class QtRegistrySocket final : public RegistrySocket {
  public:
    QtRegistrySocket() {
        socket_.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&socket_, &QTcpSocket::connected, [this] {
            if (events_.Connected) events_.Connected();
        });
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Deliver(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
            const auto connection = connection_;
            Deliver(); // whatever arrived together with the close
            // The data may have ended this connection and started another one.
            if (connection == connection_ && events_.Closed) events_.Closed();
        });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
            // The server closing is the normal end of a download; it arrives as
            // `disconnected` as well.
            if (error == QAbstractSocket::RemoteHostClosedError) return;
            if (events_.Error) events_.Error();
        });
    }

    ~QtRegistrySocket() override { Close(); }

    void SetEvents(Events events) override { events_ = std::move(events); }

    bool Connect(const std::string& host, uint16_t port) override {
        Close();
        socket_.connectToHost(QString::fromStdString(host), port);
        return socket_.state() != QAbstractSocket::UnconnectedState;
    }

    bool SendData(std::string_view bytes) override {
        const auto size = static_cast<qint64>(bytes.size());
        return socket_.write(bytes.data(), size) == size;
    }

    void Close() override {
        ++connection_;
        const QSignalBlocker quiet(socket_);
        socket_.abort();
    }

  private:
    void Deliver() {
        const QByteArray data = socket_.readAll();
        if (!data.isEmpty() && events_.DataArrival)
            events_.DataArrival(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    }

    QTcpSocket socket_;
    Events events_;
    unsigned connection_ = 0; // counts closes, so a stale event can be recognised
};

} // namespace

std::unique_ptr<RegistrySocket> MakeQtRegistrySocket() {
    return std::make_unique<QtRegistrySocket>();
}

} // namespace zolu
