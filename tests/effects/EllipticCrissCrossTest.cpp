// Elliptic and criss-cross reveals, 84–99: every frame against a per-pixel model of the
// style's region written from its geometry, and the turning points of each transition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "effects/VXEffect.h"
#include "raster/Random.h"
#include "raster/Raster.h"
#include "tests/effects/RegionModel.h"
#include "tests/support/Fixture.h"
#include "tests/support/StyleFrame.h"

using namespace vx;
using namespace vx::test;

namespace {

// Odd, tall, wide and tiny pictures; 101 × 53 has bars two pixels thick.
const TSize kSizes[] = {{37, 23}, {9, 41}, {61, 7}, {1, 1},   {1, 6},   {6, 1},
                        {3, 2},   {2, 3},  {4, 4},  {20, 14}, {101, 53}};

using TFrame = TStyleFrame;

// ---- Models of the regions --------------------------------------------------------------

// Style 84: a round rectangle 2X × 2Y about the centre with a corner ellipse of nine
// tenths of each side.
TPixelPredicate ElliptOutModel(int32_t W, int32_t H, int32_t X, int32_t Y) {
  const int64_t cx = W / 2, cy = H / 2;
  return [=](int32_t x, int32_t y) {
    return InRoundRect(cx - X, cy - Y, cx + X, cy + Y, 9 * int64_t(X) / 5, 9 * int64_t(Y) / 5, x,
                       y);
  };
}

// Style 85: the picture minus a hole centred on the picture, 2(2cx − X) × 2(2cy − Y) with
// a corner ellipse from W − X and H − Y. A hole whose half-size has reached zero is gone.
TPixelPredicate ElliptInModel(int32_t W, int32_t H, int32_t X, int32_t Y) {
  const int64_t cx = W / 2, cy = H / 2;
  const int64_t ax = 2 * cx - X, ay = 2 * cy - Y;  // the hole's half-sizes
  return [=](int32_t x, int32_t y) {
    if (ax <= 0 || ay <= 0) return true;
    return !InRoundRect(cx - ax, cy - ay, cx + ax, cy + ay, 9 * int64_t(W - X) / 5,
                        9 * int64_t(H - Y) / 5, x, y);
  };
}

struct TCrossCase {
  int Style;
  int32_t Mul;  // extents Mul·X and Mul·Y
  int32_t KX, KY;
};
const TCrossCase kCross[] = {
    {86, 2, 1, 1}, {87, 2, 1, 2}, {88, 2, 2, 1}, {89, 2, 2, 2}, {90, 2, 4, 4},
    {91, 2, 4, 5}, {92, 2, 5, 4}, {93, 2, 5, 5}, {94, 1, 1, 3}, {95, 1, 2, 3},
    {96, 1, 3, 1}, {97, 1, 3, 2}, {98, 1, 3, 3},
};

TPixelPredicate StyleModel(int style, int32_t W, int32_t H, int32_t X, int32_t Y) {
  const int32_t B = std::min(W, H) / 50 + 1;
  if (style == 84) return ElliptOutModel(W, H, X, Y);
  if (style == 85) return ElliptInModel(W, H, X, Y);
  if (style == 99) {
    const TPixelPredicate a = BarsModel(2 * X, 2 * Y, W, H, B, 1, 1);
    const TPixelPredicate b = BarsModel(2 * X, 2 * Y, W, H, B, 2, 2);
    return [a, b](int32_t x, int32_t y) { return a(x, y) && b(x, y); };
  }
  for (const TCrossCase& c : kCross)
    if (c.Style == style) return BarsModel(c.Mul * X, c.Mul * Y, W, H, B, c.KX, c.KY);
  throw std::invalid_argument("not an elliptic or criss-cross style");
}

// ---- Every frame --------------------------------------------------------------------------

TEST(EllipticCrissCross, FramesMatchTheModelAtEverySizeAndProgress) {
  const TRandSeedScope keep(0x2468ACE1u);
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style = 84; style <= 99; ++style)
      for (int p = 1; p <= 99; ++p) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message() << "style " << style << " " << s.W << "x" << s.H
                                        << " progress " << p << " X " << xy.X << " Y " << xy.Y);
        const uint32_t seed = GetRandSeed();
        f.Compose(style, uint8_t(p));
        ASSERT_TRUE(
            SameImage(ExpectedFrame(s.W, s.H, StyleModel(style, s.W, s.H, xy.X, xy.Y)), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
        ASSERT_EQ(GetRandSeed(), seed) << "these styles draw no random numbers";
      }
  }
}

TEST(EllipticCrissCross, FramesMatchTheModelOnLargerPictures) {
  const TSize sizes[] = {{321, 181}, {180, 321}, {640, 480}};
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    for (int style = 84; style <= 99; ++style)
      for (int p : {3, 26, 49, 51, 74, 97}) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << p);
        f.Compose(style, uint8_t(p));
        ASSERT_TRUE(
            SameImage(ExpectedFrame(s.W, s.H, StyleModel(style, s.W, s.H, xy.X, xy.Y)), f.Screen));
      }
  }
}

