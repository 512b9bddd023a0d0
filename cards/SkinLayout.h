#pragma once

#include "cards/CardIndex.h"

#include <array>
#include <string_view>

namespace zolu {

// The skin folder format, shared with ZOLUSkinMaker through the files alone:
// `Skins/<name>/` holds 17 subfolders of pictures. Names are given here in
// capitals; on disk they are matched without regard to ASCII letter case, as
// the skin maker writes "Plus/Blue.bmp" where the game asks for "PLUS/BLUE.BMP".
inline constexpr int kMaxPictureWidth = 75;
inline constexpr int kMaxPictureHeight = 100;

struct SkinPicture {
    std::string_view file;
    CardIndex index;
};

struct SkinSubfolder {
    std::string_view name;
    int count; // pictures used; "CARDS CHANGER" has only blue and red
    std::array<SkinPicture, 4> pictures;
};

// In the order a skin is checked: "1".."9", PLUS, STOP, TURNS CHANGER, ZOLU,
// BLANK, CARDS CHANGER, PLUS3, then MISC. The pictures of each subfolder are
// listed in checking order; together they cover every index exactly once.
const std::array<SkinSubfolder, 17>& SkinSubfolders();

// Where the picture of a card index lives; empty views for a non-index.
struct SkinFilePlace {
    std::string_view folder;
    std::string_view file;
};
SkinFilePlace SkinFileOf(int index);

} // namespace zolu
