#pragma once

#include "ui/SkinSet.h"
#include "ui/WindowArt.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <map>

namespace zolu {

class ImageButton;

// The single pictures of a look: the backgrounds of the lobby (PrePic), the
// table (MainPic), the options, credits and history windows, the table's chat
// picture, the lobby's news gathering picture and the table's turn arrow.
struct SinglePictures {
    QPixmap PrePic, MainPic, OptionsPic, CreditsPic, HistoryPic, ChatPic, GatheringPic, ArrowPic;
};

// One look's pictures as the windows paint them, gathered to fill the store.
struct LookPictures : SinglePictures {
    std::map<int, art::ButtonPictures> sets; // by store set number (SkinSet)
};

// The hidden picture store of the look that is not shown ("Skin Pics"). A look
// change exchanges every picture between the windows and the store, so two
// changes put every picture back where it was. Never shown.
class NewSkin : public QWidget, public SinglePictures {
    Q_OBJECT

  public:
    static constexpr int kSets = kLastSkinSet;

    // Holds the given look's pictures; sets it has none for stay empty.
    explicit NewSkin(const LookPictures& pictures, QWidget* parent = nullptr);

    // Set 1..kSets; any other number answers the spare TempButton.
    ImageButton& SkinButton(int set);
    ImageButton& TempButton() { return *tempButton_; }

    QPixmap TempPic;

    // The destination takes the source's up, down and disabled pictures.
    static void ChangeButtonPics(ImageButton& destination, const ImageButton& source);
    // Two buttons exchange their picture sets through TempButton.
    void SwipButtons(ImageButton& first, ImageButton& second);
    // Two pictures exchange through TempPic.
    void SwapPicture(QPixmap& first, QPixmap& second);

  private:
    std::array<ImageButton*, kSets + 1> sets_{}; // [0] unused
    ImageButton* tempButton_ = nullptr;
};

} // namespace zolu
