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
// bubble inviting a click, or (muted) the bubble struck through. The bottom
// kChatCoverRim rows are the rim; the kChatCoverSpare rows above them carry
// only the panel, so a cover up to that much shorter than the picture drops
// them and keeps everything else.
constexpr int kChatCoverRim = 16;
constexpr int kChatCoverSpare = 34;
QPixmap ChatCover(int look, QSize size, bool muted);

} // namespace zolu::art
