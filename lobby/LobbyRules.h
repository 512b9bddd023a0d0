#pragma once

#include "game/Random.h"

#include <QString>

#include <string>
#include <string_view>

namespace zolu::lobby {

// A player name however it arrived (typed, pasted, dropped, read from
// Configs.ini) keeps only what the name key filter lets in. A space in a name
// would split the names list that every client reads by spaces and shift
// every seat after it.
std::string ArrivedName(std::string_view text);

// What `CheckUserName` leaves in the name field: the name itself, or "kaka"
// for a name that holds R, N, 8 and W in this order (any case, anything
// between), which could pass for the creator's.
std::string CheckedUserName(std::string_view name);

// Host needs a name; connect needs a name and an address.
struct ConnectionButtons {
    bool host = false;
    bool connect = false;
    bool operator==(const ConnectionButtons&) const = default;
};
ConnectionButtons ButtonsFor(std::string_view name, std::string_view address);

// The key the host hands to joining players: the player name followed by a
// number from 1000 to 9999.
std::string MakeHostKey(std::string_view name, RandomSource& random);

// Pages opened from the lobby come from the news server. Only a web page is
// handed to the desktop: http or https with a host, nothing else (no files,
// no other programs' schemes).
bool IsOpenableWebAddress(const QString& address);

} // namespace zolu::lobby
