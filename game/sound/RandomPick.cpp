/*
 * Makes a RandomPick over one seeded Mersenne Twister, which every copy of the returned function
 * shares.
 */
#include "game/sound/RandomPick.h"

#include <memory>
#include <random>

namespace zolu {

RandomPick SeededRandomPick(std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*engine); };
}

} // namespace zolu
