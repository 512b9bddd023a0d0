// Which menu frames show after a run of presses, in both looks: checked on
// the headless rules and again on the widgets, clicked as a player would.
#include "game/sound/ui/MenuState.h"
#include "cards/Cards.h"
#include "cards/ui/PicCom.h"
#include "game/sound/ui/SkinMenu.h"
#include "game/sound/ui/SoundMenu.h"
#include "game/sound/ui/TableMenus.h"
#include "options/ConfigFile.h"
#include "options/GameSettings.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zolu {
namespace {

using P = MenuPress;

// One press story: the look, the presses in order, the frames expected to show, and whether
// MenuCMD should end up enabled.
struct MenuCase {
    const char* name;
    int look;
    std::vector<MenuPress> presses;
    std::string shown; // the frames that show, in MenuPart order, space-separated
    bool menuEnabled;
};

// Gives gtest a readable name for each case in failure output.
std::ostream& operator<<(std::ostream& out, const MenuCase& c) {
    return out << c.name << " (look " << c.look << ")";
}

const char* PartName(MenuPart part) {
    switch (part) {
    case MenuPart::MenuFRM:
        return "MenuFRM";
    case MenuPart::MenuFrame:
        return "MenuFrame";
    case MenuPart::SoundAndSkinFRM:
        return "SoundAndSkinFRM";
    case MenuPart::SoundFRM:
        return "SoundFRM";
    case MenuPart::SkinsFRM:
        return "SkinsFRM";
    }
    // Reached only for a value outside the listed MenuPart enumerators.
    return "?";
}

// This order fixes the order of names in ShownList and which frame the widget test treats as the
// one on top.
constexpr MenuPart kParts[] = {MenuPart::MenuFRM, MenuPart::MenuFrame, MenuPart::SoundAndSkinFRM,
                               MenuPart::SoundFRM, MenuPart::SkinsFRM};

// Takes any predicate, so the same list can be built from the headless state and from widget
// visibility. Example: with the menu and its picture shown, it gives "MenuFRM MenuFrame".
template <typename ShownFn> std::string ShownList(ShownFn shown) {
    std::string list;
    for (MenuPart part : kParts)
        if (shown(part)) list += std::string(list.empty() ? "" : " ") + PartName(part);
    return list;
}

// The pattern across cases: look 2 adds MenuFrame whenever MenuFRM shows, and MenuCMD stays
// disabled while the menu is open. Options, spectate, stop-spectating and add bot close
// everything, while kick and server info keep the menu open.
const MenuCase kCases[] = {
    {"nothing pressed", 1, {}, "", true},
    {"menu opens", 1, {P::MenuCMD}, "MenuFRM", false},
    {"menu opens on its picture", 2, {P::MenuCMD}, "MenuFRM MenuFrame", false},
    {"a second press on the disabled button", 2, {P::MenuCMD, P::MenuCMD}, "MenuFRM MenuFrame", false},
    {"menu closes", 1, {P::MenuCMD, P::CloseMenuCMD}, "", true},
    {"menu and picture close", 2, {P::MenuCMD, P::CloseMenuCMD}, "", true},
    {"options steps aside", 1, {P::MenuCMD, P::OptionsCMD}, "", true},
    {"options steps aside", 2, {P::MenuCMD, P::OptionsCMD}, "", true},
    {"spectate steps aside", 1, {P::MenuCMD, P::SpecCMD}, "", true},
    {"spectate steps aside", 2, {P::MenuCMD, P::SpecCMD}, "", true},
    {"stop spectating steps aside", 1, {P::MenuCMD, P::UnSpecCMD}, "", true},
    {"stop spectating steps aside", 2, {P::MenuCMD, P::UnSpecCMD}, "", true},
    {"add bot steps aside", 1, {P::MenuCMD, P::AddBotCMD}, "", true},
    {"add bot steps aside", 2, {P::MenuCMD, P::AddBotCMD}, "", true},
    {"kick menu keeps the menu", 2, {P::MenuCMD, P::KickMenuCMD}, "MenuFRM MenuFrame", false},
    {"server info keeps the menu", 1, {P::MenuCMD, P::ServerInfoCMD}, "MenuFRM", false},
    {"sound and skin frame", 2, {P::MenuCMD, P::SoundAndSkinCMD}, "MenuFRM MenuFrame SoundAndSkinFRM", false},
    {"sound and skin frame closes",
     1,
     {P::MenuCMD, P::SoundAndSkinCMD, P::CloseSoundAndSkin},
     "MenuFRM",
     false},
    {"sound menu replaces it",
     1,
     {P::MenuCMD, P::SoundAndSkinCMD, P::SoundMenuCMD},
     "MenuFRM SoundFRM",
     false},
    {"skin menu replaces it",
     2,
     {P::MenuCMD, P::SoundAndSkinCMD, P::SkinMenuCMD},
     "MenuFRM MenuFrame SkinsFRM",
     false},
    {"sound menu closes",
     1,
     {P::MenuCMD, P::SoundAndSkinCMD, P::SoundMenuCMD, P::CloseMusicCMD},
     "MenuFRM",
     false},
    {"skin menu closes",
     1,
     {P::MenuCMD, P::SoundAndSkinCMD, P::SkinMenuCMD, P::CloseSkinsCMD},
     "MenuFRM",
     false},
    {"menu reopens after acting", 1, {P::MenuCMD, P::AddBotCMD, P::MenuCMD}, "MenuFRM", false},
};

class MenuRules : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuRules, HeadlessStateFollowsThePresses) {
    const MenuCase& c = GetParam();
    MenuState state(c.look);
    for (MenuPress press : c.presses)
        state.Press(press);
    EXPECT_EQ(ShownList([&](MenuPart p) { return state.Shown(p); }), c.shown);
    EXPECT_EQ(state.MenuCMDEnabled(), c.menuEnabled);
}

