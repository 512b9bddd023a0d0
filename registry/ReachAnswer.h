#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolu {

// What the registry found when it tried to reach a published game: its reply
// to a publish carries one line "ZOLU listed A P" or "ZOLU unreachable A P",
// A being the address the publish came from as the registry saw it and P the
// port it tried.
struct ReachAnswer {
    bool Listed = false;
    std::string Address;
    uint16_t Port = 0;

    bool operator==(const ReachAnswer&) const = default;
};

// The answer in a publish reply's body. A registry from before the check
// answers without the line, and anything that does not read exactly as one
// (another registry's text, a proxy's page) is no answer: the player is told
// nothing rather than something wrong.
std::optional<ReachAnswer> ReadReachAnswer(std::string_view body);

// What the host is told, once per hosting.
std::string ReachText(const ReachAnswer& answer);

} // namespace zolu
