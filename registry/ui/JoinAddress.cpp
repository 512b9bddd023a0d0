/*
 * Splits an entry at its first colon. "host:20001" gives port 20001, and "host" or "host:" keeps
 * 20000. ":20001", "host:+5" and "host:0" each give nullopt.
 */
#include "registry/ui/JoinAddress.h"

#include "common/Numbers.h"

#include <algorithm>

namespace zolu {

std::optional<JoinAddress> ReadJoinAddress(std::string_view entry) {
    const auto colon = entry.find(':');
    JoinAddress join;
    join.Address = std::string(entry.substr(0, colon));
    if (join.Address.empty()) return std::nullopt;
    const std::string_view portText =
        colon == std::string_view::npos ? std::string_view() : entry.substr(colon + 1);
    if (portText.empty()) return join;
    // ParseInteger takes a sign; a port is digits only.
    if (!std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The range check also rejects values above 32767, so the cast to int16_t cannot wrap.
    const auto port = ParseInteger(portText, 1, INT16_MAX);
    if (!port) return std::nullopt;
    join.Port = static_cast<int16_t>(*port);
    return join;
}

} // namespace zolu
