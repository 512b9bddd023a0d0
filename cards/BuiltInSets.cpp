#include "cards/BuiltInSets.h"

#include "cards/art/Faces.h"

namespace zolu {
namespace {

PictureSet Filled(const QImage& picture) {
    PictureSet set;
    set.fill(picture);
    return set;
}

} // namespace

const PictureSet& BuiltInSet(BuiltIn which) {
    // Each set is drawn the first time it is asked for; a process that never
    // shows a card never draws one (and then needs no fonts).
    switch (which) {
    case BuiltIn::MissingCard: {
        static const PictureSet missing = Filled(art::DrawMissingCard());
        return missing;
    }
    case BuiltIn::RealOne: {
        static const PictureSet realOne = art::DrawRealOneSet();
        return realOne;
    }
    case BuiltIn::Def:
        break;
    }
    static const PictureSet def = art::DrawDefSet();
    return def;
}

} // namespace zolu
