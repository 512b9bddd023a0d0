#pragma once

#include "game/TableView.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zolu {

// Where the table window's controls sit in one window look, and the few things
// a look shows, hides or colours. Everything here is data, so a look is changed
// by picking the other record and placing every control again.
struct TableLayout {
    QSize window;

    // The seat chart: the first row's left edges and widths; each further row
    // sits `rowPitch` below the one before it with the same left edges.
    QPoint chartFirstRow; // top-left of the turn indicator of seat 0
    int rowHeight;
    int rowPitch;
    int arrowWidth, nameLeft, nameWidth, cardsLeft, cardsWidth, scoreLeft, scoreWidth;
    bool chartHeader; // the captions above the columns

    QRect gameCardPos; // the pile picture is centred in here
    QRect takeCardPos; // the draw pile picture is centred in here
    QRect takeCardCaption;
    QRect historyButton;
    QRect yourTurn;
    QRect endTurn;
    QRect deal;
    QRect credits; // CreditsCMD

    QRect chatBox;
    QRect chatLine;

    QPoint cardsPanel; // top-left of the hand view's first picture
    int cardGap;       // between pictures, across and down
    QSize cardCell;    // every picture's box; smaller skins are centred in it

    QRect colorCaption;
    bool colorCaptionShown;
    QPoint colorButtons; // top-left of the 2 x 2 colour choices
    QSize colorButton;
    int colorGap;

    QRect menuButton;
    QPoint menuStart; // where every menu frame opens
    QSize menuFrame;

    Rgb seatLabelColor;
};

// Look 1 or 2; any other number gives look 1.
const TableLayout& LayoutOf(int look);

} // namespace zolu
