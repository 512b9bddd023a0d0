/*
 * Builds at compile time a 66-row table giving each card index its name and colour text, and
 * answers lookups in both directions. Name and colour lookups read the table. CardIndexOf instead
 * computes the index from the name and the colour offset, so its constants must match the layout
 * MakeTable writes.
 */
#include "cards/CardCatalogue.h"

#include <array>

namespace zolu {
namespace {

using namespace card_text;

// The position n in this list fixes each number card at index 4n + colour offset, so "Three" (n =
// 2) in Red (offset 3) is 11.
constexpr std::array<std::string_view, 9> kNumbers = {"One", "Two",   "Three", "Four", "Five",
                                                      "Six", "Seven", "Eight", "Nine"};
constexpr std::array<std::string_view, 4> kColors = {Blue, Green, Red, Yellow};

struct Entry {
    std::string_view name;
    std::string_view color;
};

constexpr std::array<Entry, kCardKinds> MakeTable() {
    std::array<Entry, kCardKinds> t{};
    t[0] = {Main, UnAvailiable};
    for (int n = 0; n < 9; ++n)
        for (int c = 0; c < 4; ++c)
            t[4 * n + c + 1] = {kNumbers[n], kColors[c]};
    t[37] = {CardsChanger, Blue};
    t[38] = {CardsChanger, Red};
    t[39] = {ColorChanger, Ulti};
    for (int c = 0; c < 4; ++c) {
        t[40 + c] = {CourseChanger, kColors[c]};
        t[45 + c] = {Plus, kColors[c]};
        t[49 + c] = {Stop, kColors[c]};
        t[53 + c] = {Merv, kColors[c]};
        t[58 + c] = {Blank, kColors[c]};
        t[62 + c] = {PlusThree, kColors[c]};
    }
    // The two Ulti cards fill the gaps that the loop leaves between its colour groups.
    t[44] = {SuperMerv, Ulti};
    t[57] = {PlusThree, Ulti};
    return t;
}

constexpr auto kTable = MakeTable();

} // namespace

std::string_view CardNameOf(int index) {
    return IsCardIndex(index) ? kTable[index].name : std::string_view{};
}

std::string_view CardColorOf(int index) {
    return IsCardIndex(index) ? kTable[index].color : std::string_view{};
}

int ColorOffset(std::string_view color) {
    for (int c = 0; c < 4; ++c)
        if (kColors[c] == color) return c + 1;
    return 0;
}

CardIndex CardIndexOf(std::string_view name, std::string_view color) {
    const int offset = ColorOffset(color);
    for (int n = 0; n < 9; ++n)
        if (kNumbers[n] == name) return offset ? CardIndex(4 * n + offset) : CardIndex(0);
    // These kinds are matched before the colour check because their index does not depend on it;
    // ColorChanger and SuperMerv ignore the colour entirely.
    if (name == ColorChanger) return 39;
    if (name == SuperMerv) return 44;
    if (name == PlusThree && color == Ulti) return 57;
    if (name == CardsChanger) return color == Blue ? 37 : color == Red ? 38 : 0;
    // Every remaining kind needs one of the four colours, so "Plus" with Ulti gives 0, as does a
    // name that is not in the table.
    if (offset == 0) return 0;
    if (name == CourseChanger) return CardIndex(39 + offset);
    if (name == Plus) return CardIndex(44 + offset);
    if (name == Stop) return CardIndex(48 + offset);
    if (name == Merv) return CardIndex(52 + offset);
    if (name == Blank) return CardIndex(57 + offset);
    if (name == PlusThree) return CardIndex(61 + offset);
    return 0;
}

} // namespace zolu
