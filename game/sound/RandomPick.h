#pragma once

#include <cstdint>
#include <functional>

namespace zolu {

// A whole number drawn uniformly from lo to hi, both included. The program
// seeds its source from the clock; tests pass a fixed seed or a script.
using RandomPick = std::function<int(int lo, int hi)>;

RandomPick SeededRandomPick(std::uint32_t seed);

} // namespace zolu
