#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zolu {

// The few socket operations and events a download needs: connect, send,
// receive, close. Kept this small so the game's own socket layer can stand
// behind it as well as a plain QTcpSocket.
class RegistrySocket {
  public:
    struct Events {
        std::function<void()> Connected;
        std::function<void(std::string_view)> DataArrival;
        std::function<void()> Closed; // the server closed the connection
        std::function<void()> Error;  // could not connect, or the connection broke
    };

    virtual ~RegistrySocket() = default;
    virtual void SetEvents(Events events) = 0;
    // False when the connect cannot even be started.
    virtual bool Connect(const std::string& host, uint16_t port) = 0;
    virtual bool SendData(std::string_view bytes) = 0;
    // Closes without raising any event.
    virtual void Close() = 0;
};

using RegistrySocketFactory = std::function<std::unique_ptr<RegistrySocket>()>;

// A QTcpSocket that never goes through a proxy: the registry is reached directly.
std::unique_ptr<RegistrySocket> MakeQtRegistrySocket();

} // namespace zolu
