#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zolu {

// Where the host takes the private rejoin tokens from. A token is a secret:
// it must not follow from the game's seed (the game's random source is
// seedable for replays), so the program's source is the system's
// cryptographic one; tests give a predictable one.
class TokenSource {
  public:
    virtual ~TokenSource() = default;
    // A fresh token of printable characters, at least 64 random bits.
    virtual std::string NewToken() = 0;
};

// Compares two tokens in time that depends on their lengths only, so that a
// peer cannot learn a token one character at a time from the answer's delay.
inline bool SameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace zolu
