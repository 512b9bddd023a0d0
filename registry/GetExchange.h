#pragma once

#include "registry/RegistryEndpoint.h"
#include "registry/RegistrySocket.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace zolu {

// One plain HTTP/1.1 GET of a registry file over a socket, read until the
// server closes the connection. A download that takes longer than the
// endpoint's time-out or grows past its size cap is abandoned as failed.
class GetExchange {
  public:
    enum class End {
        Body,        // the server closed; `body` holds the reply's body
        Failed,      // could not connect or send, bad reply, too slow or too big
        SocketError, // the socket reported an error (e.g. the server is unreachable)
    };
    // Called once per started download, never after Cancel. It may start the
    // next download right away.
    using Finished = std::function<void(End end, std::string body)>;

    GetExchange(RegistryEndpoint endpoint, std::unique_ptr<RegistrySocket> socket, Finished finished);
    ~GetExchange();
    GetExchange(const GetExchange&) = delete;
    GetExchange& operator=(const GetExchange&) = delete;

    // Abandons any download in progress and starts over with an empty buffer.
    void Start(std::string path);
    // Abandons the download in progress without any report.
    void Cancel();
    bool Running() const { return running_; }

    // The request exactly as it goes on the wire.
    static std::string RequestText(std::string_view path, std::string_view host);

  private:
    void OnConnected();
    void OnData(std::string_view data);
    void OnClosed();
    void Finish(End end, std::string body = {});

    RegistryEndpoint endpoint_;
    std::unique_ptr<RegistrySocket> socket_;
    Finished finished_;
    QTimer deadline_;
    std::string path_;
    std::string buffer_;
    bool running_ = false;
};

} // namespace zolu
