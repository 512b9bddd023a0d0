#pragma once

#include "options/GameSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zolu::proto {

// What the host tells joining players about its game ("[JOINGAME]", "[GAMEINFO]").
struct ServerInfoInput {
    std::string gameName;
    int32_t port = 0;
    bool autoDealChecked = false; // the "Auto Deal" check box, not the number of seconds
    bool disablePlusThree = false;
    bool disableCardsChanger = false;
};

// Lines ended by CR LF; the address line stays empty for each client to fill in.
std::string MakeServerInfoText(const GameSettings& settings, const ServerInfoInput& input);

// A client puts the host's address at the end of the second line (before its CR),
// or at the very end when the text has fewer than two lines.
std::string InsertServerAddress(std::string_view text, std::string_view address);

} // namespace zolu::proto