// ---- Start and end ------------------------------------------------------------------------

TEST(EllipticCrissCross, NothingChangesAtZeroExtent) {
  // The first frames of a picture whose longer side is below 50 pixels: X = Y = 0. Style
  // 84's rectangle is empty and style 85's hole still holds the whole picture.
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style = 84; style <= 99; ++style) {
      if (style == 85 && (s.W < 2 || s.H < 2)) continue;  // no hole on a one-pixel side
      SCOPED_TRACE(testing::Message() << "style " << style << " " << s.W << "x" << s.H);
      f.CallAt(style, 0, 0);
      EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
    }
  }
  TFrame f(23, 17);
  f.Compose(84, 1);  // X = MulDiv(23, 1, 100) = 0
  EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
}

TEST(EllipticCrissCross, EverythingIsNewAtFullExtent) {
  const TSize sizes[] = {{37, 23}, {9, 41}, {61, 7}, {20, 14}, {101, 53}, {320, 240}};
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    for (int style = 84; style <= 99; ++style) {
      SCOPED_TRACE(testing::Message() << "style " << style << " " << s.W << "x" << s.H);
      f.CallAt(style, s.W, s.H);
      EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
    }
  }
}

// ---- Elliptic reveals ---------------------------------------------------------------------

TEST(EllipticReveal, OutFromCentreGrowsAboutTheCentre) {
  // 101 × 61 at X = 20, Y = 12: the rectangle (30, 18, 70, 42) with a 36 × 21 corner
  // ellipse; the middle row and column are straight to the rectangle's edges.
  TFrame f(101, 61);
  f.CallAt(84, 20, 12);
  EXPECT_TRUE(f.IsNew(30, 30));
  EXPECT_FALSE(f.IsNew(29, 30));
  EXPECT_TRUE(f.IsNew(69, 30));
  EXPECT_FALSE(f.IsNew(70, 30));
  EXPECT_TRUE(f.IsNew(50, 18));
  EXPECT_FALSE(f.IsNew(50, 17));
  EXPECT_TRUE(f.IsNew(50, 41));
  EXPECT_FALSE(f.IsNew(50, 42));
  // The corners of the rectangle are cut away by the ellipse.
  EXPECT_FALSE(f.IsNew(30, 18));
  EXPECT_FALSE(f.IsNew(69, 41));
}

struct THoleCase {
  int32_t W, H, X, Y;
  int32_t Row;          // a row on the straight part of the hole
  int32_t First, Last;  // the hole's first and last column on that row
};
// E's half-size is 2·cx − X: one less than W − X on an odd width.
const THoleCase kHoles[] = {
    {21, 41, 15, 0, 20, 5, 14},   // cx 10: half-size 5, not 6
    {20, 41, 15, 0, 20, 5, 14},   // even: half-size 5 = W − X
    {41, 31, 30, 0, 15, 10, 29},  // cx 20: half-size 10
    {41, 31, 35, 5, 15, 15, 24},
};

TEST(EllipticReveal, InToCentreHoleHasHalfSizeTwiceCentreLessX) {
  for (const THoleCase& c : kHoles) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " X " << c.X << " Y " << c.Y);
    TFrame f(c.W, c.H);
    f.CallAt(85, c.X, c.Y);
    for (int32_t x = 0; x < c.W; ++x)
      EXPECT_EQ(f.IsNew(x, c.Row), x < c.First || x > c.Last) << "column " << x;
  }
}

TEST(EllipticReveal, InToCentreCornersLeaveTheHoleAtAboutAThird) {
  const TSize sizes[] = {{300, 200}, {200, 300}, {640, 480}, {1001, 99}};
  for (const TSize& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.W << "x" << s.H);
    TFrame f(s.W, s.H);
    int first = 0;  // first progress at which the top-left corner is new
    for (int p = 1; p <= 99 && first == 0; ++p) {
      f.Compose(85, uint8_t(p));
      if (f.IsNew(0, 0)) first = p;
    }
    EXPECT_GE(first, 28);
    EXPECT_LE(first, 36);
    // Then all four corners are new and the centre is still old.
    EXPECT_TRUE(f.IsNew(s.W - 1, 0));
    EXPECT_TRUE(f.IsNew(0, s.H - 1));
    EXPECT_TRUE(f.IsNew(s.W - 1, s.H - 1));
    EXPECT_FALSE(f.IsNew(s.W / 2, s.H / 2));
  }
}

