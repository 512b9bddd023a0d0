#pragma once

// The programs' icons: the game (a fan of cards with a Z on the front one) and
// the skin maker (a blank card being painted). Every size is drawn at its own
// resolution rather than scaled from one picture, so the small ones stay sharp.
// The build draws the installed pictures with these, and each program falls
// back on them where the desktop's theme has none (a copy run from its build
// folder, or installed where the theme does not look).

#include <QString>

#include <functional>

class QIcon;
class QImage;
class QPainter;

namespace zolu::icon {

inline constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

using Drawing = std::function<void(QPainter&)>;
void DrawGame(QPainter& p);
void DrawSkinMaker(QPainter& p);

// One square picture of `size` pixels.
QImage Picture(int size, const Drawing& draw);

// The theme's icon by that name, or the drawn one in every size (each size
// kept in the picture cache, when the program gave one a folder, under the
// name and the size).
QIcon ProgramIcon(const QString& name, const Drawing& draw);

} // namespace zolu::icon
