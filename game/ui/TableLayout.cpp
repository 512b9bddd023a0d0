#include "game/ui/TableLayout.h"

namespace zolu {
namespace {

// Look 1: the seat chart on the left, the chat on the right, the pile between
// them and the hand across the bottom.
const TableLayout kLook1{
    .window = {920, 498},
    .chartFirstRow = {16, 62},
    .rowHeight = 22,
    .rowPitch = 25,
    .arrowWidth = 18,
    .nameLeft = 38,
    .nameWidth = 162,
    .cardsLeft = 204,
    .cardsWidth = 50,
    .scoreLeft = 258,
    .scoreWidth = 50,
    .chartHeader = true,
    .gameCardPos = {346, 46, 100, 104},
    .takeCardPos = {482, 46, 100, 104},
    .takeCardCaption = {472, 152, 120, 20},
    .historyButton = {356, 152, 80, 22},
    .yourTurn = {364, 184, 200, 32},
    .endTurn = {706, 384, 196, 28},
    .deal = {405, 226, 118, 30},
    .credits = {706, 416, 196, 26},
    .chatBox = {620, 40, 284, 190},
    .chatLine = {620, 234, 284, 25},
    .cardsPanel = {16, 276},
    .cardGap = 6,
    .cardCell = {75, 100},
    .colorCaption = {706, 276, 196, 20},
    .colorCaptionShown = true,
    .colorButtons = {706, 300},
    .colorButton = {94, 34},
    .colorGap = 8,
    .menuButton = {706, 448, 196, 32},
    .menuStart = {620, 40},
    .menuFrame = {284, 219},
    .seatLabelColor = {85, 106, 110},
};

// Look 2: the wooden table turned round - chat on the left, seat chart on the
// right; the cloth carries no caption over the colour choices.
const TableLayout kLook2{
    .window = {920, 506},
    .chartFirstRow = {616, 62},
    .rowHeight = 22,
    .rowPitch = 25,
    .arrowWidth = 18,
    .nameLeft = 636,
    .nameWidth = 152,
    .cardsLeft = 792,
    .cardsWidth = 50,
    .scoreLeft = 846,
    .scoreWidth = 52,
    .chartHeader = true,
    .gameCardPos = {342, 46, 100, 104},
    .takeCardPos = {478, 46, 100, 104},
    .takeCardCaption = {468, 152, 120, 20},
    .historyButton = {352, 152, 80, 22},
    .yourTurn = {360, 184, 200, 32},
    .endTurn = {708, 382, 192, 30},
    .deal = {401, 226, 118, 30},
    .credits = {708, 418, 192, 28},
    .chatBox = {20, 40, 280, 188},
    .chatLine = {20, 232, 280, 25},
    .cardsPanel = {20, 282},
    .cardGap = 6,
    .cardCell = {75, 100},
    .colorCaption = {708, 270, 192, 18},
    .colorCaptionShown = false,
    .colorButtons = {708, 290},
    .colorButton = {92, 36},
    .colorGap = 8,
    .menuButton = {708, 452, 192, 32},
    .menuStart = {20, 40},
    .menuFrame = {284, 219}, // the sound and skin menus fill it whole
    .seatLabelColor = {73, 104, 63},
};

} // namespace

const TableLayout& LayoutOf(int look) {
    return look == 2 ? kLook2 : kLook1;
}

} // namespace zolu
