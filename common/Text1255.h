#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace zolu {

// Windows-1255 bytes <-> Unicode. The core keeps every name and chat line as
// single-byte text (that is what travels on the wire and sits in Configs.ini);
// windows call these two functions, and nothing else converts.
QString FromWire(std::string_view bytes);

// Characters with no Windows-1255 byte become '?'.
std::string ToWire(const QString& text);

} // namespace zolu
