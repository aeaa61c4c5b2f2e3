// The program-wide pseudo-random generator.
//
// One 32-bit seed, shared by the GUI thread and the effects (which may run on the timer
// thread); it is an atomic so that sharing it is not a data race. A draw is a linear
// congruential step followed by Random(n) = (seed · n) >> 32, so a known seed gives a
// known sequence and the sequence can be stepped ahead in several lanes at once.
#pragma once

#include <atomic>
#include <cstdint>

namespace vx {

inline constexpr uint32_t kRandMultiplier = 134775813u;
inline constexpr uint32_t kRandIncrement = 1u;

// The seed itself; read and written with relaxed order.
extern std::atomic<uint32_t> RandSeed;

inline uint32_t NextRandSeed(uint32_t seed) {
  return seed * kRandMultiplier + kRandIncrement;
}

// Uniform integer in [0, n); 0 when n <= 0, and that still advances the generator.
inline int32_t RandomFromSeed(uint32_t seed, int32_t n) {
  if (n <= 0) return 0;
  return int32_t((uint64_t(seed) * uint64_t(uint32_t(n))) >> 32);
}

inline int32_t Random(int32_t n) {
  const uint32_t s = NextRandSeed(RandSeed.load(std::memory_order_relaxed));
  RandSeed.store(s, std::memory_order_relaxed);
  return RandomFromSeed(s, n);
}

// Uniform value in [0, 1).
inline double RandomFloat() {
  const uint32_t s = NextRandSeed(RandSeed.load(std::memory_order_relaxed));
  RandSeed.store(s, std::memory_order_relaxed);
  return double(s) / 4294967296.0;
}

inline uint32_t GetRandSeed() {
  return RandSeed.load(std::memory_order_relaxed);
}
inline void SetRandSeed(uint32_t seed) {
  RandSeed.store(seed, std::memory_order_relaxed);
}

// A generator of its own that gives the same numbers as the shared one would after
// SetRandSeed(seed). Effects that need the same random choices on every frame of a
// transition draw from one of these instead of reseeding the shared generator, so the
// GUI thread's draws from the shared one are neither disturbed nor disturbing.
class TRandomSequence {
 public:
  explicit TRandomSequence(uint32_t seed) : FSeed(seed) {}
  int32_t Random(int32_t n) {
    FSeed = NextRandSeed(FSeed);
    return RandomFromSeed(FSeed, n);
  }
  uint32_t Seed() const { return FSeed; }

 private:
  uint32_t FSeed;
};

// The step that advances a seed by n draws at once: seed' = Multiplier · seed + Increment.
// It lets a loop draw several numbers of one sequence side by side.
struct TRandJump {
  uint32_t Multiplier;
  uint32_t Increment;
};
constexpr TRandJump RandJump(uint32_t n) {
  TRandJump r{1u, 0u};
  TRandJump step{kRandMultiplier, kRandIncrement};
  while (n != 0) {
    if (n & 1u)
      r = {r.Multiplier * step.Multiplier, r.Increment * step.Multiplier + step.Increment};
    step = {step.Multiplier * step.Multiplier, step.Increment * step.Multiplier + step.Increment};
    n >>= 1;
  }
  return r;
}

// Seeds the generator from the clock.
void Randomize();

// Seeds the generator for one scope and puts the previous seed back when it ends, also
// when the scope is left by an exception.
class TRandSeedScope {
 public:
  explicit TRandSeedScope(uint32_t seed) : FSaved(GetRandSeed()) { SetRandSeed(seed); }
  ~TRandSeedScope() { SetRandSeed(FSaved); }
  TRandSeedScope(const TRandSeedScope&) = delete;
  TRandSeedScope& operator=(const TRandSeedScope&) = delete;

 private:
  uint32_t FSaved;
};

}  // namespace vx
