// The one-pass frame of the uneven shreds, made straight from the strips, against the frame
// composed through CreateShredsRgn's region: the same bytes and the same draws, also for
// what the styles never pass (negative and huge extents, every kind, strips that overlap).
#include "effects/ComposeShreds.h"

#include <gtest/gtest.h>

#include <vector>

#include "effects/ComposeThroughRegion.h"
#include "effects/RegionBuilders.h"
#include "raster/Random.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::kNewTag;
using test::kOldTag;
using test::SameImage;
using test::TImage;

TEST(ComposeShreds, SameFrameAndDrawsAsThroughTheRegion) {
  struct TSize {
    int32_t W, H;
  };
  // Pitch 1 (no remainder), pitch 2 with remainder 1 both ways, pitch 4 with remainder 3
  // (each strip overlaps its neighbour by three lines), and one line each way.
  const TSize sizes[] = {{7, 5}, {403, 201}, {803, 619}, {1, 9}, {6, 1}};
  // Kind 0 turns a direction off; 4 and any other kind come in from both edges.
  const int32_t kinds[] = {0, 1, 2, 3, 4, 7, -2};
  TRandSeedScope keep(0);
  uint32_t seed = 2024;
  for (const TSize& s : sizes) {
    const int32_t W = s.W, H = s.H;
    TBitmap oldFrame(W, H), picture(W, H), screen(W, H), expected(W, H);
    FillUnique(oldFrame, kOldTag);
    FillUnique(picture, kNewTag);
    // Below zero (every strip empty or turned round), the first pixels, part way, one short
    // of the side, the side (no more randomness), past it, and far past it (cut to 2^29).
    const auto extents = [](int32_t n) {
      return std::vector<int32_t>{-n / 10 - 3,     0, 1, n / 3, n - 1, n, n + n / 7 + 1, 2 * n + 5,
                                  int32_t(1) << 30};
    };
    const std::vector<int32_t> ex = extents(W), ey = extents(H);
    for (const int32_t kx : kinds)
      for (const int32_t ky : kinds)
        for (size_t e = 0; e < ex.size(); ++e) {
          SCOPED_TRACE(testing::Message() << W << "x" << H << " kinds " << kx << "," << ky
                                          << " extents " << ex[e] << "," << ey[e]);
          seed = NextRandSeed(seed) ^ 0x5A5A5A5Au;
          SetRandSeed(seed);
          ComposeThroughRegion(expected, oldFrame, picture, W, H,
                               CreateShredsRgn(ex[e], ey[e], W, H, kx, ky));
          const uint32_t after = GetRandSeed();
          SetRandSeed(seed);
          screen.Fill(0xDEADBEEF);  // no pixel of the fixtures
          ComposeShreds(screen, oldFrame, picture, W, H, ex[e], ey[e], kx, ky);
          ASSERT_EQ(GetRandSeed(), after);
          ASSERT_TRUE(SameImage(TImage(expected), screen));
        }
  }
}

}  // namespace
}  // namespace vx
