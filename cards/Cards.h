#pragma once

#include "cards/BuiltInSets.h"
#include "cards/CardIndex.h"
#include "cards/PictureSet.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zolu {

// The card catalogue as the table uses it: a register of "the current card".
// Callers select an index and read CardName/CardColor/MainPic right after.
// The pictures come from the active set, which the skin operations replace.
//
// Skin numbers for LoadSkin: 0 the `MissingCard` placeholder on every card,
// 1 `Def` ("ZOLU Classic"), 2 `RealOne` ("Classic"), 3 and up the skin folders
// found on disk, in GetSkinList order.
class Cards {
  public:
    // Skins are looked for in the folder chosen by SkinsBaseFolder().
    Cards();
    // Skins are looked for in `baseFolder` (it holds `Skins/`), not the program's.
    explicit Cards(QString baseFolder);

    void GetNameAndColor(int index);
    CardIndex GetCardIndex(std::string_view name, std::string_view color) const;
    void LoadPic(int index);

    const std::string& CardName() const { return cardName_; }
    const std::string& CardColor() const { return cardColor_; }
    const QImage& MainPic() const { return mainPic_; }
    void SetCardName(std::string name) { cardName_ = std::move(name); }
    void SetCardColor(std::string color) { cardColor_ = std::move(color); }
    void SetMainPic(QImage pic) { mainPic_ = std::move(pic); }

    // Appends every valid folder of `<base>/Skins/` to the found-skins list.
    // Called once when the table loads; it also resets the base folder.
    void CheckSkinsFromHardDisk();
    // The found skin at `position` as a Windows-1255 text; empty outside the list.
    std::string GetSkinList(int position) const;
    int SkinCount() const { return static_cast<int>(skinList_.size()); }
    // Makes skin `number` the active set; numbers outside 0..SkinCount()+2 do
    // nothing. A found skin that no longer loads gives `Def` instead.
    void LoadSkin(int number);
    // True when the file holds a picture of at most 75 x 100 pixels.
    bool CheckImageSize(const QString& path) const;
    // The base folder (ends in '/'); CheckSkinsFromHardDisk sets it again.
    void SetMainPath(const QString& path);
    const QString& MainPath() const { return daMainPath_; }

    // The active set (`MERV`): one picture per index. Until a skin is loaded it
    // is `Def`. A built-in set is made on first use, not when it is chosen, so
    // that a catalogue nobody draws with needs no picture at all.
    const PictureSet& ActiveSet() const;
    void SetActiveSet(PictureSet set) { merv_ = std::move(set); }

  private:
    void UseBuiltIn(BuiltIn which);
    void LoadSkinFolder(int position);

    std::function<QString()> locateBase_;
    QString daMainPath_;
    std::vector<QString> skinList_;
    std::optional<PictureSet> merv_; // empty: the built-in set `builtIn_`
    BuiltIn builtIn_ = BuiltIn::Def;
    std::string cardName_;
    std::string cardColor_;
    QImage mainPic_;
    std::string lastName_;
    std::string lastColor_;
};

} // namespace zolu
