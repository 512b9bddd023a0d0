#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

inline constexpr std::string_view kNoGamesFound = "No games were found";

// The lobby's three parallel lists: entry i of each describes the same game.
// GamesList may hold the single entry "No games were found" with the other two
// empty.
struct GamesListing {
    std::vector<std::string> GamesList;     // game name, or "Game <n>" for unnamed games
    std::vector<std::string> GameIPList;    // "address:port"
    std::vector<std::string> GamesDataList; // version©players©most©names¿...©flags®
};

// Reads the registry's list ("ZOLU" then records). No value when the magic is
// missing. Records that cannot be joined or shown (port not 1..65535, detail
// text not of five fields) are left out; an unfinished record at the end is
// ignored; an empty port means the game's default 20000.
std::optional<GamesListing> ReadGamesList(std::string_view body);

// The details of one game, line by line, as the lobby shows them: version,
// players, most players, flags, "Players: " and one "* name" per player (at
// most eight).
std::vector<std::string> DescribeGame(std::string_view detailText);

} // namespace zolu
