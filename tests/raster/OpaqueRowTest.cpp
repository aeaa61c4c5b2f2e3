// A row copied into a buffer with alpha: every pixel keeps its colour and becomes opaque,
// whatever its reserved byte held, at every length the vector loop and its tail meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/OpaqueRow.h"

namespace vx::test {
namespace {

TEST(OpaqueRow, CopiesColoursAndMakesEveryPixelOpaque) {
  for (int32_t n : {0, 1, 7, 8, 9, 31, 33, 1000}) {
    SCOPED_TRACE(n);
    std::vector<TPixel> source(size_t(n) + 2);
    for (int32_t i = 0; i < n + 2; ++i)
      source[size_t(i)] = (uint32_t(i * 37 % 256) << 24) | uint32_t(i * 2654435761u) >> 8;
    // One pixel on either side of the row, which the copy must leave alone.
    std::vector<uint32_t> target(size_t(n) + 2, 0x12345678u);
    CopyRowOpaque(target.data() + 1, source.data() + 1, n);
    EXPECT_EQ(target.front(), 0x12345678u);
    EXPECT_EQ(target.back(), 0x12345678u);
    int wrong = 0;
    for (int32_t i = 1; i <= n; ++i)
      wrong += target[size_t(i)] != (0xFF000000u | (source[size_t(i)] & 0xFFFFFFu)) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace vx::test
