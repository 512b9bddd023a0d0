/*
 * Each case gives a look, a run of presses and what should show afterwards. ShownList writes any
 * "is this part shown" query as the same space-separated text the cases expect. That lets a
 * MenuState and the table window be compared with plain strings. The name functions switch over
 * every enumerator with no default, so a compiler that warns on unhandled enumerators flags a new
 * part or button.
 */
#pragma once

// Runs of presses on the table's menus and what shows after each run, in both
// looks: the rules checked on their own and on the table window as the player
// clicks it.
#include "game/menus/MenuState.h"

#include <ostream>
#include <string>
#include <vector>

namespace zolu::menu_cases {

using P = MenuPress;

// A case holds when a menu in `look`, given `presses` in order, shows exactly `shown` and has its
// menu button enabled as `menuEnabled` says.
struct MenuCase {
    const char* name;
    int look;
    std::vector<MenuPress> presses;
    std::string shown; // the frames that show, in MenuPart order, space-separated
    bool menuEnabled;
};

// Several case names appear once per look, so the look is printed to tell failures apart.
inline std::ostream& operator<<(std::ostream& out, const MenuCase& c) {
    return out << c.name << " (look " << c.look << ")";
}

inline const char* PartName(MenuPart part) {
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
    // Only reached for a value outside the enumerators, such as an integer cast to MenuPart.
    return "?";
}

// The button's name on the table.
inline const char* PressName(MenuPress press) {
    switch (press) {
    case MenuPress::MenuCMD:
        return "MenuCMD";
    case MenuPress::CloseMenuCMD:
        return "CloseMenuCMD";
    case MenuPress::SoundAndSkinCMD:
        return "SoundAndSkinCMD";
    case MenuPress::SoundMenuCMD:
        return "SoundMenuCMD";
    case MenuPress::SkinMenuCMD:
        return "SkinMenuCMD";
    case MenuPress::CloseSoundAndSkin:
        return "CloseSoundAndSkin";
    case MenuPress::CloseMusicCMD:
        return "CloseMusicCMD";
    case MenuPress::CloseSkinsCMD:
        return "CloseSkinsCMD";
    case MenuPress::OptionsCMD:
        return "OptionsCMD";
    case MenuPress::SpecCMD:
        return "SpecCMD";
    case MenuPress::UnSpecCMD:
        return "UnSpecCMD";
    case MenuPress::AddBotCMD:
        return "AddBotCMD";
    case MenuPress::KickMenuCMD:
        return "KickMenuCMD";
    case MenuPress::ServerInfoCMD:
        return "ServerInfoCMD";
    }
    // Only reached for a value outside the enumerators, such as an integer cast to MenuPress.
    return "?";
}

// This order fixes the order of names in every `shown` text. A MenuPart left out here is never
// listed by ShownList.
inline constexpr MenuPart kParts[] = {MenuPart::MenuFRM, MenuPart::MenuFrame, MenuPart::SoundAndSkinFRM,
                                      MenuPart::SoundFRM, MenuPart::SkinsFRM};

// Takes any callable, so either MenuState::Shown or the window's visibility can be listed. With
// MenuFRM and SoundFRM showing, the result is "MenuFRM SoundFRM"; with nothing showing, it is
// empty.
template <typename ShownFn> std::string ShownList(ShownFn shown) {
    std::string list;
    for (MenuPart part : kParts)
        if (shown(part)) list += std::string(list.empty() ? "" : " ") + PartName(part);
    return list;
}

// In look 2, MenuFrame shows exactly when MenuFRM does. The last case proves that a menu closed by
// one of its own buttons can be opened again. The double press proves a disabled menu button
// changes nothing.
inline const MenuCase kCases[] = {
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

} // namespace zolu::menu_cases
