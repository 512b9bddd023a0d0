#pragma once

#include "common/NameChars.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zolu::proto {

// The name the creator's five extra messages require. Nobody else may hold it,
// so the lobby and the host both refuse any name that spells it (see below).
inline constexpr std::string_view kCreatorName = "RN8W";
// What the lobby puts in place of a reserved name.
inline constexpr std::string_view kReservedReplacement = "kaka";
// Used when a name keeps no admissible character.
inline constexpr std::string_view kDefaultName = "Guy";

// A frame's length field has four digits, so a whole message stays below 10000
// characters. Names are kept short enough that a names list of eight names with
// their uniqueness suffixes ("[1][2]...") stays far below that.
inline constexpr std::size_t kMaxMessageLength = 9999;
inline constexpr std::size_t kMaxNameLength = 20;

using zolu::IsNameChar;

// Keeps the admissible characters and cuts the result to kMaxNameLength.
std::string FilterName(std::string_view name);

// FilterName, or kDefaultName when nothing is left.
std::string CleanName(std::string_view name);

// True when the name holds the letters R, N, 8 and W in this order, in any case
// and with anything in between: such a name could pass for the creator's.
bool IsReservedName(std::string_view name);

} // namespace zolu::proto
