#pragma once

#include "cards/CardIndex.h"
#include "cards/PictureSet.h"

#include <QImage>
#include <string>
#include <string_view>

namespace zolu {

// The card catalogue as the table uses it: a register of "the current card".
// Callers select an index and read CardName/CardColor/MainPic right after.
// The pictures come from the active picture set (the skins half fills it).
class Cards {
public:
    Cards();

    void GetNameAndColor(int index);
    CardIndex GetCardIndex(std::string_view name, std::string_view color) const;
    void LoadPic(int index);

    const std::string& CardName() const { return cardName_; }
    const std::string& CardColor() const { return cardColor_; }
    const QImage& MainPic() const { return mainPic_; }
    void SetCardName(std::string name) { cardName_ = std::move(name); }
    void SetCardColor(std::string color) { cardColor_ = std::move(color); }
    void SetMainPic(QImage pic) { mainPic_ = std::move(pic); }

    // The active set (`MERV`): one picture per index.
    const PictureSet& ActiveSet() const { return merv_; }
    void SetActiveSet(PictureSet set) { merv_ = std::move(set); }

private:
    PictureSet merv_;
    std::string cardName_;
    std::string cardColor_;
    QImage mainPic_;
    std::string lastName_;
    std::string lastColor_;
};

} // namespace zolu
