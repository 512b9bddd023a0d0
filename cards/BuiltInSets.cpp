#include "cards/BuiltInSets.h"

#include "cards/CardCatalogue.h"

#include <QColor>
#include <QPainter>

namespace zolu {
namespace {

// Plain coloured faces, one distinct shade per index. They need no font, so the
// catalogue works in any process; the richer faces are drawn by the skins code.
QColor FaceColor(int index)
{
    switch (ColorOffset(CardColorOf(index))) {
    case 1: return QColor(40, 90, 200);
    case 2: return QColor(40, 160, 70);
    case 3: return QColor(200, 50, 50);
    case 4: return QColor(230, 200, 40);
    default: return index == 0 ? QColor(60, 40, 110) : QColor(30, 30, 30);
    }
}

PictureSet Draw(QSize size, bool missing)
{
    PictureSet set;
    for (int i = 0; i < kCardKinds; ++i) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(missing ? QColor(128, 128, 128) : FaceColor(i));
        if (!missing) {
            QPainter p(&img);
            // A band whose height encodes the index keeps the 66 faces apart.
            p.fillRect(4, 4, size.width() - 8, 4 + i, Qt::white);
        }
        set[static_cast<std::size_t>(i)] = img;
    }
    return set;
}

} // namespace

const PictureSet& BuiltInSet(BuiltIn which)
{
    static const PictureSet missing = Draw({75, 100}, true);
    static const PictureSet def = Draw({75, 100}, false);
    static const PictureSet realOne = Draw({65, 100}, false);
    switch (which) {
    case BuiltIn::MissingCard: return missing;
    case BuiltIn::RealOne: return realOne;
    case BuiltIn::Def: break;
    }
    return def;
}

} // namespace zolu
