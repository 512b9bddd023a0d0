#pragma once

#include "ui/NewSkin.h"
#include "ui/WindowArt.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace zolu {

class CreditsOpener;
class FramelessWindow;
class History;
class MainGame;
class ImageButton;
class PreGame;
struct GameSettings;
struct TableWideValues;

// The change between the two window looks. The other look's pictures wait in
// the picture store `NewSkin`. A change exchanges every picture between the
// windows and the store - so two changes put every picture back - and then
// lays the windows out for the new look. The windows are made in the look the
// program starts in (StartIn); look 1 unless told otherwise.
class WholeSkin {
  public:
    // Both must outlive this object. The look shown starts as 1.
    WholeSkin(GameSettings& settings, TableWideValues& values);
    ~WholeSkin();
    WholeSkin(const WholeSkin&) = delete;
    WholeSkin& operator=(const WholeSkin&) = delete;

    // The windows that take part; any may be null (not in this build).
    struct Windows {
        PreGame* lobby = nullptr;
        MainGame* table = nullptr;
        History* history = nullptr;
        CreditsOpener* credits = nullptr;
    };
    void SetWindows(Windows windows);
    // The table window (and its history window), built later in the look
    // shown, takes part from now on. A store that exists gets the table's
    // pictures of the look it keeps, as with AddButton.
    void JoinTable(MainGame& table);
    // The windows were made in `look` and show it already: nothing is painted
    // or exchanged now. Look 2 owes its store of look-1 pictures, which is
    // painted the first time anybody needs it.
    void StartIn(int16_t look);
    // The shown look's table-wide values again (the seat labels' colour),
    // after someone else set their own.
    void ApplyValues();

    // A button of another part (the search panel's, for instance) that shows
    // store set `set`, with what it paints for a look. It must show the shown
    // look's pictures when added; a store that exists then takes the other look's.
    void AddButton(int set, ImageButton* control, std::function<art::ButtonPictures(int look)> paint);
    // A window whose background is a store picture it does not paint itself
    // (the options dialog): `picture` paints a look's picture, `shown` answers
    // the one shown, `apply` shows one. The same rule as for AddButton.
    void AddBackground(QPixmap SinglePictures::*slot, std::function<QPixmap(int look)> picture,
                       std::function<QPixmap()> shown, std::function<void(const QPixmap&)> apply);
    // Something else that lays itself out for a look: the options dialog, the
    // table's menus and chat direction buttons. Called by SetNewSizes.
    void AddFollower(std::function<void(int16_t look)> follower);

    // Shows look n (1 or 2). A request for the look already shown, or for any
    // other number, changes nothing and answers false.
    bool ChangeWholeSkin(int16_t n);
    // The layout of look n: sizes, places, colours and visibility.
    void SetNewSizes(int16_t n);
    // The whole-look list of the table's skin menu: going back to look 1 there
    // also lets the store go; it is made afresh by the next change.
    bool ChangeFromMenu(int16_t n);

    // The control that shows store set `set`, or null when this build has none.
    ImageButton* ControlOf(int set) const;
    // Every picture of look n as the store holds it when it keeps that look.
    LookPictures PicturesOf(int look) const;

    int16_t Shown() const { return shown_; }
    // How many times the pictures were exchanged: a start in the right look
    // exchanges none.
    int Exchanges() const { return exchanges_; }
    // The store, made now if look 2 is shown and it is still owed.
    NewSkin* Store() const;

  private:
    struct Extra {
        int set;
        QPointer<ImageButton> control;
        std::function<art::ButtonPictures(int)> paint;
    };
    struct Background {
        QPixmap SinglePictures::*slot;
        std::function<QPixmap(int)> picture;
        std::function<QPixmap()> shown;
        std::function<void(const QPixmap&)> apply;
    };

    std::unique_ptr<NewSkin> MakeStore(int look) const;
    void ExchangePictures(NewSkin& store);

    GameSettings& settings_;
    TableWideValues& values_;
    Windows windows_;
    std::vector<Extra> extras_;
    std::vector<Background> backgrounds_;
    std::vector<std::function<void(int16_t)>> followers_;
    mutable std::unique_ptr<NewSkin> store_;
    std::optional<art::ButtonPictures> historyClose_; // the look not shown
    int16_t shown_ = 1;
    int exchanges_ = 0;
};

} // namespace zolu
