/*
 * Keeps the skin menu in step with the card pack and the saved settings. The list and the start-up
 * load each scan for skin folders first, at most once per object. Every successful load writes the
 * chosen number into CurrentSkin.
 */
#include "game/menus/SkinChoice.h"

#include "cards/Cards.h"
#include "options/GameSettings.h"

namespace zolu {

SkinChoice::SkinChoice(Cards& cardPack, GameSettings& settings) : cardPack_(cardPack), settings_(settings) {}

void SkinChoice::Scan() {
    if (scanned_) return;
    scanned_ = true;
    // The lobby's start-up may have looked already; a second look would list
    // every folder twice.
    if (cardPack_.SkinCount() == 0) cardPack_.CheckSkinsFromHardDisk();
}

std::vector<std::string> SkinChoice::FillSkinList() {
    Scan();
    std::vector<std::string> entries{"Skinz:", "ZOLU Classic", "Classic"};
    // Positions are asked for one by one until the pack answers an empty name.
    for (int position = 0;; ++position) {
        std::string name = cardPack_.GetSkinList(position);
        if (name.empty()) break;
        entries.push_back(std::move(name));
    }
    return entries;
}

bool SkinChoice::IsSkin(int index) const {
    // Three fixed entries come before the folders, so with 3 folders found the accepted numbers
    // run 0 to 5.
    return index >= 0 && index <= cardPack_.SkinCount() + 2;
}

bool SkinChoice::ChangeSkin(int index) {
    if (index < 1 || index == settings_.CurrentSkin || !IsSkin(index)) return false;
    cardPack_.LoadSkin(index);
    settings_.CurrentSkin = static_cast<int16_t>(index);
    return true;
}

void SkinChoice::ChangeSkinOnLoad(int index) {
    Scan();
    if (!IsSkin(index)) index = 1;
    cardPack_.LoadSkin(index);
    settings_.CurrentSkin = static_cast<int16_t>(index);
}

int SkinChoice::LookRequested(int entry) const {
    // WholeSkin 2 means look 2 shows, so entry 0 changes the look only then.
    if (entry == 0 && settings_.WholeSkin == 2) return 1;
    if (entry == 1 && settings_.WholeSkin != 2) return 2;
    return 0;
}

} // namespace zolu
