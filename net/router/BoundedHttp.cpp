#include "net/router/BoundedHttp.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace zolu {

namespace {

using Clock = std::chrono::steady_clock;

// Owns a socket descriptor and closes it when it goes out of scope, so each early return in
// HttpExchange releases the socket. Copying is deleted so only one owner closes it.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Clamped at 0 because poll with a negative timeout would block without limit once the deadline
// has passed.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events`; false when the deadline passed first.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // The remaining time is recomputed on each retry, so an EINTR does not stretch the total
        // wait past the deadline.
        const int n = poll(&p, 1, MsLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        // A poll error other than EINTR comes back as false, the same as a timeout, so callers
        // report it as TimedOut.
        if (errno != EINTR) return false;
    }
}

// Works on a copy. The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Accepts 1 to 8 digits with no sign, space or prefix. The length cap keeps the value within 32
// bits (8 hex digits top out at 0xFFFFFFFF), so v cannot overflow. On failure `into` is left
// untouched. Example: "1a" in base 16 gives 1*16+10 = 26.
bool ParseNumber(std::string_view text, int base, std::size_t& into) {
    if (text.empty() || text.size() > 8) return false;
    std::size_t v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
    }
    into = v;
    return true;
}

// Takes the chunks of a chunked body apart; false on anything malformed.
bool Unchunk(std::string_view in, std::string& out) {
    // Each pass reads one size line, drops any ';' extension and trailing spaces, parses the size
    // as hex, then copies that many bytes and skips the two bytes after them. Example:
    // "5\r\nhello\r\n0\r\n\r\n" appends "hello", then the 0 line ends the loop.
    for (;;) {
        const auto eol = in.find("\r\n");
        if (eol == std::string_view::npos) return false;
        std::string_view size = in.substr(0, eol);
        if (const auto semi = size.find(';'); semi != std::string_view::npos) size = size.substr(0, semi);
        while (!size.empty() && size.back() == ' ')
            size.remove_suffix(1);
        std::size_t n = 0;
        if (!ParseNumber(size, 16, n)) return false;
        in.remove_prefix(eol + 2);
        // A zero size ends the body; nothing after the zero line is examined.
        if (n == 0) return true;
        // A chunk needs n data bytes plus two bytes for its line end; a shorter remainder means
        // the reply was cut short.
        if (in.size() < n + 2) return false;
        out.append(in.substr(0, n));
        in.remove_prefix(n + 2);
    }
}

// Headers are complete in `raw`: the status and the body's framing.
struct Head {
    int status = 0;
    // Offset in raw just past the blank line that ends the headers.
    std::size_t bodyStart = 0;
    bool chunked = false;
    bool hasLength = false;
    // Meaningful only when hasLength is set.
    std::size_t length = 0;
};

// Fails while the blank line has not arrived or when the status line is not "HTTP/1.x" followed by
// three digits. The digits are read at fixed offsets 9 to 11, as in "HTTP/1.1 200 OK".
bool ParseHead(const std::string& raw, Head& head) {
    const auto end = raw.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    head.bodyStart = end + 4;
    const auto firstEol = raw.find("\r\n");
    const std::string statusLine = raw.substr(0, firstEol);
    // The size check rejects lines too short to hold the digits; "HTTP/1.1 200" is exactly 12
    // characters.
    if (statusLine.rfind("HTTP/1.", 0) != 0 || statusLine.size() < 12) return false;
    std::size_t status = 0;
    if (!ParseNumber(std::string_view(statusLine).substr(9, 3), 10, status)) return false;
    head.status = static_cast<int>(status);
    std::size_t at = firstEol + 2;
    // Each find succeeds because `end` itself starts with "\r\n", so a line never runs past the
    // blank line.
    while (at < end) {
        const auto eol = raw.find("\r\n", at);
        const std::string line = raw.substr(at, eol - at);
        at = eol + 2;
        const auto colon = line.find(':');
        // Lines without a colon are skipped rather than failing the parse.
        if (colon == std::string::npos) continue;
        const std::string name = Lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        // For an all-space value find_first_not_of gives npos, and erase(0, npos) then empties the
        // value.
        value.erase(0, value.find_first_not_of(' '));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (name == "content-length") {
            if (!ParseNumber(value, 10, head.length)) return false;
            head.hasLength = true;
        } else if (name == "transfer-encoding" && Lower(value).find("chunked") != std::string::npos) {
            head.chunked = true;
        }
    }
    return true;
}

} // namespace