// The widgets of the menus on a stand-in table, clicked with the mouse.
struct TableStandIn {
    // dir is declared before cards, so the temporary folder already exists when cards is built
    // from its path.
    TableStandIn(int look) : cards(dir.path()) {
        settings.WholeSkin = static_cast<int16_t>(look);
        table.resize(640, 480);
        menus = new TableMenus(&table, switches, cards, settings);
        menus->MenuCMD()->move(20, 20);
        menus->ReplaceFrames(QPoint(300, 60));
        // Hosting by default, so OptionsCMD is the visible button of its pair.
        menus->ShowHostButtons(true);
        // The table makes its other controls after the menus; one of them
        // lies where the menus open.
        auto* cardsPanel = new QWidget(&table);
        cardsPanel->setObjectName(QStringLiteral("CardsPanel"));
        // Covers the point (305, 260) used by the hit test.
        cardsPanel->setGeometry(280, 40, 300, 400);
        table.show();
    }

    PicCom* ButtonOf(MenuPress press) const {
        MainMenuPanel* m = menus->MenuFRM();
        SoundAndSkinPanel* s = menus->SoundAndSkinFRM();
        switch (press) {
        case P::MenuCMD:
            return menus->MenuCMD();
        case P::CloseMenuCMD:
            return m->CloseMenuCMD();
        case P::SoundAndSkinCMD:
            return m->SoundAndSkinCMD();
        case P::SoundMenuCMD:
            return s->SoundMenuCMD();
        case P::SkinMenuCMD:
            return s->SkinMenuCMD();
        case P::CloseSoundAndSkin:
            return s->CloseSoundAndSkin();
        case P::CloseMusicCMD:
            return menus->SoundFRM()->CloseMusicCMD();
        case P::CloseSkinsCMD:
            return menus->SkinsFRM()->CloseSkinsCMD();
        case P::OptionsCMD:
            return m->OptionsCMD();
        case P::SpecCMD:
            return m->SpecCMD();
        case P::UnSpecCMD:
            return m->UnSpecCMD();
        case P::AddBotCMD:
            return m->AddBotCMD();
        case P::KickMenuCMD:
            return m->KickMenuCMD();
        case P::ServerInfoCMD:
            return m->ServerInfoCMD();
        }
        // Reached only for a value outside the listed MenuPress enumerators.
        return nullptr;
    }

    QWidget* WidgetOf(MenuPart part) const {
        switch (part) {
        case MenuPart::MenuFRM:
            return menus->MenuFRM();
        case MenuPart::MenuFrame:
            return menus->MenuFrame();
        case MenuPart::SoundAndSkinFRM:
            return menus->SoundAndSkinFRM();
        case MenuPart::SoundFRM:
            return menus->SoundFRM();
        case MenuPart::SkinsFRM:
            return menus->SkinsFRM();
        }
        return nullptr;
    }

    QTemporaryDir dir;
    Cards cards;
    GameSettings settings;
    SoundSwitches switches;
    // Members are destroyed in reverse order, so table goes first and takes the TableMenus child
    // with it. That happens before the switches, settings and cards it refers to are destroyed.
    QWidget table;
    // Not deleted here; it is owned by table as a QObject child.
    TableMenus* menus;
};

