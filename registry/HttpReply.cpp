/*
 * Turns the raw bytes of a reply into its body. It checks the status line, splits off the head at
 * the first empty line, undoes chunked encoding when a Transfer-Encoding header asks for it, and
 * cuts a free host's advertisement from the front.
 */
#include "registry/HttpReply.h"

#include "common/Numbers.h"

#include <algorithm>
#include <cctype>

namespace zolu {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string Lower(std::string_view text) {
    std::string out(text);
    // Converts through unsigned char so bytes above 127 are valid arguments to tolower.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool StatusIsSuccess(std::string_view reply) {
    if (!reply.starts_with("HTTP/")) return true; // no status line: nothing to judge by
    const auto space = reply.find(' ');
    // Three characters must follow the first space. For example, "HTTP/1.1 404 Not Found" gives
    // 404, which is not a success.
    if (space == std::string_view::npos || reply.size() < space + 4) return false;
    const auto status = ParseInteger(reply.substr(space + 1, 3), 100, 999);
    return status && *status >= 200 && *status <= 299;
}

bool IsChunked(std::string_view head) {
    const std::string lower = Lower(head);
    std::size_t at = 0;
    // The head is lowercased so header names match in any case. Requiring CR LF in front means the
    // match is always at the start of a header line.
    while ((at = lower.find("\r\ntransfer-encoding:", at)) != std::string::npos) {
        at += 2;
        const auto end = lower.find(kCrLf, at);
        // When there is no line end, `end` is npos and the value runs to the end of the head. A
        // value that contains "chunked" anywhere, such as "gzip, chunked", counts.
        if (lower.substr(at, end - at).find("chunked") != std::string::npos) return true;
    }
    return false;
}

// Each chunk is a hex size line, optionally followed by ";" and extensions, then that many bytes
// and CR LF. A size of zero ends the body. For example, "5\r\nhello\r\n0\r\n\r\n" gives "hello".
std::optional<std::string> Dechunk(std::string_view body) {
    std::string out;
    while (true) {
        const auto lineEnd = body.find(kCrLf);
        if (lineEnd == std::string_view::npos) return std::nullopt;
        std::string_view sizeText = body.substr(0, lineEnd);
        sizeText = sizeText.substr(0, sizeText.find(';'));
        while (!sizeText.empty() && sizeText.back() == ' ')
            sizeText.remove_suffix(1);
        // At most eight hex digits keeps the size within 32 bits, so the accumulation below cannot
        // overflow.
        if (sizeText.empty() || sizeText.size() > 8) return std::nullopt;
        std::size_t size = 0;
        for (const char c : sizeText) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0) return std::nullopt;
            size = size * 16 + static_cast<std::size_t>(digit);
        }
        body.remove_prefix(lineEnd + 2);
        if (size == 0) return out; // trailers, if any, carry nothing we use
        // Both the data and its closing CR LF must be present; a chunk cut short rejects the whole
        // body.
        if (body.size() < size + 2 || body.substr(size, 2) != kCrLf) return std::nullopt;
        out.append(body.substr(0, size));
        body.remove_prefix(size + 2);
    }
}

} // namespace

std::optional<std::string> ReplyBody(std::string_view reply, const RegistryEndpoint& endpoint) {
    if (!StatusIsSuccess(reply)) return std::nullopt;

    std::string body;
    const auto headEnd = reply.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        body = reply.size() > 3 ? std::string(reply.substr(3)) : std::string();
    } else {
        body = std::string(reply.substr(headEnd + 4));
        // Keep the line break in front of the first header so every header
        // line starts with CR LF.
        if (IsChunked(reply.substr(0, headEnd + 2))) {
            auto decoded = Dechunk(body);
            if (!decoded) return std::nullopt;
            body = std::move(*decoded);
        }
    }

    if (endpoint.OnFreeHost()) {
        const auto script = body.find("</script>");
        // Nine is the length of "</script>", so the tag itself is cut along with everything before
        // it.
        if (script != std::string::npos) body.erase(0, script + 9);
    }
    return body;
}

} // namespace zolu
