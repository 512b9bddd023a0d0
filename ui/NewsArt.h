#pragma once

#include "ui/WindowArt.h"

#include <QPixmap>
#include <QSize>

namespace zolu::art {

// Shown where the page and forum buttons stand while the news is fetched.
QPixmap GatheringPicture(int look, QSize size);

// The news reload button: smoked glass with a turning arrow, at home on either
// look's background, since it keeps its pictures when the look changes.
ButtonPictures ReloadButton(QSize size);

} // namespace zolu::art
