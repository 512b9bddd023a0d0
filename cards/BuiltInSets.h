#pragma once

#include "cards/PictureSet.h"

#include <QString>

namespace zolu {

// The three sets that ship inside the program: skin number 0 (`MissingCard`,
// one 75 x 100 placeholder on every index), 1 (`Def`, 75 x 100) and 2
// (`RealOne`, 65 x 100). Made on first use and kept; later calls share the
// same pictures. Call from the GUI thread once a QGuiApplication exists (the
// faces carry lettering); without one the faces come without letters.
enum class BuiltIn { MissingCard, Def, RealOne };

const PictureSet& BuiltInSet(BuiltIn which);

// A set made afresh, as BuiltInSet makes it the first time: `Def` and
// `RealOne` are read from the picture cache when a whole copy of this build is
// kept there (see pictures/PictureCache.h), else drawn and kept for the next start.
// `MissingCard` is one small picture and is always drawn.
PictureSet MakeBuiltInSet(BuiltIn which);

// The name the picture cache keeps a drawn set's copy under (empty for the
// `MissingCard` set, which is not kept).
QString BuiltInSetCacheKey(BuiltIn which);

} // namespace zolu
