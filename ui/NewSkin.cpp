/*
 * Builds the hidden store for the look that is not on screen. It makes one ImageButton per set
 * number and fills it from the look's picture map, plus a spare TempButton and a TempPic that hold
 * the middle step of three-step exchanges. The single pictures are kept in the SinglePictures
 * base.
 */
#include "ui/NewSkin.h"

#include "ui/ImageButton.h"

namespace zolu {

NewSkin::NewSkin(const LookPictures& pictures, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NewSkin"));
    setWindowTitle(QStringLiteral("Skin Pics"));
    hide();
    for (int set = 1; set <= kSets; ++set) {
        auto* button = new ImageButton(this);
        button->setObjectName(QStringLiteral("SkinButton%1").arg(set));
        const auto found = pictures.sets.find(set);
        if (found != pictures.sets.end())
            button->SetPictures(found->second.up, found->second.down, found->second.dis);
        // Index 0 is never filled, so sets_ can be read directly by set number.
        sets_[static_cast<size_t>(set)] = button;
    }
    tempButton_ = new ImageButton(this);
    tempButton_->setObjectName(QStringLiteral("TempButton"));
    // Copies only the SinglePictures part; the sets map has already been spread over the buttons
    // above.
    static_cast<SinglePictures&>(*this) = pictures;
}

ImageButton& NewSkin::SkinButton(int set) {
    if (set < 1 || set > kSets) return *tempButton_;
    return *sets_[static_cast<size_t>(set)];
}

void NewSkin::ChangeButtonPics(ImageButton& destination, const ImageButton& source) {
    ImageButton::SetPics(destination, source);
}

void NewSkin::SwipButtons(ImageButton& first, ImageButton& second) {
    ChangeButtonPics(*tempButton_, first);
    ChangeButtonPics(first, second);
    ChangeButtonPics(second, *tempButton_);
    // The buffer keeps no second reference to anybody's pictures.
    tempButton_->SetPictures(QPixmap(), QPixmap(), QPixmap());
}

// Same three-step exchange as SwipButtons, and TempPic is emptied afterwards so it holds no copy.
void NewSkin::SwapPicture(QPixmap& first, QPixmap& second) {
    TempPic = first;
    first = second;
    second = TempPic;
    TempPic = QPixmap();
}

} // namespace zolu
