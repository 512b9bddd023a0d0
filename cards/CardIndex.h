#pragma once

#include <cstdint>

namespace zolu {

// 0..65 name the 66 card kinds; 0 is the back of a card. Any other value is no card.
using CardIndex = int16_t;

inline constexpr CardIndex kCardBack = 0;
inline constexpr CardIndex kLastCard = 65;
inline constexpr int kCardKinds = 66;
// Only these are ever dealt or drawn; 58..65 are colour stand-ins.
inline constexpr CardIndex kLastDealtCard = 57;

constexpr bool IsCardIndex(int i) {
    return i >= 0 && i <= kLastCard;
}

} // namespace zolu
