#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

#include "effects/ClipAndCopy.h"
#include "effects/VXEffect.h"
#include "raster/Random.h"
#include "raster/Raster.h"
#include "tests/effects/RegionModel.h"
#include "tests/support/Fixture.h"
#include "tests/support/StyleFrame.h"

using namespace vx;
using namespace vx::test;

namespace {

// Odd, tall, wide and tiny pictures, one with bars two pixels thick, one far taller than
// wide (flat-fronted side curves) and one far wider than tall.
const TSize kSizes[] = {{37, 23}, {9, 41},   {61, 7},  {1, 1},  {2, 3},
                        {3, 2},   {101, 53}, {5, 120}, {130, 4}};
const uint8_t kProgress[] = {1, 2, 10, 25, 33, 34, 50, 51, 66, 67, 75, 90, 99};

using TFrame = TStyleFrame;

// ---- Curved reveals -------------------------------------------------------------------

// The round rectangle (left, top, right, bottom, corner width, corner height) of each
// curved style, as the styles' table gives it.
using TRoundRectArgs = std::array<int64_t, 6>;
TRoundRectArgs CurvedArgs(int style, int64_t W, int64_t H, int64_t X, int64_t Y) {
  const int64_t a = 3 * X / 2, c = 3 * Y / 2;
  switch (style) {
    case 58:
      return {-2 * W, 0, 2 * X, H + 1, 2 * W, 2 * W};
    case 59:
      return {W - 2 * X, 0, 3 * W, H + 1, 2 * W, 2 * W};
    case 69:
      return {0, -2 * H, W + 1, 2 * Y, 2 * H, 2 * H};
    case 70:
      return {0, H - 2 * Y, W + 1, 3 * H, 2 * H, 2 * H};
    case 80:
      return {-W, -H, a, c, 2 * W, 2 * H};
    case 81:
      return {W - a, -H, 2 * W, c, 2 * W, 2 * H};
    case 82:
      return {-W, H - c, a, 2 * H, 2 * W, 2 * H};
    case 83:
      return {W - a, H - c, 2 * W, 2 * H, 2 * W, 2 * H};
  }
  throw std::invalid_argument("not a curved style");
}
const int kCurved[] = {58, 59, 69, 70, 80, 81, 82, 83};

TPixelPredicate CurvedModel(int style, int32_t W, int32_t H, int32_t X, int32_t Y) {
  const TRoundRectArgs r = CurvedArgs(style, W, H, X, Y);
  return
      [r](int32_t x, int32_t y) { return InRoundRect(r[0], r[1], r[2], r[3], r[4], r[5], x, y); };
}

TEST(CurvedReveals, FramesMatchTheRoundRectangleAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style : kCurved)
      for (uint8_t p : kProgress) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(style, p);
        ASSERT_TRUE(
            SameImage(ExpectedFrame(s.W, s.H, CurvedModel(style, s.W, s.H, xy.X, xy.Y)), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

TEST(CurvedReveals, NothingAtZeroExtentAndEverythingAtFullExtent) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style : kCurved) {
      SCOPED_TRACE(testing::Message() << "style " << style << " " << s.W << "x" << s.H);
      f.CallAt(style, 0, 0);
      EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
      // Covered at full extent, also where the side curve is two quarter circles.
      f.CallAt(style, s.W, s.H);
      EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
    }
  }
}

TEST(CurvedReveals, SideCurveEntersAtTheMiddleOfTheStartEdge) {
  // 58 at a small extent on a wide-enough picture: the tip is on the middle row, the
  // corners of the start edge are still old.
  TFrame f(200, 101);
  f.CallAt(58, 5, 3);  // tip at column 10
  const int32_t mid = 50;
  EXPECT_EQ(f.Screen.Pixel(0, mid), f.Picture.Pixel(0, mid));
  EXPECT_EQ(f.Screen.Pixel(9, mid), f.Picture.Pixel(9, mid));
  EXPECT_EQ(f.Screen.Pixel(10, mid), f.Old.Pixel(10, mid));
  EXPECT_EQ(f.Screen.Pixel(0, 0), f.Old.Pixel(0, 0));
  EXPECT_EQ(f.Screen.Pixel(0, 100), f.Old.Pixel(0, 100));
}

