/*
 * Trims spaces, checks for digits only and upper-cases ASCII letters in the option texts; NumValue
 * trims through TrimSpaces before it checks the digits.
 */
#include "options/TextChecks.h"

#include <algorithm>

namespace zolu {

std::string TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // An empty or all-space text gives an empty string, so NumValue then sees nothing and answers
    // false.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool NumValue(std::string& text) {
    text = TrimSpaces(text);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CapIt(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace zolu