bool ParseHttpUrl(const std::string& url, HttpUrl& into) {
    const std::string scheme = "http://";
    if (url.size() <= scheme.size() || Lower(url.substr(0, scheme.size())) != scheme) return false;
    const std::string rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    const std::string hostPort = rest.substr(0, slash);
    HttpUrl parsed;
    parsed.path = slash == std::string::npos ? "/" : rest.substr(slash);
    const auto colon = hostPort.find(':');
    parsed.host = hostPort.substr(0, colon);
    if (colon != std::string::npos) {
        std::size_t port = 0;
        // An empty port after the colon fails ParseNumber; 0 and values above 65535 do not fit a
        // TCP port.
        if (!ParseNumber(std::string_view(hostPort).substr(colon + 1), 10, port) || port == 0 || port > 65535)
            return false;
        parsed.port = static_cast<uint16_t>(port);
    }
    in_addr address{};
    if (inet_pton(AF_INET, parsed.host.c_str(), &address) != 1) return false;
    // The path goes straight into the request line, so spaces and control bytes are refused here.
    for (char c : parsed.path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    into = parsed;
    return true;
}

// Returns at the first failure with only the outcome set. Answered means a framed reply arrived,
// whatever its HTTP status.
HttpResult HttpExchange(const HttpUrl& url, const std::string& method,
                        const std::vector<std::pair<std::string, std::string>>& headers,
                        const std::string& body, const HttpLimits& limits) {
    HttpResult result;
    // One deadline covers connect, send and receive, so the limit bounds the whole exchange rather
    // than each step.
    const Clock::time_point deadline = Clock::now() + limits.timeLimit;
    // Non-blocking so that connect and send can be bounded with poll; CLOEXEC keeps the descriptor
    // out of child processes.
    Fd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) {
        result.outcome = HttpResult::Outcome::NoConnection;
        return result;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(url.port);
    if (inet_pton(AF_INET, url.host.c_str(), &to.sin_addr) != 1) {
        result.outcome = HttpResult::Outcome::NoConnection;
        return result;
    }
    // EINPROGRESS is the normal result of a non-blocking connect. Writability then signals
    // completion, and SO_ERROR tells success from refusal.
    if (connect(fd.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (errno != EINPROGRESS) {
            result.outcome = HttpResult::Outcome::NoConnection;
            return result;
        }
        if (!WaitFor(fd.get(), POLLOUT, deadline)) {
            result.outcome = HttpResult::Outcome::TimedOut;
            return result;
        }
        int error = 0;
        socklen_t len = sizeof error;
        if (getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            result.outcome = HttpResult::Outcome::NoConnection;
            return result;
        }
    }
    sockaddr_in local{};
    socklen_t localLen = sizeof local;
    // If the local address cannot be read, localAddress stays empty and the exchange goes on.
    if (getsockname(fd.get(), reinterpret_cast<sockaddr*>(&local), &localLen) == 0) {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof text)) result.localAddress = text;
    }

    // Connection: close makes the peer end the connection after its reply, which lets the read
    // loop treat EOF as the end of an unframed reply.
    std::string request = method + " " + url.path + " HTTP/1.1\r\nHost: " + url.host + ":" +
                          std::to_string(url.port) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    // A POST carries Content-Length even with an empty body (0); other methods carry it only with
    // a body.
    if (!body.empty() || method == "POST")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    std::size_t sent = 0;
    while (sent < request.size()) {
        if (!WaitFor(fd.get(), POLLOUT, deadline)) {
            result.outcome = HttpResult::Outcome::TimedOut;
            return result;
        }
        // MSG_NOSIGNAL turns writing to a closed peer into an error instead of a SIGPIPE that
        // would end the process. A partial send advances `sent` and loops.
        const ssize_t n = send(fd.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            result.outcome = HttpResult::Outcome::Broken;
            return result;
        }
        sent += static_cast<std::size_t>(n);
    }

    std::string raw;
    Head head;
    bool headDone = false;
    char buffer[8192];
    for (;;) {
        // Under Content-Length framing the loop stops as soon as headers and body are in. Example:
        // bodyStart 120 and length 30 stop at 150 bytes without waiting for the close.
        if (headDone && !head.chunked && head.hasLength && raw.size() >= head.bodyStart + head.length) break;
        if (!WaitFor(fd.get(), POLLIN, deadline)) {
            result.outcome = HttpResult::Outcome::TimedOut;
            return result;
        }
        const ssize_t n = recv(fd.get(), buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) {
            result.outcome = HttpResult::Outcome::Broken;
            return result;
        }
        if (n == 0) break; // the peer closed: whatever came is the reply
        raw.append(buffer, static_cast<std::size_t>(n));
        // Checked after each append, so raw can exceed maxBytes by less than one buffer (8192
        // bytes) before the exchange ends as TooLong.
        if (raw.size() > limits.maxBytes) {
            result.outcome = HttpResult::Outcome::TooLong;
            return result;
        }
        // The search for the blank line reruns over the whole of raw after each read until the
        // headers are complete.
        if (!headDone && raw.find("\r\n\r\n") != std::string::npos) {
            if (!ParseHead(raw, head)) {
                result.outcome = HttpResult::Outcome::Broken;
                return result;
            }
            headDone = true;
        }
        // A chunked reply counts as complete when raw ends with a zero-size chunk and no trailers;
        // otherwise the loop waits for the close.
        if (headDone && head.chunked && raw.size() >= 5 && raw.compare(raw.size() - 5, 5, "0\r\n\r\n") == 0) {
            break;
        }
    }
    // Reached when EOF came before any blank line; the parse then fails and the reply is Broken.
    if (!headDone && !ParseHead(raw, head)) {
        result.outcome = HttpResult::Outcome::Broken;
        return result;
    }
    std::string_view content(raw);
    content.remove_prefix(std::min(head.bodyStart, raw.size()));
    if (head.chunked) {
        if (!Unchunk(content, result.body)) {
            result.outcome = HttpResult::Outcome::Broken;
            return result;
        }
    } else {
        // Without chunking or Content-Length, the body is everything up to the close. With a
        // length, extra bytes are dropped and too few make the reply Broken.
        if (head.hasLength) {
            if (content.size() < head.length) {
                result.outcome = HttpResult::Outcome::Broken;
                return result;
            }
            content = content.substr(0, head.length);
        }
        result.body.assign(content);
    }
    result.status = head.status;
    result.outcome = HttpResult::Outcome::Answered;
    return result;
}

} // namespace zolu
