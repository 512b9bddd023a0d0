#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zolu {

// The one number reader for everything that comes from a peer, a file or the
// registry. It never throws and never wraps: text that is not a plain decimal
// number inside [lo, hi] is simply "no number".
// Accepted: optional leading '-', then 1..n ASCII digits, nothing else.
std::optional<long long> ParseInteger(std::string_view text, long long lo, long long hi);

// Signed 16-bit values (seats, card indices, ports, counts) at the boundaries.
inline std::optional<int16_t> ParseInt16(std::string_view text) {
    auto v = ParseInteger(text, INT16_MIN, INT16_MAX);
    if (!v) return std::nullopt;
    return static_cast<int16_t>(*v);
}

} // namespace zolu
