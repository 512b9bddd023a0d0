/*
 * Describes the skin folder format as constant data: for each of 17 subfolders, which file holds
 * which card index. From that it builds, at compile time, a table mapping each index back to its
 * folder and file.
 */
#include "cards/SkinLayout.h"

namespace zolu {
namespace {

constexpr std::string_view kBlue = "BLUE.BMP";
constexpr std::string_view kGreen = "GREEN.BMP";
constexpr std::string_view kRed = "RED.BMP";
constexpr std::string_view kYellow = "YELLOW.BMP";

// Blue, green, red and yellow take consecutive indices in the catalogue's colour order, so "STOP"
// at 49 covers 49..52.
constexpr SkinSubfolder FourColours(std::string_view name, int firstIndex) {
    return {name,
            4,
            {{{kBlue, CardIndex(firstIndex)},
              {kGreen, CardIndex(firstIndex + 1)},
              {kRed, CardIndex(firstIndex + 2)},
              {kYellow, CardIndex(firstIndex + 3)}}}};
}

// Listed in checking order, not index order: TURNS CHANGER (40..43) comes after STOP.
constexpr std::array<SkinSubfolder, 17> kSubfolders = {
    FourColours("1", 1),
    FourColours("2", 5),
    FourColours("3", 9),
    FourColours("4", 13),
    FourColours("5", 17),
    FourColours("6", 21),
    FourColours("7", 25),
    FourColours("8", 29),
    FourColours("9", 33),
    FourColours("PLUS", 45),
    FourColours("STOP", 49),
    FourColours("TURNS CHANGER", 40),
    FourColours("ZOLU", 53),
    FourColours("BLANK", 58),
    SkinSubfolder{"CARDS CHANGER", 2, {{{kBlue, 37}, {kRed, 38}, {}, {}}}},
    FourColours("PLUS3", 62),
    SkinSubfolder{
        "MISC", 4, {{{"COLOR CHANGER.BMP", 39}, {"PLUS3.BMP", 57}, {"BACK.BMP", 0}, {"SUPER ZOLU.BMP", 44}}}},
};

constexpr std::array<SkinFilePlace, kCardKinds> MakePlaces() {
    std::array<SkinFilePlace, kCardKinds> places{};
    for (const SkinSubfolder& sub : kSubfolders)
        for (int k = 0; k < sub.count; ++k)
            places[sub.pictures[k].index] = {sub.name, sub.pictures[k].file};
    return places;
}

constexpr auto kPlaces = MakePlaces();

} // namespace

const std::array<SkinSubfolder, 17>& SkinSubfolders() {
    return kSubfolders;
}

SkinFilePlace SkinFileOf(int index) {
    return IsCardIndex(index) ? kPlaces[index] : SkinFilePlace{};
}

} // namespace zolu
