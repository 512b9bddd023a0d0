/*
 * Builds the server information text for joining players, one CR LF line per setting. It also lets
 * a client place the host's address into the line left empty for it.
 */
#include "game/protocol/ServerInfo.h"

namespace zolu::proto {
namespace {
constexpr std::string_view kNotHere = "Card: You Can't Get This Card In this Server";
}

std::string MakeServerInfoText(const GameSettings& s, const ServerInfoInput& in) {
    std::string t;
    const auto line = [&t](std::string_view text) {
        t += text;
        t += "\r\n";
    };
    line("Server Name: " + in.gameName);
    // Left empty after its label. InsertServerAddress puts the address before this line's CR,
    // which is the second CR in the text.
    line("Server IP Address: ");
    line("Server Port: " + std::to_string(in.port));
    line("Server Version: " + s.GameVersion);
    line("Game Starts With " + std::to_string(s.StartCards) + " Cards");
    if (s.TimeOut == 0)
        line("Time Out is disabled");
    else
        line("Time Out is Enabled and set to: " + std::to_string(s.TimeOut) + " Seconds");
    // Only WinMode 1 gives One Loser; any other value reads as One Winner. GameMode below works
    // the same way.
    line(s.WinMode == 1 ? "Win Mode: One Loser" : "Win Mode: One Winner");
    line(s.GameMode == 1 ? "Game Mode: Special Game Mode" : "Game Mode: Normal Game");
    if (in.autoDealChecked)
        line("Auto Deal is Enabled and is set to: " + std::to_string(s.AutoDeal) + " Seconds");
    else
        line("Auto Deal is Disabled");
    if (in.disablePlusThree) line("+3 " + std::string(kNotHere));
    if (in.disableCardsChanger) line("\"Cards Changer\" " + std::string(kNotHere));
    return t;
}

std::string InsertServerAddress(std::string_view text, std::string_view address) {
    const std::size_t first = text.find('\r');
    // In "A\r\nB\r\n" the second CR is at index 4, so the address goes right after "B".
    const std::size_t second = first == std::string_view::npos ? first : text.find('\r', first + 1);
    std::string out(text);
    if (second == std::string_view::npos)
        out += address;
    else
        out.insert(second, address);
    return out;
}

} // namespace zolu::proto
