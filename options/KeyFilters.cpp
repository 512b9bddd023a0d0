/*
 * Key filters for the options fields, built on IsNameChar plus four control keys, and a helper
 * that runs whole strings through a filter.
 */
#include "options/KeyFilters.h"

#include "common/NameChars.h"

namespace zolu {
namespace {

bool IsControlKey(int key) {
    return key == 8 || key == 3 || key == 22 || key == 24;
}

} // namespace

bool FilterNameKey(int key) {
    // The range test comes first because IsNameChar takes a byte; a key outside 0-255 would
    // otherwise be cast onto some byte.
    return (key >= 0 && key <= 255 && IsNameChar(static_cast<unsigned char>(key))) || IsControlKey(key);
}

bool FilterTextKey(int key) {
    return key == ' ' || FilterNameKey(key);
}

bool FilterDigitKey(int key) {
    return (key >= '0' && key <= '9') || IsControlKey(key);
}

std::string KeepAccepted(std::string_view text, KeyFilter filter) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        const int key = static_cast<unsigned char>(c);
        // Control bytes are dropped before the filter sees them, since every filter accepts them
        // as keys.
        if (!IsControlKey(key) && filter(key)) kept += c;
    }
    return kept;
}

} // namespace zolu
