/*
 * Checks the rounding integer scale MulDiv and the seeded generator behind Random. The shared
 * draws run on one global seed, so a test calls SetRandSeed before it relies on their values,
 * while TRandSeedScope and TRandomSequence keep other draws from disturbing that seed. Expected
 * draws come from replaying a seed or stepping NextRandSeed by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "raster/MulDiv.h"
#include "raster/Random.h"

namespace vx {
namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  struct TCase {
    int32_t A, B, C, Expected;
  };
  // 10 * 5 / 100 is 0.5 and gives 1, while -10 * 5 / 100 gives -1. In the INT32_MAX and 100000
  // rows the product exceeds 32 bits although the result fits.
  const TCase cases[] = {
      {400, 37, 100, 148},
      {300, 37, 100, 111},
      {10, 95, 100, 10},
      {10, 1, 100, 0},
      {10, 5, 100, 1},
      {10, 15, 100, 2},
      {-10, 5, 100, -1},
      {10, -15, 100, -2},
      {10, 5, -100, -1},
      {-10, -5, -100, -1},
      {7, 1, 2, 4},
      {-7, 1, 2, -4},
      {148, 300, 400, 111},
      {0, 5, 7, 0},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {INT32_MAX, 2, 4, 1073741824},
      {100000, 100000, 100000, 100000},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << "*" << c.B << "/" << c.C;
}

TEST(MulDiv, ZeroDivisorAndOverflowGiveMinusOne) {
  EXPECT_EQ(MulDiv(5, 5, 0), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, INT32_MAX, 1), -1);
  // The quotient would be 2147483648, one more than an int32_t can hold.
  EXPECT_EQ(MulDiv(INT32_MIN, 1, -1), -1);
}

TEST(Random, SeedDeterminesTheSequenceAndZeroStillDraws) {
  SetRandSeed(12345);
  const int32_t a = Random(1000), b = Random(0), c = Random(1000);
  EXPECT_EQ(b, 0);
  SetRandSeed(12345);
  EXPECT_EQ(Random(1000), a);
  // Takes the place of Random(0) above, so c comes back only if a zero range also advances the
  // seed.
  Random(5);  // any range, one step of the generator
  EXPECT_EQ(Random(1000), c);
  // The draw is the step's seed scaled to the range.
  SetRandSeed(777);
  const uint32_t next = NextRandSeed(777);
  EXPECT_EQ(Random(100), int32_t((uint64_t(next) * 100) >> 32));
  EXPECT_EQ(GetRandSeed(), next);
}

TEST(Random, StaysInRange) {
  SetRandSeed(1);
  for (int32_t n : {1, 2, 3, 7, 100, 1 << 30}) {
    for (int i = 0; i < 2000; ++i) {
      const int32_t r = Random(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
    }
  }
  EXPECT_EQ(Random(-5), 0);
}

TEST(Random, SeedScopeRestoresAlsoOnException) {
  SetRandSeed(42);
  try {
    TRandSeedScope scope(9);
    EXPECT_EQ(GetRandSeed(), 9u);
    Random(10);
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GetRandSeed(), 42u);
}

TEST(Random, PrivateSequenceMatchesTheSharedOneAndLeavesItAlone) {
  SetRandSeed(4242);
  int32_t shared[50];
  for (int32_t& v : shared) v = Random(1000);
  SetRandSeed(99);
  TRandomSequence own(4242);
  for (int32_t v : shared) EXPECT_EQ(own.Random(1000), v);
  EXPECT_EQ(GetRandSeed(), 99u);
}

TEST(Random, JumpAdvancesBySeveralDraws) {
  for (uint32_t n : {0u, 1u, 2u, 3u, 4u, 8u, 17u, 1000u}) {
    uint32_t s = 0xDEADBEEF;
    for (uint32_t i = 0; i < n; ++i) s = NextRandSeed(s);
    // n steps fold into one multiply and add modulo 2^32; for n = 0 the pair must leave the seed
    // unchanged.
    const TRandJump j = RandJump(n);
    EXPECT_EQ(j.Multiplier * 0xDEADBEEFu + j.Increment, s) << n;
  }
}

}  // namespace
}  // namespace vx
