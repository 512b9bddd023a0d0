// Which menu frames show after a run of presses, in both looks, on the rules
// alone; lobby/ui/tests clicks the same runs on the table window.
#include "game/menus/MenuState.h"
#include "game/menus/tests/MenuCases.h"

#include <gtest/gtest.h>

namespace zolu {
namespace {

using namespace menu_cases;

class MenuRules : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuRules, HeadlessStateFollowsThePresses) {
    const MenuCase& c = GetParam();
    MenuState state(c.look);
    for (MenuPress press : c.presses)
        state.Press(press);
    EXPECT_EQ(ShownList([&](MenuPart p) { return state.Shown(p); }), c.shown);
    EXPECT_EQ(state.MenuCMDEnabled(), c.menuEnabled);
}

INSTANTIATE_TEST_SUITE_P(Presses, MenuRules, testing::ValuesIn(kCases));

// Look 2's picture backs an open menu only: a look change brings it in or
// takes it away without closing the menu, and never shows it alone.
TEST(MenuRulesLook, ChangingLookFollowsTheOpenMenu) {
    MenuState state(1);
    state.SetLook(2);
    EXPECT_FALSE(state.Shown(MenuPart::MenuFrame));
    state.SetLook(1);
    state.Press(MenuPress::MenuCMD);
    state.SetLook(2);
    EXPECT_TRUE(state.Shown(MenuPart::MenuFrame));
    EXPECT_TRUE(state.Shown(MenuPart::MenuFRM));
    state.SetLook(7); // not a look: the first
    EXPECT_EQ(state.Look(), 1);
    EXPECT_FALSE(state.Shown(MenuPart::MenuFrame));
    EXPECT_TRUE(state.Shown(MenuPart::MenuFRM));
    EXPECT_FALSE(state.MenuCMDEnabled());
}

} // namespace
} // namespace zolu
