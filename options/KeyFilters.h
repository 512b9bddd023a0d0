#pragma once

#include <string>
#include <string_view>

namespace zolu {

// What a text field lets in. A key is a Windows-1255 byte (0-255) or one of the
// control keys a field always honours: backspace (8), Ctrl+C (3), Ctrl+V (22)
// and Ctrl+X (24). Each filter answers whether the key is kept.
using KeyFilter = bool (*)(int key);

// Printable ASCII 33-126, the space, the Hebrew letters 224-250 and the control
// keys: game names and passwords.
bool FilterTextKey(int key);

// FilterTextKey without the space: player names, addresses, the proxy server.
bool FilterNameKey(int key);

// The digits 0-9 and the control keys: the numeric fields.
bool FilterDigitKey(int key);

// `text` with every character the filter would refuse as a key press removed.
// Text that arrives in one piece (pasted, dropped, read from somewhere) goes
// through here so that it can hold nothing typing could not; the control keys
// are keys, not characters, and never survive.
std::string KeepAccepted(std::string_view text, KeyFilter filter);

} // namespace zolu
