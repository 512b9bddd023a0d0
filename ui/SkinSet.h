#pragma once

namespace zolu {

// The button sets of the picture store (NewSkin), one for each button that
// changes with the window look, by window. A window names its buttons here
// when it paints a look's pictures and when it answers which control shows a
// set, so no number serves two buttons.
enum SkinSet : int {
    // The lobby.
    kConnectSet = 1,
    kHostSet = 2,
    kDisconnectSet = 3,
    kLobbyOptionsSet = 4,
    kConnectionOptionsSet = 5,
    kPageSet = 6,
    kForumSet = 7,
    kSearchGamesSet = 8, // the search panel's: "Search Games", or its cancel while searching
    kLobbyCloseSet = 9,
    kLobbyMinimiseSet = 10,
    kDisconnectButtonSet = 11,
    kCancelButtonSet = 12,
    kSearchGameButtonSet = 13,
    kCancelSearchButtonSet = 14,
    // The table: the four colour choices, then its buttons.
    kColorSet = 15, // to 18
    kDealSet = 19,
    kMenuSet = 20,
    kTableOptionsSet = 21,
    kServerInfoSet = 22,
    kUnSpecSet = 23,
    kSpecSet = 24,
    kSoundAndSkinSet = 25,
    kAddBotSet = 26,
    kKickMenuSet = 27,
    kCloseMenuSet = 28,
    kCloseMusicSet = 29, // the sound menu's close button
    kCloseSkinsSet = 30, // the skin menu's close button
    kKickSet = 31,
    kCloseKickSet = 32,
    kEndTurnSet = 33,
    kCreditsSet = 34,
    kYourTurnSet = 35,
    kTableCloseSet = 36,
    kTableMinimiseSet = 37,
    // The options dialog.
    kOptionsCancelSet = 38,
    kOptionsOKSet = 39,
    // The table's history button.
    kHistorySet = 40,
    kLastSkinSet = kHistorySet,
};

} // namespace zolu
