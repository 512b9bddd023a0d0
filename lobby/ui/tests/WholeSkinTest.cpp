// The two window looks: the exchange with the picture store, the layout of
// each look, and the credits window.

#include "lobby/ui/WholeSkin.h"
#include "cards/Cards.h"
#include "cards/ui/History.h"
#include "game/ManualTimers.h"
#include "game/menus/ui/ChatDirection.h"
#include "game/menus/ui/SkinMenu.h"
#include "game/menus/ui/SoundMenu.h"
#include "game/ui/MainGame.h"
#include "game/ui/TableLayout.h"
#include "lobby/ui/Credits.h"
#include "lobby/ui/StartUp.h"
#include "lobby/ui/ZoluProgram.h"
#include "lobby/ui/tests/LobbyFixture.h"
#include "options/OptionsController.h"
#include "options/tests/QuietGame.h"
#include "options/ui/Options.h"
#include "ui/SkinSet.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zolu {
namespace {

using testing_lobby::LobbyCopy;

using testing_support::QuietGame;

// Everything a look change may touch, by control: pictures (by cache key),
// places and visibility.
struct Shot {
    // Keyed by window name, "/" and object name, so equal object names in the lobby and the table
    // stay apart. The tuple holds the cache keys of the up, down and disabled pictures. Equal keys
    // mean the same pixmap data came back; a freshly painted picture gets a new key.
    std::map<QString, std::tuple<qint64, qint64, qint64>> buttons;
    std::map<QString, qint64> labels;
    // The rectangle and hidden flag of every named child. isHidden is used rather than isVisible,
    // so the result does not depend on whether the window itself is on screen.
    std::map<QString, std::pair<QRect, bool>> places;
    // Pictures read straight off the windows and dialogs rather than off their children.
    qint64 lobbyBack = 0, tableBack = 0, historyBack = 0, creditsPic = 0, optionsPic = 0;
    int optionsLook = 0;
    QSize tableSize;

    // The defaulted comparison covers every field, so one equality shows that every picture,
    // place, look and size came back.
    bool operator==(const Shot&) const = default;
};

// Walks every descendant of the window, since findChildren searches recursively by default, and
// adds it to the shot. Unnamed widgets are skipped because their keys would collide.
void Take(QWidget& window, Shot& shot) {
    const QString prefix = window.objectName() + QLatin1Char('/');
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QString name = prefix + w->objectName();
        if (w->objectName().isEmpty()) continue;
        shot.places[name] = {w->geometry(), w->isHidden()};
        // The two casts are tried separately, so a widget is filed under buttons or labels by its
        // type, and under places in either case.
        if (auto* b = qobject_cast<ImageButton*>(w))
            shot.buttons[name] = {b->PicUp().cacheKey(), b->PicDown().cacheKey(), b->PicDis().cacheKey()};
        if (auto* l = qobject_cast<QLabel*>(w)) shot.labels[name] = l->pixmap().cacheKey();
    }
}

// Members are built in declaration order. dir comes before cards, which reads its path; copy comes
// before table, which takes its session's table; values and options come before looks. Destruction
// runs in reverse, so looks goes before the windows it points at.
class Looks : public testing::Test {
  protected:
    Looks()
        : cards(dir.path() + QLatin1Char('/')), table(copy.session->GetTable(), cards),
          looks(copy.settings, values) {
        // The history window belongs to the table, so it is only reachable once table is built.
        looks.SetWindows({.lobby = copy.lobby.get(),
                          .table = &table,
                          .history = &table.HistoryWindow(),
                          .credits = &credits});
        // The options dialog joins as the program joins it.
        looks.AddBackground(
            &SinglePictures::OptionsPic, [this](int look) { return options.PaintPicture(look); },
            [this] { return options.Picture(); }, [this](const QPixmap& p) { options.SetPicture(p); });
        // Each change passes the new look to the options dialog so it can resize for it.
        looks.AddFollower([this](int16_t look) { options.SetNewSizes(look); });
    }

    // Only the lobby and table are walked child by child. The history, credits and options
    // pictures are added from their single getters.
    Shot Now() {
        Shot shot;
        Take(*copy.lobby, shot);
        Take(table, shot);
        shot.lobbyBack = copy.lobby->Background().cacheKey();
        shot.tableBack = table.Background().cacheKey();
        shot.historyBack = table.HistoryWindow().Background().cacheKey();
        shot.creditsPic = credits.CreditsPic().cacheKey();
        shot.optionsPic = options.Picture().cacheKey();
        shot.optionsLook = options.Look();
        shot.tableSize = table.size();
        return shot;
    }

    // The controls of every store set that this build has.
    std::vector<std::pair<int, ImageButton*>> SetControls() const {
        std::vector<std::pair<int, ImageButton*>> controls;
        for (int set = 1; set <= NewSkin::kSets; ++set) {
            ImageButton* c = copy.lobby->SkinControl(set);
            if (!c) c = table.SkinControl(set);
            if (c) controls.emplace_back(set, c);
        }
        return controls;
    }

    QTemporaryDir dir;
    LobbyCopy copy;
    Cards cards;
    MainGame table;
    CreditsOpener credits;
    QuietGame game;
    OptionsController controller{copy.settings, copy.config, game};
    Options options{controller};
    TableWideValues values;
    WholeSkin looks;
};

