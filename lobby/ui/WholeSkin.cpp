/*
 * Switches the participating windows between look 1 and look 2 by exchanging pictures with a
 * NewSkin store that holds the look not shown. ChangeWholeSkin makes the store when first needed
 * and swaps every button set, background and label with it. SetNewSizes then lays out the windows,
 * sets the seat-label colour and runs the followers. Buttons and backgrounds added later, and a
 * table joined later, give an existing store the kept look's pictures, so the store always holds
 * the look other than shown_.
 */
#include "lobby/ui/WholeSkin.h"

#include "cards/ui/History.h"
#include "game/ui/MainGame.h"
#include "game/ui/TableLayout.h"
#include "lobby/ui/Credits.h"
#include "lobby/ui/PreGame.h"
#include "lobby/ui/StartUp.h"
#include "options/GameSettings.h"
#include "ui/ImageButton.h"

#include <QLabel>

namespace zolu {
namespace {

QPixmap HistoryBackground(int look) {
    return art::WindowBackground(look, QSize(History::kWidth, History::kHeight),
                                 QStringLiteral("Action History"));
}

// A label's picture exchanged with a store picture.
void SwapLabel(NewSkin& store, QLabel& label, QPixmap& stored) {
    // Copies the label's picture out, lets the store trade it with `stored`, and puts the result
    // back on the label.
    QPixmap shown = label.pixmap();
    store.SwapPicture(shown, stored);
    label.setPixmap(shown);
}

void SwapBackground(NewSkin& store, FramelessWindow& window, QPixmap& stored) {
    QPixmap shown = window.Background();
    store.SwapPicture(shown, stored);
    window.SetBackground(shown);
}

} // namespace

WholeSkin::WholeSkin(GameSettings& settings, TableWideValues& values)
    : settings_(settings), values_(values) {}

WholeSkin::~WholeSkin() = default;

void WholeSkin::SetWindows(Windows windows) {
    windows_ = windows;
}

void WholeSkin::JoinTable(MainGame& table) {
    windows_.table = &table;
    // The history window is taken from the table, replacing any history given to SetWindows.
    windows_.history = &table.HistoryWindow();
    // The changes made without the table left the store's table pictures as
    // they were painted - of the look shown now, not of the one kept. A store
    // made later paints them with everything else.
    historyClose_.reset();
    if (!store_) return;
    // The look the store keeps: shown_ 2 gives 1, and shown_ 1 gives 2.
    const int kept = shown_ == 2 ? 1 : 2;
    LookPictures pictures;
    MainGame::PaintLookPictures(kept, pictures);
    // Only sets this table has a control for are overwritten; the other store sets keep their
    // pictures.
    for (const auto& [set, art] : pictures.sets)
        if (table.SkinControl(set)) store_->SkinButton(set).SetPictures(art.up, art.down, art.dis);
    store_->MainPic = pictures.MainPic;
    store_->ChatPic = pictures.ChatPic;
    store_->ArrowPic = pictures.ArrowPic;
    store_->HistoryPic = HistoryBackground(kept);
}

void WholeSkin::StartIn(int16_t look) {
    // Any other value is ignored: shown_ stays 1 and the settings are untouched.
    if (look != 1 && look != 2) return;
    shown_ = look;
    settings_.WholeSkin = look;
    ApplyValues();
}

void WholeSkin::ApplyValues() {
    const Rgb label = LayoutOf(shown_).seatLabelColor;
    // Packs red into the low byte; for example, red 85, green 106, blue 110 gives 0x6E6A55.
    values_.SeatLabelColor = uint32_t(label.r) | (uint32_t(label.g) << 8) | (uint32_t(label.b) << 16);
}

NewSkin* WholeSkin::Store() const {
    // Only a start in look 2 leaves it unmade: every change to look 2 makes it.
    if (!store_ && shown_ == 2) store_ = MakeStore(1);
    return store_.get();
}

void WholeSkin::AddButton(int set, ImageButton* control, std::function<art::ButtonPictures(int look)> paint) {
    // Joining while a store exists: the store gets this set of the look it keeps.
    if (store_ && paint) {
        const art::ButtonPictures kept = paint(shown_ == 2 ? 1 : 2);
        store_->SkinButton(set).SetPictures(kept.up, kept.down, kept.dis);
    }
    // The control is held through a QPointer, so ControlOf passes over it once it is destroyed.
    extras_.push_back({set, control, std::move(paint)});
}

void WholeSkin::AddBackground(QPixmap SinglePictures::*slot, std::function<QPixmap(int look)> picture,
                              std::function<QPixmap()> shown, std::function<void(const QPixmap&)> apply) {
    // `slot` picks the store field to fill; with look 2 shown, that field receives the look-1
    // picture.
    if (store_ && picture) (*store_).*slot = picture(shown_ == 2 ? 1 : 2);
    backgrounds_.push_back({slot, std::move(picture), std::move(shown), std::move(apply)});
}

void WholeSkin::AddFollower(std::function<void(int16_t look)> follower) {
    followers_.push_back(std::move(follower));
}

// The lobby is searched first, then the table, then the extras, so a window's own control for a
// set wins over an added one.
ImageButton* WholeSkin::ControlOf(int set) const {
    if (windows_.lobby)
        if (ImageButton* control = windows_.lobby->SkinControl(set)) return control;
    if (windows_.table)
        if (ImageButton* control = windows_.table->SkinControl(set)) return control;
    for (const Extra& extra : extras_)
        if (extra.set == set && extra.control) return extra.control;
    return nullptr;
}

std::unique_ptr<NewSkin> WholeSkin::MakeStore(int look) const {
    return std::make_unique<NewSkin>(PicturesOf(look));
}

LookPictures WholeSkin::PicturesOf(int look) const {
    LookPictures pictures;
    PreGame::PaintLookPictures(look, pictures);
    MainGame::PaintLookPictures(look, pictures);
    // Extras and backgrounds overwrite what the windows painted for the same set or slot.
    for (const Extra& extra : extras_)
        if (extra.paint) pictures.sets[extra.set] = extra.paint(look);
    for (const Background& background : backgrounds_)
        if (background.picture) pictures.*(background.slot) = background.picture(look);
    pictures.HistoryPic = HistoryBackground(look);
    pictures.CreditsPic = Credits::BackgroundOf(look);
    return pictures;
}

bool WholeSkin::ChangeWholeSkin(int16_t n) {
    // For example, with shown_ 1, n 2 goes ahead, while n 1 or n 3 returns false and nothing is
    // touched.
    if ((n != 1 && n != 2) || n == shown_) return false;
    // The first store is painted in the target look n; the exchange then leaves it holding the old
    // look.
    if (!store_) store_ = MakeStore(n);
    ExchangePictures(*store_);
    // The exchange runs before SetNewSizes and before shown_ changes, because ExchangePictures
    // relies on shown_ still naming the old look.
    ++exchanges_;
    SetNewSizes(n);
    shown_ = n;
    settings_.WholeSkin = n;
    return true;
}

void WholeSkin::ExchangePictures(NewSkin& store) {
    PreGame* lobby = windows_.lobby;
    // While hosting starts, DisconnectCMD wears the cancel pictures. It trades
    // its disconnect pictures with the store and takes the new look's cancel
    // pictures afterwards, so neither look ever leaves "Cancel" in kDisconnectSet.
    const bool cancelShown = lobby && lobby->ShowsCancelPictures();
    if (cancelShown) NewSkin::ChangeButtonPics(*lobby->DisconnectCMD(), *lobby->DisconnectButton());

    for (int set = 1; set <= NewSkin::kSets; ++set)
        if (ImageButton* control = ControlOf(set)) store.SwipButtons(store.SkinButton(set), *control);

    if (lobby) {
        if (cancelShown) NewSkin::ChangeButtonPics(*lobby->DisconnectCMD(), *lobby->CancelButton());
        SwapBackground(store, *lobby, store.PrePic);
        // Both gathering pictures show the same picture: one goes to the store.
        store.TempPic = lobby->PageGathering()->pixmap();
        lobby->PageGathering()->setPixmap(store.GatheringPic);
        lobby->ForumGathering()->setPixmap(store.GatheringPic);
        store.GatheringPic = store.TempPic;
        store.TempPic = QPixmap();
    }
    if (MainGame* table = windows_.table) {
        SwapLabel(store, *table->ChatPicture(), store.ChatPic);
        SwapBackground(store, *table, store.MainPic);
        // Seat 0's arrow goes to the store as the single picture for all eight seats; TempPic is
        // only scratch and is emptied again.
        store.TempPic = table->TurnIMG(0)->pixmap();
        for (int seat = 0; seat < 8; ++seat)
            table->TurnIMG(seat)->setPixmap(store.ArrowPic);
        store.ArrowPic = store.TempPic;
        store.TempPic = QPixmap();
    }
    for (const Background& background : backgrounds_) {
        // A background without `shown` or `apply` is skipped, and its store slot stays as it is.
        if (!background.shown || !background.apply) continue;
        QPixmap shown = background.shown();
        store.SwapPicture(shown, store.*(background.slot));
        background.apply(shown);
    }
    if (windows_.credits) store.SwapPicture(windows_.credits->CreditsPic(), store.CreditsPic);
    if (windows_.history) {
        SwapBackground(store, *windows_.history, store.HistoryPic);
        // The history's close button has no store set: the other look's
        // pictures wait here, painted the first time they are needed.
        ImageButton& close = *windows_.history->CloseHistoryCMD();
        // shown_ is still the old look here, so the fallback paints the new look's close button:
        // an old look of 1 paints look 2.
        const art::ButtonPictures incoming = historyClose_.value_or(art::CloseButton(shown_ == 2 ? 1 : 2));
        // The pictures now on the button become the waiting look's, ready for the next change
        // back.
        historyClose_ = art::ButtonPictures{close.PicUp(), close.PicDown(), close.PicDis()};
        close.SetPictures(incoming.up, incoming.down, incoming.dis);
    }
}

void WholeSkin::SetNewSizes(int16_t n) {
    if (n != 1 && n != 2) return;
    if (windows_.lobby) windows_.lobby->SetNewSizes(n);
    if (windows_.table) windows_.table->SetNewSizes(n);
    const Rgb label = LayoutOf(n).seatLabelColor;
    values_.SeatLabelColor = uint32_t(label.r) | (uint32_t(label.g) << 8) | (uint32_t(label.b) << 16);
    if (windows_.credits) windows_.credits->SetNewSizes(n);
    // Followers run last, after the windows and the seat colour already have the new look.
    for (const auto& follower : followers_)
        if (follower) follower(n);
}

bool WholeSkin::ChangeFromMenu(int16_t n) {
    const bool changed = ChangeWholeSkin(n);
    // Only a change back to look 1 drops the store; Store() does not remake it while look 1 shows,
    // and the next change paints a fresh one.
    if (changed && n == 1) store_.reset();
    return changed;
}

} // namespace zolu
