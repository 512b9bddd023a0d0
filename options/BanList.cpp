/*
 * Implements the ban list's address check and its ordered, duplicate-free storage in a vector
 * searched linearly.
 */
#include "options/BanList.h"

#include "options/TextChecks.h"

#include <algorithm>

namespace zolu {

bool IsDottedAddress(std::string_view text) {
    int dots = 0;
    std::string part;
    for (char c : text) {
        if (c != '.') {
            part += c;
            continue;
        }
        // Only the parts that end at a dot are checked, so the text after the third dot is never
        // tested, while a fourth dot makes the count fail.
        if (!NumValue(part)) return false;
        ++dots;
        part.clear();
    }
    return dots == 3;
}

bool BanList::AddBannedIP(const std::string& address) {
    if (!IsDottedAddress(address)) return false;
    if (!Contains(address)) entries_.push_back(address);
    return true;
}

void BanList::Remove(std::size_t index) {
    if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool BanList::Contains(std::string_view address) const {
    return std::find(entries_.begin(), entries_.end(), address) != entries_.end();
}

} // namespace zolu
