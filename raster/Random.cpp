/*
 * Holds the shared seed and reseeds it from a monotonic clock.
 */
#include "raster/Random.h"

#include <chrono>

namespace vx {

std::atomic<uint32_t> RandSeed{0};

void Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto ticks = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  // The XOR lets the high 32 bits affect the seed too.
  SetRandSeed(uint32_t(ticks ^ (ticks >> 32)));
}

}  // namespace vx
