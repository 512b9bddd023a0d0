#pragma once

#include "ui/WindowArt.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// The lobby's own pictures, painted over the window look's background.
namespace zolu::art {

// A caption painted into the background where the look has no label control.
struct Engraving {
    QRect place;
    QString text;
};

// The lobby background of a look: the look's window background, a panel behind
// each group of controls, the emblem, and in look 2 the field captions.
QPixmap LobbyBackground(int look, QSize size, const std::vector<QRect>& panels,
                        const std::vector<Engraving>& engravings, QRect emblem);

} // namespace zolu::art
