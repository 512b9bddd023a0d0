#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolu {

class Cards;
struct GameSettings;

// The two entries of the whole-look list, for look 1 and look 2.
inline constexpr const char* kLookNames[2] = {"Midnight", "Felt"};

// The card skins and the window look as the table's skin menu offers them.
// Entry positions of the skin list are skin numbers: "Skinz:" (0, a heading),
// "ZOLU Classic" (1), "Classic" (2), then the skin folders found on disk.
class SkinChoice {
  public:
    // Both must outlive this object.
    SkinChoice(Cards& cardPack, GameSettings& settings);

    // Looks for skin folders (once: the found list only grows, so a second
    // scan would list every folder twice) and answers the entries of the list,
    // as Windows-1255 texts.
    std::vector<std::string> FillSkinList();

    // A choice from the list: loads skin `index` unless it is the heading, the
    // skin in use or not a skin at all. Answers whether the skin changed; the
    // table then redraws every card it shows.
    bool ChangeSkin(int index);

    // The saved skin at start-up, loaded whatever is in use. A number that names
    // no skin (its folder has gone since) leaves the default skin, and
    // CurrentSkin says so.
    void ChangeSkinOnLoad(int index);

    // A choice from the whole-look list (entry 0 or 1): the look to change to,
    // or 0 when the entry names the look already shown.
    int LookRequested(int entry) const;

  private:
    void Scan();
    bool IsSkin(int index) const;

    Cards& cardPack_;
    GameSettings& settings_;
    bool scanned_ = false;
};

} // namespace zolu
