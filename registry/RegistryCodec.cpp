/*
 * Cleans and encodes the values of a publish request and draws the random digits that go with it.
 */
#include "registry/RegistryCodec.h"

namespace zolu {

std::string CleanField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // The byte is compared unsigned, so Windows-1255 letters above 127 stay, while controls,
        // DEL and the three separators are dropped.
        if (b < 32 || b == 127 || c == kFieldEnd || c == kRecordEnd || c == kNameEnd) continue;
        out.push_back(c);
    }
    return out;
}

std::string EncodeValue(std::string_view value, std::string_view code) {
    std::string out;
    // With no code there is no digit to use, and i % size would divide by zero.
    if (code.empty()) return out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const int digit = code[i % code.size()] - '0';
        // Code "35" and value "AB": 65*3+13=208 gives "6208", then 66*5+13=343 gives "6343".
        const int v = static_cast<unsigned char>(value[i]) * digit + 13;
        const std::string number = std::to_string(v);
        out += std::to_string(2 * number.size());
        out += number;
    }
    return out;
}

namespace {
std::string Digits(int length, int lo, int hi, std::mt19937& random) {
    std::uniform_int_distribution<int> pick(lo, hi);
    std::string out;
    for (int i = 0; i < length; ++i)
        out.push_back(static_cast<char>('0' + pick(random)));
    return out;
}
} // namespace

std::string MakeCode(std::mt19937& random) {
    return Digits(5, 2, 7, random);
}

std::string MakeRandomNum(int length, std::mt19937& random) {
    return Digits(length, 1, 9, random);
}

} // namespace zolu
