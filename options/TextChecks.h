#pragma once

#include <string>
#include <string_view>

namespace zolu {

// Trims spaces from both ends of `text` in place, then answers whether what is
// left is non-empty and made of the ASCII digits 0-9 only (no sign, no point).
bool NumValue(std::string& text);

// Copy of `text` with a-z turned into A-Z; every other byte (Hebrew letters of
// Windows-1255 included) is left alone, whatever the C locale says.
std::string CapIt(std::string_view text);

// Copy of `text` without the spaces at both ends (tabs are kept).
std::string TrimSpaces(std::string_view text);

} // namespace zolu
