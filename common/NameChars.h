#pragma once

namespace zolu {

// Characters a player name may hold, as Windows-1255 bytes: printable ASCII
// without the space, and the Hebrew letters. The host cleans every name by
// it and the name fields let nothing else be typed.
constexpr bool IsNameChar(unsigned char c) {
    return (c >= 33 && c <= 126) || (c >= 224 && c <= 250);
}

} // namespace zolu
