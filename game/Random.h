#pragma once

#include <cstdint>
#include <random>

namespace zolu {

// Where the table's luck comes from: dealt and drawn cards, the first seat.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A whole number from lo to hi, both included, every value equally likely.
    virtual int Uniform(int lo, int hi) = 0;
};

// Replayable: the same seed gives the same round on every machine, because the
// range reduction is our own and not the standard library's distribution.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    int Uniform(int lo, int hi) override;

  private:
    std::mt19937_64 engine_;
};

} // namespace zolu
