#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolu {

// Where a double click on a listed game connects to.
struct JoinAddress {
    std::string Address;
    int16_t Port = 20000;
};

// Reads an entry of the games' address list, "address:port". The address is
// the text before the first ':', the port everything after it; no port text
// means the game's default 20000. An entry without an address, or with a port
// that is not all digits from 1 to 32767, is no address at all: joining it
// would only knock on a door nobody opened.
std::optional<JoinAddress> ReadJoinAddress(std::string_view entry);

} // namespace zolu
