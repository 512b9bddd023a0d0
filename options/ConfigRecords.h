#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zolu {

// The record layer of Configs.ini (one record per line, each written as
// "text" CR LF, single-byte text).
//
// Reading splits the file into fields:
//  - a field that starts (after blanks) with a double quote runs to the closing
//    quote; whatever follows on the line up to the next comma is skipped;
//  - any other field runs to the next comma or the end of the line, blanks at
//    both ends removed.
// A record may itself hold a double quote: it is written doubled ("") inside
// the quotes, and a doubled quote inside a quoted field reads back as one.
// Older files never hold a doubled quote where this changes their reading
// except in records they could not read back intact anyway. A quoted field
// whose closing quote is missing ends with its line.
// CR LF, LF and a lone CR all end a line.
std::vector<std::string> ReadRecords(std::string_view bytes);

// One record as it goes into the file, line end included. A CR or LF inside
// the text would split it into records of somebody else's choosing (a player
// name that adds a ban or changes the password), so each becomes a space.
std::string WriteRecord(std::string_view text);

} // namespace zolu
