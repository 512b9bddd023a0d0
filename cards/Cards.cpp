/*
 * Keeps one current card (name, colour, picture) over an active picture set. That set is either
 * read from a skin folder or is one of the built-in sets, made on demand. CheckSkinsFromHardDisk
 * must run before LoadSkin can reach a folder skin, because folder numbers index the list it
 * fills. LoadSkinFolder looks up the Skins folder again under the path that call stored.
 */
#include "cards/Cards.h"

#include "cards/BuiltInSets.h"
#include "cards/CardCatalogue.h"
#include "cards/PictureFile.h"
#include "cards/SkinFolders.h"
#include "cards/SkinsLocation.h"
#include "common/Text1255.h"

namespace zolu {
namespace {

// The game's folder is "Skins"; on a case-sensitive disk "skins" is taken too.
QString FindSkinsFolder(const QString& base) {
    // When both "Skins" and "skins" exist, neither matches "SKINS" exactly, so the first in name
    // order wins, and "Skins" sorts first.
    return FindSubfolder(base, "SKINS");
}

} // namespace

Cards::Cards() : locateBase_(&SkinsBaseFolder) {}

Cards::Cards(QString baseFolder) : locateBase_([base = std::move(baseFolder)] { return base; }) {}

void Cards::GetNameAndColor(int index) {
    if (!IsCardIndex(index)) return;
    lastName_ = CardNameOf(index);
    lastColor_ = CardColorOf(index);
    cardName_ = lastName_;
    cardColor_ = lastColor_;
}

CardIndex Cards::GetCardIndex(std::string_view name, std::string_view color) const {
    return CardIndexOf(name, color);
}

void Cards::LoadPic(int index) {
    // An out-of-range index shows the card back and names index 0.
    if (!IsCardIndex(index)) index = kCardBack;
    mainPic_ = ActiveSet()[static_cast<std::size_t>(index)];
    GetNameAndColor(index);
}

const PictureSet& Cards::ActiveSet() const {
    return merv_ ? *merv_ : BuiltInSet(builtIn_);
}

void Cards::CheckSkinsFromHardDisk() {
    SetMainPath(locateBase_());
    const QString skins = FindSkinsFolder(daMainPath_);
    if (skins.isEmpty()) return;
    for (const QString& name : ListSkinFolders(skins))
        if (IsValidSkinFolder(skins + u'/' + name)) skinList_.push_back(name);
}

std::string Cards::GetSkinList(int position) const {
    if (position < 0 || position >= SkinCount()) return {};
    return ToWire(skinList_[static_cast<std::size_t>(position)]);
}

void Cards::LoadSkin(int number) {
    // With two found skins the accepted numbers are 0..4, and 3 and 4 read list positions 0 and 1.
    if (number < 0 || number > SkinCount() + 2) return;
    switch (number) {
    case 0:
        UseBuiltIn(BuiltIn::MissingCard);
        return;
    case 1:
        UseBuiltIn(BuiltIn::Def);
        return;
    case 2:
        UseBuiltIn(BuiltIn::RealOne);
        return;
    default:
        LoadSkinFolder(number - 3);
        return;
    }
}

void Cards::UseBuiltIn(BuiltIn which) {
    merv_.reset();
    builtIn_ = which;
}

void Cards::LoadSkinFolder(int position) {
    const QString skins = FindSkinsFolder(daMainPath_);
    // The folder was checked when the table loaded, but it may have changed
    // since: anything that no longer reads gives the default set as a whole.
    std::optional<PictureSet> set;
    if (!skins.isEmpty()) set = ReadSkinFolder(skins + u'/' + skinList_[static_cast<std::size_t>(position)]);
    if (set)
        merv_ = std::move(*set);
    else
        LoadSkin(1);
}

// Goes through the full read, so a truncated or undecodable file fails as well as an oversized
// one.
bool Cards::CheckImageSize(const QString& path) const {
    return ReadCardPicture(path).has_value();
}

void Cards::SetMainPath(const QString& path) {
    daMainPath_ = WithTrailingSlash(path);
}

} // namespace zolu