// Look 1 is shown at the start. The exchange moves the shown look's pixmaps into the store and
// puts the stored ones on the controls. Two changes must therefore restore the exact look-1
// pixmaps, not repaint them.
TEST_F(Looks, TwoChangesPutEveryPictureAndEveryPlaceBack) {
    const Shot before = Now();
    const auto controls = SetControls();
    // A low count would let the loops below pass while checking almost nothing.
    ASSERT_GE(controls.size(), 30u);

    ASSERT_TRUE(looks.ChangeWholeSkin(2));
    EXPECT_EQ(copy.settings.WholeSkin, 2);
    const Shot look2 = Now();
    // Every set the windows show came from the store, and the store now holds look 1's.
    for (const auto& [set, control] : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The key is built the same way Take builds it. at() therefore needs the control to have a
        // name that Take recorded.
        EXPECT_NE(control->PicUp().cacheKey(), std::get<0>(before.buttons.at(control->window()->objectName() +
                                                                             "/" + control->objectName())));
        // The store's up picture has the very cache key the control showed before. The look-1
        // pixmap was moved, not copied into a new painting.
        EXPECT_EQ(
            looks.Store()->SkinButton(set).PicUp().cacheKey(),
            std::get<0>(before.buttons.at(control->window()->objectName() + "/" + control->objectName())));
    }
    EXPECT_NE(look2.lobbyBack, before.lobbyBack);
    EXPECT_NE(look2.tableBack, before.tableBack);
    EXPECT_NE(look2.historyBack, before.historyBack);
    EXPECT_NE(look2.creditsPic, before.creditsPic);
    EXPECT_NE(look2.optionsPic, before.optionsPic);
    EXPECT_EQ(look2.optionsLook, 2);
    // The table window takes the window size of look 2's layout.
    EXPECT_EQ(look2.tableSize, LayoutOf(2).window);
    // At least one control moved or changed visibility between the looks.
    EXPECT_NE(look2.places, before.places);

    ASSERT_TRUE(looks.ChangeWholeSkin(1));
    EXPECT_EQ(copy.settings.WholeSkin, 1);
    // Full equality of cache keys shows that every look-1 picture returned from the store, with
    // every place and the table size.
    EXPECT_TRUE(Now() == before);
    // And the store holds look 2 again, picture for picture.
    for (const auto& [set, control] : controls)
        EXPECT_EQ(
            looks.Store()->SkinButton(set).PicUp().cacheKey(),
            std::get<0>(look2.buttons.at(control->window()->objectName() + "/" + control->objectName())))
            << set;
}