TEST_P(MenuRules, WidgetsFollowTheClicks) {
    const MenuCase& c = GetParam();
    TableStandIn t(c.look);
    // Puts the right button of each pair on view for the case's second press, since an invisible
    // button fails the check below.
    if (c.presses.size() > 1 && c.presses[1] == P::UnSpecCMD) t.menus->ShowSpectatorButton(true);
    if (c.presses.size() > 1 && c.presses[1] == P::ServerInfoCMD) t.menus->ShowHostButtons(false);

    int acted = 0;
    // Counts every acting signal, so the test can check that each acting press emits exactly once.
    for (auto signal : {&TableMenus::OptionsClicked, &TableMenus::ServerInfoClicked, &TableMenus::SpecClicked,
                        &TableMenus::UnSpecClicked, &TableMenus::AddBotClicked, &TableMenus::KickMenuClicked})
        QObject::connect(t.menus, signal, [&] { ++acted; });

    int expectedActs = 0;
    for (MenuPress press : c.presses) {
        PicCom* button = t.ButtonOf(press);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " cannot be clicked";
        if (press == P::OptionsCMD || press == P::ServerInfoCMD || press == P::SpecCMD ||
            press == P::UnSpecCMD || press == P::AddBotCMD || press == P::KickMenuCMD)
            ++expectedActs;
        // A real mouse click at the centre, so the check covers the button wiring and not just
        // MenuState.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    EXPECT_EQ(ShownList([&](MenuPart p) { return t.WidgetOf(p)->isVisible(); }), c.shown);
    EXPECT_EQ(t.menus->MenuCMD()->isEnabled(), c.menuEnabled);
    EXPECT_EQ(acted, expectedActs);
    // Every frame that shows sits at the menu's spot; the picture frames the menu.
    for (MenuPart part : kParts) {
        // The picture is skipped because it sits kBorder pixels off the menu's spot.
        if (part == MenuPart::MenuFrame) continue;
        // Checked for hidden frames too, since ReplaceFrames moves all of them.
        EXPECT_EQ(t.WidgetOf(part)->pos(), QPoint(300, 60)) << PartName(part);
    }
    // The frame opened last lies on top, where the player sees it (in every
    // case the frames open in the order of kParts).
    QWidget* top = nullptr;
    for (MenuPart part : kParts)
        if (part != MenuPart::MenuFrame && t.WidgetOf(part)->isVisible()) top = t.WidgetOf(part);
    // (305, 260) lies inside the frames placed at (300, 60) and inside the cards panel. It must
    // hit the top frame or one of its children.
    QWidget* hit = t.table.childAt(QPoint(305, 260));
    if (top) {
        EXPECT_TRUE(hit == top || top->isAncestorOf(hit))
            << (hit ? hit->objectName().toStdString() : "nothing");
    }
    if (t.menus->MenuFrame()->isVisible()) {
        EXPECT_TRUE(t.menus->MenuFrame()->geometry().contains(t.menus->MenuFRM()->geometry()));
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, MenuRules, testing::ValuesIn(kCases));

// A look change with the menu open brings its picture in or takes it away;
// ReplaceFrames moves every frame, the kick frame the table adds included.
TEST(TableMenusLook, ChangingLookWithTheMenuOpen) {
    TableStandIn t(1);
    QWidget kick(&t.table);
    // Moves at once to the spot set earlier by ReplaceFrames, (300, 60).
    t.menus->AddMenuFrame(&kick);
    EXPECT_EQ(kick.pos(), QPoint(300, 60));

    QTest::mouseClick(t.menus->MenuCMD(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(t.menus->MenuFRM()->isVisible());
    EXPECT_FALSE(t.menus->MenuFrame()->isVisible());

    t.menus->SetLook(2);
    EXPECT_TRUE(t.menus->MenuFrame()->isVisible());
    // The skin menu marks the look: row 1 for look 2 and row 0 for look 1, as checked again below.
    EXPECT_EQ(t.menus->SkinsFRM()->WholeSkinList()->currentRow(), 1);
    t.menus->ReplaceFrames(QPoint(40, 200));
    for (QWidget* frame :
         {static_cast<QWidget*>(t.menus->MenuFRM()), static_cast<QWidget*>(t.menus->SoundFRM()),
          static_cast<QWidget*>(t.menus->SkinsFRM()), static_cast<QWidget*>(t.menus->SoundAndSkinFRM()),
          &kick})
        EXPECT_EQ(frame->pos(), QPoint(40, 200)) << frame->objectName().toStdString();
    // After the move the picture still surrounds the menu.
    EXPECT_TRUE(t.menus->MenuFrame()->geometry().contains(t.menus->MenuFRM()->geometry()));

    t.menus->SetLook(1);
    EXPECT_FALSE(t.menus->MenuFrame()->isVisible());
    EXPECT_TRUE(t.menus->MenuFRM()->isVisible());
    EXPECT_EQ(t.menus->SkinsFRM()->WholeSkinList()->currentRow(), 0);
}

// Each pair of buttons shares one place and shows one at a time.
TEST(TableMenusLook, PairedButtonsShareTheirPlace) {
    TableStandIn t(2);
    MainMenuPanel* m = t.menus->MenuFRM();
    EXPECT_EQ(m->OptionsCMD()->pos(), m->ServerInfoCMD()->pos());
    EXPECT_EQ(m->SpecCMD()->pos(), m->UnSpecCMD()->pos());
    for (bool on : {false, true}) {
        // Both pairs are switched by the same flag, so each pass checks one shown and one hidden
        // button in each pair.
        t.menus->ShowHostButtons(on);
        t.menus->ShowSpectatorButton(on);
        EXPECT_NE(m->OptionsCMD()->isHidden(), m->ServerInfoCMD()->isHidden());
        EXPECT_EQ(m->OptionsCMD()->isHidden(), !on);
        EXPECT_EQ(m->UnSpecCMD()->isHidden(), !on);
        EXPECT_NE(m->SpecCMD()->isHidden(), m->UnSpecCMD()->isHidden());
    }
}

} // namespace
} // namespace zolu
