#pragma once

#include "cards/PictureSet.h"

namespace zolu {

// The three sets that ship inside the program: skin number 0 (`MissingCard`),
// 1 (`Def`, 75 x 100) and 2 (`RealOne`, 65 x 100).
enum class BuiltIn { MissingCard, Def, RealOne };

// Drawn once on first use and cached; later calls share the same pictures.
const PictureSet& BuiltInSet(BuiltIn which);

} // namespace zolu
