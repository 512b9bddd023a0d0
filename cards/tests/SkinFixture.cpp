/*
 * Lays out test skins on disk. SkinFileOf gives the folder and file name of each index, MixCase
 * lowers letters in a pattern set by a seed, and each index gets a BMP whose colour comes from the
 * index and the skin number, so a loaded picture can be traced back to where it was written.
 */
#include "SkinFixture.h"

#include "PictureBytes.h"
#include "cards/SkinLayout.h"

#include <QDir>

namespace zolu::test {
namespace {

// "PLUS" -> "pLuS", "PlUs", ... depending on `seed`.
QString MixCase(std::string_view upper, int seed) {
    QString mixed = QString::fromLatin1(upper.data(), qsizetype(upper.size()));
    for (int k = 0; k < mixed.size(); ++k)
        if ((k + seed) % 3 != 0) mixed[k] = mixed[k].toLower();
    return mixed;
}

} // namespace

QColor ColourOf(int index, int skin) {
    return QColor(10 + 3 * index + skin, 200 - 2 * index, (53 * index) % 256);
}

QString SubfolderOf(const QString& skinFolder, int index) {
    const SkinFilePlace place = SkinFileOf(index);
    // The seed is the folder name's length, so every index sharing a folder spells that folder the
    // same way.
    return skinFolder + u'/' + MixCase(place.folder, int(place.folder.size()));
}

QString PictureOf(const QString& skinFolder, int index) {
    return SubfolderOf(skinFolder, index) + u'/' + MixCase(SkinFileOf(index).file, index);
}

bool WriteSkin(const QString& skinFolder, int skin) {
    for (int i = 0; i <= 65; ++i) {
        if (!QDir().mkpath(SubfolderOf(skinFolder, i))) return false;
        // Only the back is written at full size; the other 10 x 10 pictures show that small
        // pictures are accepted.
        const QSize size = i == 0 ? QSize(75, 100) : QSize(10, 10);
        if (!WriteBytes(PictureOf(skinFolder, i), BmpBytes(size, ColourOf(i, skin)))) return false;
    }
    return true;
}

} // namespace zolu::test