TEST_F(Looks, EachLookHasItsLabelsFieldColoursAndSeatColour) {
    struct Case {
        int look;
        bool labels;
        QColor field;
        QColor version;
        Rgb seat;
    };
    // Look 2 runs first, so look 1 is then reached by a change back from look 2 rather than by the
    // starting state.
    const Case cases[] = {{2, false, QColor(76, 133, 78), QColor(0, 0, 0), {73, 104, 63}},
                          {1, true, QColor(20, 7, 102), QColor(255, 255, 255), {85, 106, 110}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        ASSERT_TRUE(looks.ChangeWholeSkin(static_cast<int16_t>(c.look)));
        // Field labels 2 to 5 are shown only in look 1.
        for (int label : {2, 3, 4, 5})
            EXPECT_EQ(copy.lobby->FieldLabel(label)->isHidden(), !c.labels) << label;
        for (QLineEdit* field : {static_cast<QLineEdit*>(copy.lobby->UserNameTXT()),
                                 static_cast<QLineEdit*>(copy.lobby->IPText())}) {
            // Polishing applies any style sheet to the palette before the colour is read.
            field->ensurePolished();
            EXPECT_EQ(field->palette().color(QPalette::Base), c.field);
        }
        copy.lobby->VersionLBL()->ensurePolished();
        EXPECT_EQ(copy.lobby->VersionLBL()->palette().color(QPalette::WindowText), c.version);
        EXPECT_EQ(copy.session->GetTable().SeatLabelColor(), c.seat);
        // The packed colour holds red in the low byte, green in the next and blue in bits 16 to
        // 23. For look 2, {73, 104, 63} gives 73 + 104*256 + 63*65536 = 4155465.
        EXPECT_EQ(values.SeatLabelColor,
                  uint32_t(c.seat.r) | uint32_t(c.seat.g) << 8 | uint32_t(c.seat.b) << 16);
        // The gathering pictures take the place of the page and forum buttons.
        EXPECT_EQ(copy.lobby->PageGathering()->size(), copy.lobby->ZOLUPAGECMD()->size());
        EXPECT_EQ(copy.lobby->ForumGathering()->size(), copy.lobby->ZOLUFORUMCMD()->size());
        // The gathering picture must also be painted at the size of the button it replaces, not
        // just placed there.
        EXPECT_EQ(copy.lobby->PageGathering()->pixmap().size(), copy.lobby->ZOLUPAGECMD()->size());
        // Every button's pictures fit the place of its look.
        for (const auto& [set, control] : SetControls())
            if (!control->PicUp().isNull() && set != 9 && set != 10 && set != 36 && set != 37)
                EXPECT_EQ(control->PicUp().size(), control->size()) << control->objectName().toStdString();
    }
}

// Hosting turns the disconnect button into a cancel button. The look changes must keep cancel
// showing, while the store keeps set 3's disconnect pictures of look 1.
TEST_F(Looks, ChangeWhileHostingKeepsTheCancelPictures) {
    copy.session->Con().ChangePort(0);
    copy.SetName("Dana");
    // Both keys are taken in look 1, before hosting starts.
    const qint64 disconnect1 = copy.lobby->DisconnectButton()->PicUp().cacheKey();
    const qint64 cancel1 = copy.lobby->CancelButton()->PicUp().cacheKey();
    copy.lobby->HostCMDClick();
    ASSERT_TRUE(copy.session->Con().AmIHosting());
    ASSERT_TRUE(copy.DisconnectShowsCancel());

    ASSERT_TRUE(looks.ChangeWholeSkin(2));
    EXPECT_TRUE(copy.DisconnectShowsCancel()) << "the cancel pictures of look 2";
    // The cancel pictures shown now are look 2's, not the look-1 ones.
    EXPECT_NE(copy.lobby->DisconnectCMD()->PicUp().cacheKey(), cancel1);
    EXPECT_EQ(looks.Store()->SkinButton(kDisconnectSet).PicUp().cacheKey(), disconnect1)
        << "the store never keeps Cancel in set 3";

    ASSERT_TRUE(looks.ChangeWholeSkin(1));
    // Going back restores exactly the look-1 cancel pixmap.
    EXPECT_EQ(copy.lobby->DisconnectCMD()->PicUp().cacheKey(), cancel1);

    ASSERT_TRUE(looks.ChangeWholeSkin(2));
    // ReturnHere runs while look 2 is shown, so the disconnect pictures it puts back are look 2's.
    // The next change to look 1 must then bring disconnect1 back from the store.
    copy.lobby->ReturnHere();
    EXPECT_TRUE(copy.DisconnectShowsDisconnect());
    ASSERT_TRUE(looks.ChangeWholeSkin(1));
    EXPECT_EQ(copy.lobby->DisconnectCMD()->PicUp().cacheKey(), disconnect1);
}

// Look 1 is already shown, and 0, 3 and -1 are no look. Each request returns false before any
// store is made.
TEST_F(Looks, RequestForTheLookShownOrNoLookChangesNothing) {
    const Shot before = Now();
    for (int16_t n : {int16_t(1), int16_t(0), int16_t(3), int16_t(-1)}) {
        EXPECT_FALSE(looks.ChangeWholeSkin(n)) << n;
        EXPECT_EQ(looks.Store(), nullptr) << "no store is made for nothing";
    }
    // The rejected requests left every picture and place as it was.
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(copy.settings.WholeSkin, 1);

    ASSERT_TRUE(looks.ChangeWholeSkin(2));
    const Shot look2 = Now();
    // Since a change swaps the store with the controls, a repeated request for the shown look is
    // refused rather than carried out.
    EXPECT_FALSE(looks.ChangeWholeSkin(2)) << "a second look 2 would swap look 1 back in";
    EXPECT_TRUE(Now() == look2);
    EXPECT_EQ(copy.settings.WholeSkin, 2);
}

// Unlike ChangeWholeSkin, a menu change back to look 1 drops the store. The following change to
// look 2 has to paint a new one.
TEST_F(Looks, BackToLookOneFromTheMenuLetsTheStoreGoAndTheNextChangeMakesItAgain) {
    const Shot before = Now();
    ASSERT_TRUE(looks.ChangeFromMenu(2));
    const Shot look2 = Now();
    ASSERT_NE(looks.Store(), nullptr);
    ASSERT_TRUE(looks.ChangeFromMenu(1));
    EXPECT_EQ(looks.Store(), nullptr);
    EXPECT_TRUE(Now() == before);
    ASSERT_TRUE(looks.ChangeFromMenu(2));
    // A fresh store painted look 2 again: new pictures, the same places.
    const Shot again = Now();
    // The newly painted look 2 lays out exactly as the first one.
    EXPECT_EQ(again.places, look2.places);
    EXPECT_NE(again.lobbyBack, before.lobbyBack);
    // After the store was rebuilt, the lobby background still has the lobby's fixed size.
    EXPECT_EQ(copy.lobby->Background().size(), PreGame::kSize);
}

// A button joining before the first change is painted in look 2 by its painter at the change. A
// button joining later, while look 2 is shown, has its look-1 pictures painted straight into the
// store.
TEST_F(Looks, ButtonsOfOtherPartsJoinBeforeOrAfterTheStoreIsMade) {
    // Stand-ins for the search panel's buttons, each showing the look shown when it joins.
    const auto paint = [](int look) {
        // The painter takes a look number and returns that look's up, down and disabled pictures.
        return art::TextButton(look, QStringLiteral("Search"), QSize(120, 30));
    };
    // The early button is given look-1 pictures by hand, as if built in the shown look.
    ImageButton early(copy.lobby.get());
    const art::ButtonPictures early1 = paint(1);
    early.SetPictures(early1.up, early1.down, early1.dis);
    looks.AddButton(kSearchGamesSet, &early, paint);

    ASSERT_TRUE(looks.ChangeWholeSkin(2));
    EXPECT_EQ(early.PicUp().size(), QSize(120, 30));
    EXPECT_NE(early.PicUp().cacheKey(), early1.up.cacheKey());
    // The store kept the very pixmap the button showed in look 1.
    EXPECT_EQ(looks.Store()->SkinButton(kSearchGamesSet).PicUp().cacheKey(), early1.up.cacheKey());

    ImageButton late(copy.lobby.get());
    const art::ButtonPictures late2 = paint(2);
    late.SetPictures(late2.up, late2.down, late2.dis);
    looks.AddButton(kSearchGameButtonSet, &late, paint);
    // The late button was given look 2 by hand. The store must already hold a painting for it, so
    // the next change has something to swap in.
    ASSERT_FALSE(looks.Store()->SkinButton(kSearchGameButtonSet).PicUp().isNull())
        << "the store takes look 1 of the late button";

    ASSERT_TRUE(looks.ChangeWholeSkin(1));
    EXPECT_EQ(early.PicUp().cacheKey(), early1.up.cacheKey());
    EXPECT_FALSE(late.PicUp().isNull());
    // The swap back moved late2's own pixmap into the store.
    EXPECT_EQ(looks.Store()->SkinButton(kSearchGameButtonSet).PicUp().cacheKey(), late2.up.cacheKey());
}

// ---- the credits window -------------------------------------------------------------------------

struct CreditsCase {
    // Used for the test name and by PrintTo.
    const char* name;
    int look;
    bool vuzar; // "/vuzar" after the ordinary credits
    // Expected window size. It is wider than the look's picture when the extra frame is shown.
    QSize size;
    bool imageButton1Shown;
    bool imageButton2Shown;
};

// Lets gtest print the case by name in failure messages.
void PrintTo(const CreditsCase& c, std::ostream* os) {
    *os << c.name;
}

class CreditsWindow : public testing::TestWithParam<CreditsCase> {};

// The window is first opened in the ordinary state, so the vuzar cases test switching an open
// window over.
TEST_P(CreditsWindow, HasTheLooksSizeAndButtons) {
    const CreditsCase& c = GetParam();
    CreditsOpener opener(c.look);
    opener.UnShowVuzar();
    if (c.vuzar) opener.ShowVuzar();
    Credits* window = opener.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The title is the same in both looks.
    EXPECT_EQ(window->windowTitle(), "ZOLU - Credits");
    EXPECT_EQ(window->size(), c.size);
    // The background keeps the look's size even when the window is wider.
    EXPECT_EQ(window->Background().size(), Credits::SizeOf(c.look));
    EXPECT_EQ(window->ImageButton1()->isVisibleTo(window), c.imageButton1Shown);
    EXPECT_EQ(window->ImageButton2()->isVisibleTo(window), c.imageButton2Shown);
    EXPECT_EQ(window->Frame1()->isVisibleTo(window), c.vuzar);
    // ImageButton1 is centred, shown or not.
    EXPECT_EQ(window->ImageButton1()->x(), c.size.width() / 2 - window->ImageButton1()->width() / 2);
    EXPECT_TRUE(window->rect().contains(window->ImageButton1()->geometry()));
    // The place of ImageButton2 is fixed; it is checked only where the look shows it.
    if (c.imageButton2Shown) EXPECT_EQ(window->ImageButton2()->pos(), QPoint(464, 400));
    if (c.vuzar) {
        EXPECT_TRUE(window->rect().contains(window->Frame1()->geometry()));
        // The frame sits in the extra width, to the right of the look's credits picture. In look 1
        // that is between x = 460 and the window's width of 662.
        EXPECT_GE(window->Frame1()->x(), Credits::SizeOf(c.look).width()) << "beside the credits picture";
    }

    // The ordinary credits again: the hidden picture goes, the look's width comes back.
    opener.UnShowVuzar();
    // Switching back narrows an open window to the look's own size.
    EXPECT_EQ(window->size(), Credits::SizeOf(c.look));
    EXPECT_FALSE(window->Frame1()->isVisibleTo(window));
}

// Ordinary windows take the look's size: 460 by 520 in look 1 and 567 by 454 in look 2. With vuzar
// the width is 662 and the look's height stays. Each look shows only one of the two image buttons.
INSTANTIATE_TEST_SUITE_P(
    Looks, CreditsWindow,
    testing::Values(CreditsCase{"LookOne", 1, false, {460, 520}, true, false},
                    CreditsCase{"LookTwo", 2, false, {567, 454}, false, true},
                    CreditsCase{"LookOneVuzar", 1, true, {662, 520}, true, false},
                    CreditsCase{"LookTwoVuzarKeepsImageButton2", 2, true, {662, 454}, false, true}),
    [](const testing::TestParamInfo<CreditsCase>& info) { return std::string(info.param.name); });

// ImageButton2 only hides the window; ShowVuzar shows the same object again. ImageButton1 deletes
// the window, and the next request builds a new one.
TEST(CreditsButtons, ImageButton1DestroysImageButton2OnlyHides) {
    CreditsOpener opener(2);
    opener.UnShowVuzar();
    QPointer<Credits> first = opener.Window();
    // The click is raised by emitting the button's signal directly.
    emit first->ImageButton2()->Click();
    EXPECT_FALSE(first->isVisible());
    opener.ShowVuzar();
    EXPECT_EQ(opener.Window(), first.data()) << "hidden, not gone";
    EXPECT_TRUE(first->isVisible());
    emit first->ImageButton1()->Click();
    // The deletion is deferred, so posted DeferredDelete events must be delivered before the
    // QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(opener.Window(), nullptr);
    opener.UnShowVuzar();
    ASSERT_NE(opener.Window(), nullptr) << "made again on demand";
    // The rebuilt window takes the opener's look, 2, not a default.
    EXPECT_EQ(opener.Window()->size(), Credits::SizeOf(2));
}

// The table opens credits only through its hook. A look change must resize an open window, and a
// window built after the change must start in the new look.
TEST_F(Looks, CreditsFollowTheLookWhetherOpenOrMadeLater) {
    table.OpenCredits(false); // no credits hook: nothing happens
    EXPECT_EQ(credits.Window(), nullptr);
    MainGame::Hooks hooks;
    hooks.credits = [this](bool hidden) { credits.Open(hidden); };
    table.SetHooks(std::move(hooks));
    // Clicking the table's credits button calls the hook with false, so the ordinary credits open.
    emit table.findChild<ImageButton*>(QStringLiteral("CreditsCMD"))->Click();
    ASSERT_NE(credits.Window(), nullptr);
    EXPECT_EQ(credits.Window()->size(), Credits::SizeOf(1));
    EXPECT_FALSE(credits.Window()->Frame1()->isVisibleTo(credits.Window()));

    ASSERT_TRUE(looks.ChangeWholeSkin(2));
    EXPECT_EQ(credits.Window()->size(), Credits::SizeOf(2))
        << "an open window takes the new height and width";
    // The open window now shows the opener's current credits picture.
    EXPECT_EQ(credits.Window()->Background().cacheKey(), credits.CreditsPic().cacheKey());
    // Unload drops the window, so the next OpenCredits has to build one.
    credits.Unload();
    table.OpenCredits(true); // "/vuzar"
    ASSERT_NE(credits.Window(), nullptr);
    EXPECT_EQ(credits.Window()->Background().size(), Credits::SizeOf(2))
        << "a window made later shows look 2";
    // The hidden form takes the vuzar width and keeps look 2's height.
    EXPECT_EQ(credits.Window()->size(), QSize(Credits::kVuzarWidth, Credits::SizeOf(2).height()));
    EXPECT_TRUE(credits.Window()->Frame1()->isVisibleTo(credits.Window()));
}

// ---- in the program ------------------------------------------------------------------------------

// The whole program, started without a configuration up to its shown lobby.
struct StartedProgram {
    // Paths point into a temporary directory, and timers are driven by hand. Scheduled work is
    // queued instead of run, and its delay is ignored. The loop then runs queued actions in order
    // until the lobby is shown or nothing is left.
    explicit StartedProgram(const char* configs = nullptr) {
        if (configs) {
            QFile file(dir.filePath(QStringLiteral("Configs.ini")));
            // A file is written only when text is given; otherwise the program starts with no
            // Configs.ini.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(configs);
        }
        ProgramSetup setup;
        setup.appPath = dir.path() + QLatin1Char('/');
        setup.configPath = dir.filePath(QStringLiteral("Configs.ini"));
        setup.skinsBase = setup.appPath;
        setup.transport.localAddress = QHostAddress(QString::fromLatin1(testing_lobby::kLoopback));
        setup.timers = std::make_unique<ManualTimers>();
        setup.schedule = [this](int, std::function<void()> action) { pending.push_back(std::move(action)); };
        setup.quit = [] {};
        program = std::make_unique<ZoluProgram>(std::move(setup));
        program->Begin();
        // The loop can also stop with the queue empty before the lobby is shown, so tests assert
        // the stage themselves.
        while (program->Stage() != StartUp::Stage::LobbyShown && !pending.empty()) {
            // The action is taken out of the queue before it runs, so it may schedule further
            // actions without disturbing the one running.
            auto action = std::move(pending.front());
            pending.erase(pending.begin());
            action();
        }
    }

    QTemporaryDir dir;
    std::vector<std::function<void()>> pending;
    std::unique_ptr<ZoluProgram> program;
};

// The windows are made in the look the start ends in, whatever Configs.ini
// says, and are never painted over with the other look on the way.
struct StartLookCase {
    // Used for the test name and by PrintTo.
    const char* name;
    const char* configs; // nullptr: no file
    // The look the start is expected to end in.
    int16_t look;
};

void PrintTo(const StartLookCase& c, std::ostream* os) {
    *os << c.name;
}

class StartLook : public testing::TestWithParam<StartLookCase> {};

// Pictures are compared as images, because freshly painted pictures never share cache keys with
// the ones shown.
TEST_P(StartLook, WindowsAreMadeInTheLookTheStartEndsIn) {
    const StartLookCase& c = GetParam();
    StartedProgram started(c.configs);
    ZoluProgram& program = *started.program;
    ASSERT_EQ(program.Stage(), StartUp::Stage::LobbyShown);
    WholeSkin& looks = *program.Looks();
    EXPECT_EQ(looks.Shown(), c.look);
    EXPECT_EQ(program.Settings().WholeSkin, c.look);
    // No exchange took place during the start: the windows were built in their final look
    // directly.
    EXPECT_EQ(looks.Exchanges(), 0) << "built in one look and changed to the other";
    EXPECT_EQ(program.Lobby()->Look(), c.look);
    EXPECT_EQ(program.TableWindow()->Look(), c.look);
    EXPECT_EQ(program.Session().GetTable().SeatLabelColor(),
              (c.look == 2 ? Rgb{73, 104, 63} : Rgb{85, 106, 110}));

    // PicturesOf paints a fresh full set for a look to compare against.
    const LookPictures fresh = looks.PicturesOf(c.look);
    EXPECT_EQ(program.Lobby()->Background().toImage(), fresh.PrePic.toImage());
    EXPECT_EQ(program.TableWindow()->Background().toImage(), fresh.MainPic.toImage());
    EXPECT_EQ(program.TableWindow()->HistoryWindow().Background().toImage(), fresh.HistoryPic.toImage());
    // Sets with no control are skipped.
    for (int set = 1; set <= NewSkin::kSets; ++set) {
        if (ImageButton* control = looks.ControlOf(set)) {
            EXPECT_EQ(control->PicUp().toImage(), fresh.sets.at(set).up.toImage())
                << control->objectName().toStdString();
        }
    }

    // The other look is still one change away, and back.
    const int16_t other = c.look == 2 ? 1 : 2;
    // After a start in either look, one change reaches the other look and a second comes back.
    ASSERT_TRUE(looks.ChangeWholeSkin(other));
    EXPECT_EQ(program.Lobby()->Background().toImage(), looks.PicturesOf(other).PrePic.toImage());
    ASSERT_TRUE(looks.ChangeWholeSkin(c.look));
    EXPECT_EQ(program.Lobby()->Background().toImage(), fresh.PrePic.toImage());
}

// With no file, or with no look record, the start ends in look 2. A leading zero still reads as
// look 2.
INSTANTIATE_TEST_SUITE_P(
    Configs, StartLook,
    testing::Values(StartLookCase{"NoFile", nullptr, 2}, StartLookCase{"LookOne", "\"ZOLUSKIN=1\"\r\n", 1},
                    StartLookCase{"LookTwo", "\"ZOLUSKIN=2\"\r\n", 2},
                    StartLookCase{"LookTwoWithALeadingZero", "\"ZOLUSKIN=02\"\r\n", 2},
                    StartLookCase{"NoLookRecord", "\"USER=Dana\"\r\n", 2},
                    // A record that breaks the reading puts look 1 back after look 2 was read.
                    StartLookCase{"LookTwoThenABrokenRecord", "\"ZOLUSKIN=2\"\r\n\"SKIN=40000\"\r\n", 1}),
    [](const testing::TestParamInfo<StartLookCase>& info) { return std::string(info.param.name); });

// Unlike the fixture, a start without a configuration shows look 2 and already holds look 1 in its
// store.
TEST(ProgramLooks, WithoutConfigurationTheProgramOpensInLookTwoWithLookOneInTheStore) {
    StartedProgram started;
    ZoluProgram& program = *started.program;
    ASSERT_EQ(program.Stage(), StartUp::Stage::LobbyShown);
    PreGame& lobby = *program.Lobby();
    WholeSkin& looks = *program.Looks();
    EXPECT_EQ(looks.Shown(), 2);
    EXPECT_EQ(program.Settings().WholeSkin, 2);
    ASSERT_NE(looks.Store(), nullptr);
    for (int label : {2, 3, 4, 5})
        EXPECT_TRUE(lobby.FieldLabel(label)->isHidden()) << label;
    // The store holds look 1: HostCMD's look-1 pictures have the look-1 place's size.
    EXPECT_EQ(looks.Store()->SkinButton(kHostSet).PicUp().size(), QSize(112, 30));
    EXPECT_EQ(lobby.HostCMD()->PicUp().size(), lobby.HostCMD()->size());
    EXPECT_NE(lobby.HostCMD()->size(), QSize(112, 30));
    // Kept so the change back can be checked to hand over this very pixmap.
    const qint64 look1Back = looks.Store()->PrePic.cacheKey();

    // The table's credits button opens the credits of look 2.
    program.TableWindow()->OpenCredits(false);
    ASSERT_NE(program.CreditsWindow()->Window(), nullptr);
    EXPECT_EQ(program.CreditsWindow()->Window()->size(), Credits::SizeOf(2));
    EXPECT_TRUE(
        program.CreditsWindow()->Window()->ImageButton2()->isVisibleTo(program.CreditsWindow()->Window()));

    // Back to look 1 from the table's menu: the store goes, look 1's pictures return.
    ASSERT_TRUE(looks.ChangeFromMenu(1));
    EXPECT_EQ(looks.Store(), nullptr);
    // The same cache key shows the lobby got the stored picture, not a new painting.
    EXPECT_EQ(lobby.Background().cacheKey(), look1Back);
    EXPECT_FALSE(lobby.FieldLabel(5)->isHidden());
    // The open credits window follows the change back to look 1.
    EXPECT_EQ(program.CreditsWindow()->Window()->size(), Credits::SizeOf(1));
    EXPECT_EQ(program.Session().GetTable().SeatLabelColor(), (Rgb{85, 106, 110}));
}

// Converts the up picture to an image, so buttons are compared by content rather than by pixmap
// identity.
QImage Up(const ImageButton& button) {
    return button.PicUp().toImage();
}

// The table window's buttons and menus after every way the program changes
// the look: each store set shows the look shown (the store keeps the other),
// every menu frame has followed, and no button keeps the other look's pictures.
TEST(ProgramLooks, EveryButtonAndMenuOfTheTableFollowsEveryLookChange) {
    StartedProgram started;
    ZoluProgram& program = *started.program;
    ASSERT_EQ(program.Stage(), StartUp::Stage::LobbyShown);
    WholeSkin& looks = *program.Looks();
    MainGame& table = *program.TableWindow();
    auto* skinMenu = table.findChild<SkinMenu*>();
    auto* soundMenu = table.findChild<SoundMenu*>();
    auto* direction = table.findChild<ChatDirection*>();
    ASSERT_TRUE(skinMenu && soundMenu && direction);

    // The menu buttons of the store are the ones the table's menu button opens.
    auto* menu = table.findChild<QWidget*>(QStringLiteral("MenuFRM"));
    ASSERT_NE(menu, nullptr);
    // In the started program every set has a control, so ControlOf can be checked against each
    // window's own widgets.
    ASSERT_EQ(looks.ControlOf(kMenuSet), table.findChild<ImageButton*>(QStringLiteral("MenuCMD")));
    // Opening the menu shows the frame that holds the sets from kTableOptionsSet to kCloseMenuSet.
    looks.ControlOf(kMenuSet)->Click();
    EXPECT_FALSE(menu->isHidden());
    for (int set = kTableOptionsSet; set <= kCloseMenuSet; ++set)
        EXPECT_TRUE(menu->isAncestorOf(looks.ControlOf(set))) << set;
    looks.ControlOf(kCloseMenuSet)->Click();
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(looks.ControlOf(kCloseMusicSet), soundMenu->CloseMusicCMD());
    EXPECT_EQ(looks.ControlOf(kCloseSkinsSet), skinMenu->CloseSkinsCMD());
    Options& options = *program.Online().OptionsWindow();
    EXPECT_EQ(looks.ControlOf(kOptionsCancelSet), options.CancelCMD());
    EXPECT_EQ(looks.ControlOf(kOptionsOKSet), options.OKCMD());
    for (int set = 1; set <= NewSkin::kSets; ++set)
        EXPECT_NE(looks.ControlOf(set), nullptr) << set;

    // Both looks are painted once up front, as the reference for every step.
    const std::map<int, LookPictures> fresh = {{1, looks.PicturesOf(1)}, {2, looks.PicturesOf(2)}};
    // For each look, the up image of every table button that has one, by object name.
    std::map<int, std::map<QString, QImage>> seen; // by look: every button of the table
    const auto check = [&](int look) {
        EXPECT_EQ(looks.Shown(), look);
        EXPECT_EQ(program.Settings().WholeSkin, look);
        // The other look: 1 gives 2 and 2 gives 1.
        const int other = 3 - look;
        for (int set = 1; set <= NewSkin::kSets; ++set) {
            ImageButton* control = looks.ControlOf(set);
            if (!control) continue;
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_EQ(Up(*control), fresh.at(look).sets.at(set).up.toImage()) << set;
            // The picture size must match the control, so a control left at the other look's place
            // is caught.
            EXPECT_EQ(control->PicUp().size(), control->size()) << set << " is laid out for the other look";
            // The store can be absent after a menu change back to look 1.
            if (looks.Store())
                EXPECT_EQ(Up(looks.Store()->SkinButton(set)), fresh.at(other).sets.at(set).up.toImage())
                    << set;
        }
        for (MenuPanel* panel : table.findChildren<MenuPanel*>())
            EXPECT_EQ(panel->Look(), look) << panel->objectName().toStdString();
        EXPECT_EQ(skinMenu->WholeSkinList()->currentRow(), look - 1);
        // ChangeENG is hidden in look 1 and LeftToRight is hidden in look 2.
        EXPECT_EQ(direction->ChangeENG()->isHidden(), look == 1);
        EXPECT_EQ(direction->LeftToRight()->isHidden(), look == 2);

        std::map<QString, QImage> now;
        for (ImageButton* button : table.findChildren<ImageButton*>())
            if (!button->PicUp().isNull()) now[button->objectName()] = Up(*button);
        // Any button seen in both looks must now differ from its image in the other look.
        if (seen.count(other))
            for (const auto& [name, image] : now)
                if (seen[other].count(name))
                    EXPECT_NE(image, seen[other][name]) << name.toStdString() << " kept look " << other;
        // A second visit to a look must give exactly the images of the first visit.
        if (seen.count(look)) EXPECT_EQ(now, seen[look]);
        seen[look] = now;
    };

    struct Step {
        const char* how;
        int16_t look;
        std::function<void(int16_t)> change;
    };
    // Selecting row look - 1 in the skin menu's list is what triggers the change.
    const auto fromSkinMenu = [&](int16_t look) { skinMenu->WholeSkinList()->setCurrentRow(look - 1); };
    // What start-up and Configs.ini ask for.
    const auto plainChange = [&](int16_t look) { looks.ChangeWholeSkin(look); };
    // From look 2 this covers dropping the store, painting a new one, a plain change that keeps
    // the store, and a menu change with the store kept.
    const Step steps[] = {
        {"the skin menu back to look 1 (the store goes)", 1, fromSkinMenu},
        {"the skin menu to look 2 (a fresh store)", 2, fromSkinMenu},
        {"the plain change to look 1", 1, plainChange},
        {"the skin menu to look 2 (the store kept)", 2, fromSkinMenu},
    };
    // The state after the start, look 2 with look 1 in the store, is checked before any step.
    check(2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        step.change(step.look);
        check(step.look);
    }
}

// The table window is built when the table first opens, in the look shown
// then - whatever changes the look went through in the lobby before - and
// from there follows every change like the windows built at the start.
struct LateTableCase {
    const char* name;
    const char* configs;               // nullptr: no file (look 2, its store owed)
    std::vector<int16_t> lobbyChanges; // look changes before the table opens
};

void PrintTo(const LateTableCase& c, std::ostream* os) {
    *os << c.name;
}

class LateTable : public testing::TestWithParam<LateTableCase> {};

// Look changes made in the lobby run before any table window exists. Hosting then builds it, and
// it must show the current look and follow two more changes.
TEST_P(LateTable, OpensInTheLookShownAndFollowsTheNextChanges) {
    const LateTableCase& c = GetParam();
    StartedProgram started(c.configs);
    ZoluProgram& program = *started.program;
    ASSERT_EQ(program.Stage(), StartUp::Stage::LobbyShown);
    WholeSkin& looks = *program.Looks();
    for (int16_t look : c.lobbyChanges)
        ASSERT_TRUE(looks.ChangeWholeSkin(look));
    ASSERT_EQ(program.BuiltTableWindow(), nullptr) << "the lobby's look changes need no table window";

    // Hosting from the lobby is what builds and shows the table window.
    program.Session().Con().ChangePort(0);
    program.Lobby()->UserNameTXT()->setText(QStringLiteral("Dana"));
    program.Lobby()->HostCMDClick();
    MainGame* built = program.BuiltTableWindow();
    ASSERT_NE(built, nullptr);
    MainGame& table = *built;
    ASSERT_TRUE(table.isVisible());

    const std::map<int, LookPictures> fresh = {{1, looks.PicturesOf(1)}, {2, looks.PicturesOf(2)}};
    // Checks the table's single pictures and its history close button against fresh paintings of
    // the look. It also checks every store set whose control lies inside the table, and every menu
    // panel.
    const auto check = [&](int look) {
        SCOPED_TRACE(look);
        EXPECT_EQ(table.Look(), look);
        const LookPictures& p = fresh.at(look);
        EXPECT_EQ(table.Background().toImage(), p.MainPic.toImage());
        EXPECT_EQ(table.ChatPicture()->pixmap().toImage(), p.ChatPic.toImage());
        EXPECT_EQ(table.TurnIMG(3)->pixmap().toImage(), p.ArrowPic.toImage());
        EXPECT_EQ(table.HistoryWindow().Background().toImage(), p.HistoryPic.toImage());
        EXPECT_EQ(Up(*table.HistoryWindow().CloseHistoryCMD()), art::CloseButton(look).up.toImage());
        for (int set = 1; set <= NewSkin::kSets; ++set) {
            ImageButton* control = looks.ControlOf(set);
            // Only controls that belong to the table window are checked here.
            if (!control || !table.isAncestorOf(control)) continue;
            EXPECT_EQ(Up(*control), p.sets.at(set).up.toImage()) << control->objectName().toStdString();
        }
        for (MenuPanel* panel : table.findChildren<MenuPanel*>())
            EXPECT_EQ(panel->Look(), look) << panel->objectName().toStdString();
    };
    // The look after the start and the lobby changes; the table is checked in it, in the other
    // look, and back again.
    const int16_t shown = looks.Shown();
    check(shown);
    const int16_t other = shown == 2 ? 1 : 2;
    ASSERT_TRUE(looks.ChangeWholeSkin(other));
    check(other);
    ASSERT_TRUE(looks.ChangeWholeSkin(shown));
    check(shown);
}

// Starts in look 2 (no file) or look 1, each with zero, one or two lobby changes before the table
// opens.
INSTANTIATE_TEST_SUITE_P(Lobby, LateTable,
                         testing::Values(LateTableCase{"LookTwoUnchanged", nullptr, {}},
                                         LateTableCase{"LookTwoThenOne", nullptr, {1}},
                                         LateTableCase{"LookOneUnchanged", "\"ZOLUSKIN=1\"\r\n", {}},
                                         LateTableCase{"LookOneThenTwo", "\"ZOLUSKIN=1\"\r\n", {2}},
                                         LateTableCase{"LookOneToTwoAndBack", "\"ZOLUSKIN=1\"\r\n", {2, 1}}),
                         [](const testing::TestParamInfo<LateTableCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zolu