// ---- Bars -----------------------------------------------------------------------------

struct TBarsCase {
  int Style;
  int32_t XMul, YMul, KX, KY;  // extents XMul·X and YMul·Y
};
const TBarsCase kBars[] = {{60, 2, 0, 1, 0}, {61, 2, 0, 2, 0}, {62, 2, 0, 4, 0}, {63, 2, 0, 5, 0},
                           {64, 1, 0, 3, 0}, {71, 0, 2, 0, 1}, {72, 0, 2, 0, 2}, {73, 0, 2, 0, 4},
                           {74, 0, 2, 0, 5}, {75, 0, 1, 0, 3}};

TEST(Bars, FramesMatchTheBarPatternAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    const int32_t B = std::min(s.W, s.H) / 50 + 1;
    for (const TBarsCase& c : kBars)
      for (uint8_t p : kProgress) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << c.Style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(c.Style, p);
        const TPixelPredicate model =
            BarsModel(c.XMul * xy.X, c.YMul * xy.Y, s.W, s.H, B, c.KX, c.KY);
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, model), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

TEST(Bars, FirstWaveInTheFirstHalfSecondWaveInTheSecond) {
  // 100 × 60: bars 2 thick. At X = W/2 style 60 has whole first-wave bars and no second
  // wave; at X = W everything is new.
  TFrame f(100, 60);
  f.CallAt(60, 50, 30);
  EXPECT_TRUE(SameImage(ExpectedFrame(100, 60, [](int32_t, int32_t y) { return (y / 2) % 2 == 0; }),
                        f.Screen));
  f.CallAt(60, 100, 60);
  EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
  // Style 64 (kind 3) completes both waves at X = W.
  f.CallAt(64, 100, 60);
  EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
  f.CallAt(75, 100, 60);
  EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
}

// ---- Shreds ---------------------------------------------------------------------------

struct TShredCase {
  int Style;
  int32_t KX, KY;
};
const TShredCase kShreds[] = {
    {65, 1, 0},  {66, 2, 0},  {67, 3, 0},  {68, 4, 0},  {76, 0, 1},  {77, 0, 2},
    {78, 0, 3},  {79, 0, 4},  {100, 1, 1}, {101, 1, 2}, {102, 2, 1}, {103, 2, 2},
    {104, 1, 3}, {105, 2, 3}, {106, 3, 1}, {107, 3, 2}, {108, 3, 3}, {109, 4, 4},
};

TEST(Shreds, FramesMatchTheDrawnStripsAtEverySize) {
  TSize sizes[std::size(kSizes) + 2];
  std::copy(std::begin(kSizes), std::end(kSizes), sizes);
  sizes[std::size(kSizes)] = {403, 201};  // strips 2 apart, 3 long: neighbours overlap
  sizes[std::size(kSizes) + 1] = {201, 403};
  const uint8_t progress[] = {1, 5, 25, 50, 89, 90, 99};
  TRandSeedScope keep(0);
  uint32_t seed = 12345;
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    const int32_t S = std::min(s.W, s.H) / 200 + 1;
    for (const TShredCase& c : kShreds)
      for (uint8_t p : progress) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << c.Style << " " << s.W << "x" << s.H << " progress " << int(p));
        seed = NextRandSeed(seed) ^ 0xA5A5A5A5u;
        SetRandSeed(seed);
        f.Compose(c.Style, p);
        // One draw per horizontal strip (top down), then one per vertical strip.
        const int64_t draws = (c.KX ? (s.H + S - 1) / S : 0) + (c.KY ? (s.W + S - 1) / S : 0);
        ASSERT_EQ(GetRandSeed(), SeedAfter(seed, draws));
        SetRandSeed(seed);
        const TShredModel model(s.W, s.H, c.KX ? xy.X : 0, c.KY ? xy.Y : 0, c.KX, c.KY, S);
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, model), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

