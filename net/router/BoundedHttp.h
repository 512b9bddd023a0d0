#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zolu {

// An http:// address whose host is a dotted IPv4 address (routers name
// themselves that way; a name would need a resolver we do not want to wait on).
struct HttpUrl {
    std::string host; // dotted
    uint16_t port = 80;
    std::string path; // starts with '/'
};
bool ParseHttpUrl(const std::string& url, HttpUrl& into);

struct HttpLimits {
    std::chrono::milliseconds timeLimit{3000}; // the whole exchange, connect to last byte
    std::size_t maxBytes = 64 * 1024;          // headers and body together
};

struct HttpResult {
    enum class Outcome { Answered, NoConnection, TimedOut, TooLong, Broken };
    Outcome outcome = Outcome::Broken;
    int status = 0;
    std::string body;
    std::string localAddress; // the address of our end of the connection, dotted
};

// One request and its reply over a fresh connection, on the calling thread.
// Everything the peer sends is bounded in time and size.
HttpResult HttpExchange(const HttpUrl& url, const std::string& method,
                        const std::vector<std::pair<std::string, std::string>>& headers,
                        const std::string& body, const HttpLimits& limits);

} // namespace zolu
