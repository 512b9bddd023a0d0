#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

// The loose "dotted address" form the ban list accepts: exactly three dots, and
// every part before a dot is digits (after trimming spaces). The last part and
// the size of the numbers are not looked at, so "999.1.1.1" and "1.2.3.x" pass:
// old ban lists hold such entries and the connection manager only compares
// texts.
bool IsDottedAddress(std::string_view text);

// Banned addresses in the order they were added, without duplicates (exact
// text comparison).
class BanList {
  public:
    // Adds `address` when it has the dotted form and is not listed yet; answers
    // whether it has the dotted form (a duplicate is still "valid").
    bool AddBannedIP(const std::string& address);
    void Remove(std::size_t index);
    bool Contains(std::string_view address) const;
    void Clear() { entries_.clear(); }

    const std::vector<std::string>& Entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

  private:
    std::vector<std::string> entries_;
};

} // namespace zolu
