#include "cards/BuiltInSets.h"

#include "cards/art/Faces.h"
#include "pictures/PictureCache.h"

#include <QPainter>

#include <cstddef>
#include <optional>

namespace zolu {
namespace {

PictureSet Filled(const QImage& picture) {
    PictureSet set;
    set.fill(picture);
    return set;
}

// The faces are drawn opaque, and kept so: the copy read back is the very
// picture the drawing gave.
constexpr QImage::Format kFaceFormat = QImage::Format_RGB32;

// A set is kept as one picture: its cards one under the other, in index order.
QSize StripSize(QSize card) {
    return QSize(card.width(), card.height() * kCardKinds);
}

// Null when a card is not of the set's size: such a set is not kept.
QImage Strip(const PictureSet& set, QSize card) {
    for (const QImage& face : set)
        if (face.size() != card) return {};
    QImage strip(StripSize(card), kFaceFormat);
    QPainter p(&strip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < kCardKinds; ++i)
        p.drawImage(0, i * card.height(), set[static_cast<std::size_t>(i)]);
    return strip;
}

PictureSet Cut(const QImage& strip, QSize card) {
    PictureSet set;
    for (int i = 0; i < kCardKinds; ++i)
        set[static_cast<std::size_t>(i)] = strip.copy(0, i * card.height(), card.width(), card.height());
    return set;
}

} // namespace

QString BuiltInSetCacheKey(BuiltIn which) {
    switch (which) {
    case BuiltIn::MissingCard:
        return {}; // not kept
    case BuiltIn::RealOne:
        return QStringLiteral("card set RealOne");
    case BuiltIn::Def:
        break;
    }
    return QStringLiteral("card set Def");
}

PictureSet MakeBuiltInSet(BuiltIn which) {
    if (which == BuiltIn::MissingCard) return Filled(art::DrawMissingCard());
    const bool realOne = which == BuiltIn::RealOne;
    const QSize card = realOne ? art::kRealOneCardSize : art::kDefCardSize;
    // Drawn only when no whole copy of this build is kept; then it is what the
    // drawing gave, not the strip made to keep it.
    std::optional<PictureSet> drawn;
    const QImage strip = art::CachedImage(
        BuiltInSetCacheKey(which), StripSize(card),
        [&] {
            drawn = realOne ? art::DrawRealOneSet() : art::DrawDefSet();
            return Strip(*drawn, card);
        },
        kFaceFormat);
    if (drawn) return *drawn;
    return Cut(strip, card);
}

const PictureSet& BuiltInSet(BuiltIn which) {
    // Each set is made the first time it is asked for; a process that never
    // shows a card never makes one (and then needs no fonts).
    switch (which) {
    case BuiltIn::MissingCard: {
        static const PictureSet missing = MakeBuiltInSet(BuiltIn::MissingCard);
        return missing;
    }
    case BuiltIn::RealOne: {
        static const PictureSet realOne = MakeBuiltInSet(BuiltIn::RealOne);
        return realOne;
    }
    case BuiltIn::Def:
        break;
    }
    static const PictureSet def = MakeBuiltInSet(BuiltIn::Def);
    return def;
}

} // namespace zolu
