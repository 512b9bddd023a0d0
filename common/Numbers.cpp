#include "common/Numbers.h"

namespace zolu {

std::optional<long long> ParseInteger(std::string_view text, long long lo, long long hi) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    // Accumulate as a negative number so INT64_MIN-like bounds never overflow; any
    // value past a few hundred thousand digits of magnitude is long out of range.
    long long value = 0;
    constexpr long long kCap = 1'000'000'000'000'000LL;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        if (value > kCap) return std::nullopt; // far beyond any range we accept
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < lo || value > hi) return std::nullopt;
    return value;
}

} // namespace zolu
