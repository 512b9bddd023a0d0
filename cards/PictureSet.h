#pragma once

#include "cards/CardIndex.h"

#include <QImage>
#include <array>

namespace zolu {

// One picture per card index. QImage is implicitly shared, so copying a set is cheap.
using PictureSet = std::array<QImage, kCardKinds>;

} // namespace zolu
