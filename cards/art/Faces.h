#pragma once

#include "cards/PictureSet.h"

#include <QColor>
#include <QImage>
#include <QSize>

// The pictures built into the program, all drawn here: nothing is read from a
// file. Drawing letters needs a QGuiApplication (for fonts).
namespace zolu::art {

// Every card of a set is drawn at its set's size.
inline constexpr QSize kDefCardSize(75, 100);
inline constexpr QSize kRealOneCardSize(65, 100);

enum class Kind { Back, Number, Plus, Stop, Turn, PassHands, ColourChoice, Run, SuperRun, PlusThree, Blank };

// What a card index shows: its kind, its number (1..9) and its colour slot
// (0 Blue, 1 Green, 2 Red, 3 Yellow; -1 for the multi-coloured cards and the back).
struct Look {
    Kind kind;
    int number;
    int colour;
};
Look LookOf(int index);

// "ZOLU Classic": 75 x 100, a coloured face with a white medallion.
PictureSet DrawDefSet();
// "Classic": 65 x 100, a cream face in the manner of old playing cards.
PictureSet DrawRealOneSet();
// The one placeholder picture, 75 x 100.
QImage DrawMissingCard();

} // namespace zolu::art