// On an odd size X can pass 2·cx (Y pass 2·cy) before the last frame. The hole has
// shrunk to nothing by then; read with its corners swapped it would be a hole again.
TEST(EllipticReveal, InToCentreNeverReopensItsHole) {
  struct TCase {
    int32_t W, H;
  };
  // 1000 × 3: Y reaches 3 = H at progress 84 while X is far from W; 21 × 21 and 1 × 9:
  // X reaches W at progress 98 and 95; 9 × 1 and 1 × 1: one-pixel sides.
  const TCase cases[] = {{1000, 3}, {21, 21}, {1, 9}, {9, 1}, {1, 1}, {47, 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    TFrame f(c.W, c.H);
    std::vector<uint8_t> wasNew(size_t(c.W) * size_t(c.H), 0);
    for (int p = 1; p <= 99; ++p) {
      f.Compose(85, uint8_t(p));
      for (int32_t y = 0; y < c.H; ++y)
        for (int32_t x = 0; x < c.W; ++x) {
          uint8_t& was = wasNew[size_t(y) * size_t(c.W) + size_t(x)];
          const bool now = f.IsNew(x, y);
          ASSERT_TRUE(now || !was) << "(" << x << "," << y << ") old again at progress " << p;
          was = now;
        }
    }
    // By the last frame the hole is gone.
    EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
  }
}

// ---- Criss-cross ----------------------------------------------------------------------------

TEST(CrissCross, BarsOfBothAxesComeFromTheirEdges) {
  // 100 × 60: bars 2 thick. At X = 10, Y = 6 (extents 20 and 12) for the styles with
  // twice the extent, the first-wave row bars (rows 0–1, 4–5, …) reach 20 columns from
  // their edge and the first-wave column bars 12 rows from theirs.
  struct TCase {
    int Style;
    bool RowsFromRight, ColumnsFromBottom;
  };
  const TCase cases[] = {{86, true, true},   {87, true, false},  {88, false, true},
                         {89, false, false}, {90, false, false}, {91, false, true},
                         {92, true, false},  {93, true, true}};
  TFrame f(100, 60);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style);
    f.CallAt(c.Style, 10, 6);
    // Rows 28 and 30 lie beyond the column bars' reach: a first-wave and a second-wave row.
    const int32_t rowIn = c.RowsFromRight ? 80 : 19, rowOut = c.RowsFromRight ? 79 : 20;
    EXPECT_TRUE(f.IsNew(rowIn, 28));
    EXPECT_FALSE(f.IsNew(rowOut, 28));
    EXPECT_FALSE(f.IsNew(rowIn, 30));
    // Columns 48 and 50 lie beyond the row bars' reach: a first-wave and a second-wave one.
    const int32_t colIn = c.ColumnsFromBottom ? 48 : 11, colOut = c.ColumnsFromBottom ? 47 : 12;
    EXPECT_TRUE(f.IsNew(48, colIn));
    EXPECT_FALSE(f.IsNew(48, colOut));
    EXPECT_FALSE(f.IsNew(50, colIn));
  }
}

TEST(CrissCross, ThreeSidedStylesCompleteOnTheKindThreeAxis) {
  // 94 to 97 pass X and Y to both axes: at the end the kind-1 or kind-2 axis has only its
  // first wave, full length, and the kind-3 axis covers the rest.
  TFrame f(100, 60);
  for (int style : {94, 95, 96, 97, 98}) {
    SCOPED_TRACE(style);
    f.CallAt(style, 100, 60);
    EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
  }
  // Half way, 94 (rows from the right, columns from top and bottom): first-wave row bars
  // reach column 50, first-wave column bars the lower half, second-wave ones the upper.
  f.CallAt(94, 50, 30);
  EXPECT_TRUE(f.IsNew(50, 0));
  EXPECT_FALSE(f.IsNew(49, 0));
  EXPECT_TRUE(f.IsNew(0, 59));   // first-wave column from the bottom
  EXPECT_FALSE(f.IsNew(0, 29));  // its lower half only
  EXPECT_TRUE(f.IsNew(2, 0));    // second-wave column from the top
  EXPECT_FALSE(f.IsNew(2, 30));
}

TEST(CrissCross, OverlapStyleStartsAtTwoCornersThenAlongTheMiddle) {
  // 99 on 100 × 60 (bars 2 thick) keeps only where the bars from the bottom right meet
  // those from the top left.
  TFrame f(100, 60);
  f.CallAt(99, 5, 3);  // extents 10 and 6
  bool topRight = false, bottomLeft = false;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 100; ++x)
      if (f.IsNew(x, y)) {
        const bool tr = x >= 90 && y < 6, bl = x < 10 && y >= 54;
        ASSERT_TRUE(tr || bl) << x << "," << y;
        topRight |= tr;
        bottomLeft |= bl;
      }
  EXPECT_TRUE(topRight);
  EXPECT_TRUE(bottomLeft);
  // The row bars overlap along their middle once 2X passes W / 2.
  f.CallAt(99, 24, 14);
  EXPECT_FALSE(f.IsNew(50, 0));
  f.CallAt(99, 26, 16);
  EXPECT_TRUE(f.IsNew(50, 0));
  EXPECT_FALSE(f.IsNew(50, 2));  // second-wave row bars are not in both patterns yet
  f.CallAt(99, 100, 60);
  EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
}

}  // namespace
