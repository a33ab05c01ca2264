// The one seeded random generator; a seed gives the same run every time.
#pragma once

#include <cstdint>
#include <random>

namespace eh {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed) { engine_.seed(seed); }
    // A uniform whole number in [lo, hi); lo when the range is empty.
    int range(int lo, int hi);

  private:
    std::mt19937_64 engine_;
};

}  // namespace eh
