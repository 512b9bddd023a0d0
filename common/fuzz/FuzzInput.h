#pragma once

// Turns one fuzzer input into the choices a harness makes. Every call takes
// bytes from the front, so a short input is a short story, and running out
// is not an error: every choice then falls back to its lowest value.
//
// The same header serves the libFuzzer builds and the plain corpus replay,
// so it needs nothing but the standard library.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace zolu::fuzz {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}

    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - at_); }

    bool Bool() { return (Byte() & 1) != 0; }

    // A value in [lo, hi], read from as few bytes as the range needs.
    template <typename T> T Number(T lo, T hi) {
        static_assert(std::is_integral_v<T>);
        if (hi <= lo) return lo;
        const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
        uint64_t value = 0;
        for (uint64_t left = span; left != 0 && at_ != end_; left >>= 8)
            value = (value << 8) | Byte();
        if (span != UINT64_MAX) value %= span + 1;
        return static_cast<T>(static_cast<uint64_t>(lo) + value);
    }

    // Bytes up to an end mark: 0xFF followed by anything but 0xFF ends the
    // text, and 0xFF 0xFF stands for one 0xFF byte. A mutation that drops or
    // adds a mark changes one text, not the meaning of everything after it.
    std::string Text(std::size_t maxLength) {
        std::string text;
        while (text.size() < maxLength && at_ != end_) {
            const uint8_t c = *at_++;
            if (c == 0xFF) {
                if (at_ == end_ || *at_ != 0xFF) {
                    if (at_ != end_) ++at_;
                    break;
                }
                ++at_;
            }
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

  private:
    uint8_t Byte() { return at_ == end_ ? 0 : *at_++; }

    const uint8_t* at_;
    const uint8_t* end_;
};

} // namespace zolu::fuzz
