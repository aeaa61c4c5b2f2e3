// Copies and selects that write whole lines around the cache: every pixel lands where a plain
// copy puts it, at every start within a line and at lengths on both sides of the point where
// streaming begins, and nothing next to the run is touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "raster/StreamCopy.h"

namespace vx::test {
namespace {

constexpr TPixel kGuard = 0x12345678u;
constexpr size_t kArea = 1200;

// A block aligned to a cache line, so that an offset of k pixels starts k·4 bytes into one.
struct TAligned {
  TPixel* P;
  TAligned() : P(static_cast<TPixel*>(std::aligned_alloc(64, kArea * sizeof(TPixel)))) {}
  ~TAligned() { std::free(P); }
};

TPixel Source(size_t i) {
  return TPixel(i * 2654435761u);
}

const size_t kLengths[] = {0, 1, 15, 16, 17, 127, 128, 129, 143, 144, 145, 160, 161, 500, 1000};

TEST(StreamCopy, EveryPixelLandsWhereACopyPutsIt) {
  TAligned src, dst;
  for (size_t i = 0; i < kArea; ++i) src.P[i] = Source(i);
  for (size_t offset = 0; offset < 17; ++offset) {
    for (size_t n : kLengths) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << n);
      for (size_t i = 0; i < kArea; ++i) dst.P[i] = kGuard;
      // The source starts elsewhere in its line than the destination.
      StreamCopy(dst.P + offset + 1, src.P + offset + 4, n * sizeof(TPixel));
      StreamFence();
      int wrong = 0;
      for (size_t i = 0; i < kArea; ++i) {
        const bool inside = i >= offset + 1 && i < offset + 1 + n;
        wrong += dst.P[i] != (inside ? Source(i + 3) : kGuard) ? 1 : 0;
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(StreamSelect, EveryPixelComesFromTheSourceItsMaskNames) {
  TAligned old, src, mask, dst;
  for (size_t i = 0; i < kArea; ++i) {
    old.P[i] = ~Source(i);
    src.P[i] = Source(i);
    // Whole pixels and mixed bits, in no pattern a line would repeat.
    mask.P[i] = i % 3 == 0 ? ~TPixel(0) : i % 7 == 0 ? 0x00FF00F0u : 0;
  }
  for (size_t offset = 0; offset < 17; ++offset) {
    for (size_t n : kLengths) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " length " << n);
      for (size_t i = 0; i < kArea; ++i) dst.P[i] = kGuard;
      StreamSelect(dst.P + offset, old.P + offset, src.P + offset, mask.P + offset, n);
      StreamFence();
      int wrong = 0;
      for (size_t i = 0; i < kArea; ++i) {
        const bool inside = i >= offset && i < offset + n;
        const TPixel want = inside ? (src.P[i] & mask.P[i]) | (old.P[i] & ~mask.P[i]) : kGuard;
        wrong += dst.P[i] != want ? 1 : 0;
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(StreamSelect, WritesOverItsOldRowInPlace) {
  TAligned row, src, mask;
  std::vector<TPixel> want(kArea);
  for (size_t i = 0; i < kArea; ++i) {
    row.P[i] = ~Source(i);
    src.P[i] = Source(i);
    mask.P[i] = (i / 5) % 2 == 0 ? ~TPixel(0) : 0;
    want[i] = i >= 3 && mask.P[i] != 0 ? src.P[i] : row.P[i];  // the first three stay
  }
  StreamSelect(row.P + 3, row.P + 3, src.P + 3, mask.P + 3, kArea - 3);
  StreamFence();
  int wrong = 0;
  for (size_t i = 0; i < kArea; ++i) wrong += row.P[i] != want[i] ? 1 : 0;
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace vx::test
