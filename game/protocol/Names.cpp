#include "game/protocol/Names.h"

namespace zolu::proto {

std::string FilterName(std::string_view name) {
    std::string out;
    for (const char ch : name) {
        if (out.size() == kMaxNameLength) break;
        if (IsNameChar(static_cast<unsigned char>(ch))) out.push_back(ch);
    }
    return out;
}

std::string CleanName(std::string_view name) {
    std::string out = FilterName(name);
    if (out.empty()) out = kDefaultName;
    return out;
}

bool IsReservedName(std::string_view name) {
    std::size_t wanted = 0;
    for (const char ch : name) {
        // Only a to z are capitalised; other bytes (Hebrew letters included) stay as they are.
        const char cap = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        if (cap == kCreatorName[wanted] && ++wanted == kCreatorName.size()) return true;
    }
    return false;
}

} // namespace zolu::proto
