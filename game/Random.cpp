#include "game/Random.h"

namespace zolu {

int SeededRandom::Uniform(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Reject the top sliver so that every value keeps exactly the same weight.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
    uint64_t x = engine_();
    while (x > limit)
        x = engine_();
    return static_cast<int>(lo + static_cast<int64_t>(x % span));
}

} // namespace zolu
