#pragma once

#include "cards/PictureSet.h"

namespace zolu {

// The three sets that ship inside the program: skin number 0 (`MissingCard`,
// one 75 x 100 placeholder on every index), 1 (`Def`, 75 x 100) and 2
// (`RealOne`, 65 x 100). Drawn on first use and kept; later calls share the
// same pictures. Call from the GUI thread once a QGuiApplication exists (the
// faces carry lettering); without one the faces come without letters.
enum class BuiltIn { MissingCard, Def, RealOne };

const PictureSet& BuiltInSet(BuiltIn which);

} // namespace zolu