// Seed-free properties: each pixel is the old or the new one at its own place, the rows of
// a strip are alike, and a strip grows from its edge as one run.
TEST(Shreds, StripsAreWholeAcrossTheirPitchWhateverTheSeed) {
  const int32_t W = 800, H = 600, S = 4;  // no remainder: strips do not overlap
  struct TCase {
    int Style;
    bool Rows;     // horizontal strips
    bool FromFar;  // grows from the right (bottom) edge
  };
  const TCase cases[] = {
      {65, true, true}, {66, true, false}, {76, false, true}, {77, false, false}};
  TFrame f(W, H);
  Randomize();
  SCOPED_TRACE(testing::Message() << "seed " << GetRandSeed());
  for (const TCase& c : cases)
    for (uint8_t p : {3, 40, 95}) {
      SCOPED_TRACE(testing::Message() << "style " << c.Style << " progress " << int(p));
      f.Compose(c.Style, p);
      std::vector<uint8_t> isNew(size_t(W) * H);
      for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
          const TPixel v = f.Screen.Pixel(x, y);
          const bool n = v == UniquePixel(kNewTag, W, x, y);
          ASSERT_TRUE(n || v == UniquePixel(kOldTag, W, x, y)) << x << "," << y;
          isNew[size_t(y) * W + size_t(x)] = n;
        }
      auto at = [&](int32_t along, int32_t across) {
        return c.Rows ? isNew[size_t(across) * W + size_t(along)] != 0
                      : isNew[size_t(along) * W + size_t(across)] != 0;
      };
      const int32_t length = c.Rows ? W : H, count = c.Rows ? H : W;
      for (int32_t line = 0; line < count; ++line) {
        int32_t run = 0;  // new pixels counted from the start edge
        while (run < length && at(c.FromFar ? length - 1 - run : run, line)) ++run;
        for (int32_t i = run; i < length; ++i)
          ASSERT_FALSE(at(c.FromFar ? length - 1 - i : i, line)) << "line " << line;
        if (line % S != 0) {
          for (int32_t i = 0; i < length; ++i)
            ASSERT_EQ(at(i, line), at(i, line - 1)) << "line " << line;
        }
      }
    }
}

// ---- The clip-and-copy step -----------------------------------------------------------

TEST(ClipAndCopy, CopiesOnlyInsideTheRegionAndLeavesNoClip) {
  TFrame f(20, 10);
  f.Screen.Assign(f.Old);
  ClipAndCopy(f.Screen, f.Picture, 20, 10, CreateRectRgn(3, 2, 7, 12));
  EXPECT_TRUE(SameImage(
      ExpectedFrame(20, 10, [](int32_t x, int32_t y) { return x >= 3 && x < 7 && y >= 2; }),
      f.Screen));
  EXPECT_FALSE(f.Screen.Canvas().HasClip());
}

TEST(ClipAndCopy, NoRegionDrawsNothing) {
  TFrame f(20, 10);
  f.Screen.Assign(f.Old);
  ClipAndCopy(f.Screen, f.Picture, 20, 10, TRegion());
  EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
  EXPECT_FALSE(f.Screen.Canvas().HasClip());
}

TEST(ClipAndCopy, ClipIsRemovedWhenDrawingFails) {
  TFrame f(20, 10);
  TRegion r = CreateRectRgn(1, 1, 4, 4);
  try {
    const TClipGuard clip(f.Screen, r);
    ASSERT_TRUE(f.Screen.Canvas().HasClip());
    BitBlt(f.Screen, 0, 0, 20, 10, f.Picture, 0, 0, 0x00EE0086);  // refused raster operation
    FAIL() << "the blit should have raised";
  } catch (const std::invalid_argument&) {
  }
  EXPECT_FALSE(f.Screen.Canvas().HasClip());
  EXPECT_FALSE(r.IsNull());  // the guard selects a copy and leaves the region to its owner
}

}  // namespace
