#pragma once

#include <QColor>
#include <QString>

// Writes skin folders the way the game expects them, with every folder and
// file name in its own mix of letter cases, as a skin made by hand may be.
namespace zolu::test {

// A colour of its own for every card index of every test skin.
QColor ColourOf(int index, int skin = 0);

// A complete skin: 66 pictures of 10 x 10 (the back at the full 75 x 100),
// "CARDS CHANGER" with blue and red only. False if anything failed to write.
bool WriteSkin(const QString& skinFolder, int skin = 0);

// Where WriteSkin put the picture of an index.
QString PictureOf(const QString& skinFolder, int index);
QString SubfolderOf(const QString& skinFolder, int index);

} // namespace zolu::test
