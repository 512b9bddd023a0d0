/*
 * Finds the reach line in a publish reply's body and turns an answer into the sentence the host
 * sees. Parsing is strict: lines and words are split on single characters with no trimming, so any
 * deviation gives no answer.
 */
#include "registry/ReachAnswer.h"

#include "common/Numbers.h"

#include <vector>

namespace zolu {
namespace {

// Empty pieces are kept and at least one is returned: "a..b" gives "a", "", "b", and an empty text
// gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Four numbers 0..255 of one to three digits, as the registry writes them.
bool IsIPv4(std::string_view text) {
    // "1.2.3" has three parts and fails; the digit check rules out signs and spaces, while a
    // leading zero as in "010" still passes.
    const auto parts = Split(text, '.');
    if (parts.size() != 4) return false;
    for (const std::string_view part : parts)
        if (part.size() > 3 || !IsDigits(part) || !ParseInteger(part, 0, 255)) return false;
    return true;
}

} // namespace

std::optional<ReachAnswer> ReadReachAnswer(std::string_view body) {
    for (std::string_view line : Split(body, '\n')) {
        // Lines are split on "\n" alone, so a "\r\n" body leaves a "\r" to strip here.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.starts_with("ZOLU ")) continue;
        // The first such line decides: a broken one is no answer.
        const auto words = Split(line, ' ');
        if (words.size() != 4 || (words[1] != "listed" && words[1] != "unreachable") || !IsIPv4(words[2]) ||
            !IsDigits(words[3]))
            return std::nullopt;
        // Digits alone are not enough: port 0 is refused here.
        const auto port = ParseInteger(words[3], 1, 65535);
        if (!port) return std::nullopt;
        return ReachAnswer{words[1] == "listed", std::string(words[2]), static_cast<uint16_t>(*port)};
    }
    return std::nullopt;
}

std::string ReachText(const ReachAnswer& answer) {
    if (answer.Listed) return "Your game is listed.";
    const std::string p = std::to_string(answer.Port);
    return "Players on the internet cannot reach port " + p +
           ". Turn on 'Open the port on my router' in the options, or forward TCP port " + p +
           " on your router to this computer.";
}

} // namespace zolu
