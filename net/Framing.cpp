/*
 * Builds outgoing frames, a length field followed by scrambled text, and splits received messages
 * into tag and data.
 */
#include "net/Framing.h"

namespace zolu {

std::string Scramble(std::string_view key, std::string_view text) {
    std::string out(text);
    if (key.empty()) return out;
    const std::size_t n = key.size();
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^
                                   static_cast<unsigned char>(key[(i + 1) % n]));
    return out;
}

std::string LengthField(std::size_t length) {
    std::string digits = std::to_string(length);
    // Each power above the length adds a leading zero: 7 gets three ("0007") and 250 gets one
    // ("0250"); 10000 or more gets none and runs past four digits.
    for (std::size_t power : {1000u, 100u, 10u})
        if (power > length) digits.insert(digits.begin(), '0');
    return digits;
}

std::string MakeFrame(std::string_view key, std::string_view text) {
    std::string frame = LengthField(text.size());
    frame += Scramble(key, text);
    return frame;
}

SplitMessage SplitTag(std::string_view message) {
    if (message.size() <= kTagSize) return {std::string(message), {}};
    return {std::string(message.substr(0, kTagSize)), std::string(message.substr(kTagSize))};
}

} // namespace zolu
