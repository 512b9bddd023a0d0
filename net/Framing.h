#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zolu {

// One message on the wire is a 4-digit decimal length and that many scrambled
// bytes. The length field cannot express 10000 or more, so longer messages are
// refused before they are framed.
inline constexpr std::size_t kMaxMessageLength = 9999;
inline constexpr std::size_t kLengthFieldSize = 4;
inline constexpr std::size_t kTagSize = 10;

// XOR with the key, the same operation in both directions. Position i of the
// text (from 0) meets key character (i + 1) mod key length, so the first text
// byte meets the second key byte. This hides the text from a casual look at
// the traffic; it is not encryption. An empty key leaves the text as it is
// (a host may send any key, and an empty one must not bring a client down).
std::string Scramble(std::string_view key, std::string_view text);

// Zero-filled decimal length; exactly four digits for lengths below 10000.
std::string LengthField(std::size_t length);

// Length field followed by the text scrambled with the key. The caller makes
// sure the text is not longer than kMaxMessageLength.
std::string MakeFrame(std::string_view key, std::string_view text);

// A received message split into its tag (first 10 characters, fewer if the
// message is shorter) and its data (the rest, possibly empty).
struct SplitMessage {
    std::string tag;
    std::string data;
};
SplitMessage SplitTag(std::string_view message);

} // namespace zolu
