#pragma once

#include "ui/WindowArt.h"

#include <QPixmap>
#include <QSize>

// The table window's own small pictures, painted for each window look (any
// look number other than 2 gives look 1), like the rest of the window art.
namespace zolu::art {

// The turn indicator beside a seat's name.
QPixmap TurnArrow(int look, QSize size);

// A colour choice: 0 Blue, 1 Green, 2 Red, 3 Yellow, with its name painted on it.
ButtonPictures ColorChoice(int look, int color, QSize size);

// The "your turn" sign: lit (up and down) while the player may act, dim when not.
ButtonPictures YourTurnSign(int look, QSize size);

// The picture that lies over the chat output: a dimmed panel with a speech
// bubble inviting a click, or (muted) the bubble struck through. Everything
// but the rim stays clear of the bottom kChatCoverSpare pixels, so a cover
// shorter than the picture may drop rows just above its bottom edge.
constexpr int kChatCoverSpare = 34;
QPixmap ChatCover(int look, QSize size, bool muted);

} // namespace zolu::art
