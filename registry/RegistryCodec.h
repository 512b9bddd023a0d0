#pragma once

#include <random>
#include <string>
#include <string_view>

namespace zolu {

// The list's field separators: "©" (169) ends a field, "®" (174) a record,
// "¿" (191) a player name.
inline constexpr char kFieldEnd = '\xA9';
inline constexpr char kRecordEnd = '\xAE';
inline constexpr char kNameEnd = '\xBF';

// What may go into a published field: everything but the three separators and
// control characters, which would let a name break the games list apart.
std::string CleanField(std::string_view text);

// Each byte b, with the next digit d of the code (wrapping), becomes
// v = b * d + 13 written as "2 * digits(v)" followed by v. The registry reverses
// it; the code travels beside the values. An empty value stays empty.
std::string EncodeValue(std::string_view value, std::string_view code);

// Five digits 2..7, drawn anew for every publish request.
std::string MakeCode(std::mt19937& random);

// `length` digits 1..9; only makes each request address different.
std::string MakeRandomNum(int length, std::mt19937& random);

} // namespace zolu
