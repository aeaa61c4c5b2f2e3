// Diagonal reveals and sweeps, starbursts and the triangular shred, 110–118: every frame
// against a per-pixel model of the style's triangles, and the turning points.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "effects/VXEffect.h"
#include "raster/MulDiv.h"
#include "raster/Random.h"
#include "raster/Raster.h"
#include "tests/effects/RegionModel.h"
#include "tests/support/Fixture.h"
#include "tests/support/StyleFrame.h"

using namespace vx;
using namespace vx::test;

namespace {

const TSize kSizes[] = {{37, 23}, {9, 41}, {61, 7}, {1, 1},   {1, 6},   {6, 1},
                        {3, 2},   {2, 3},  {4, 4},  {20, 14}, {101, 53}};

using TFrame = TStyleFrame;

// ---- Model of a triangle ------------------------------------------------------------------

using TTriangle = std::array<int64_t, 6>;  // x0, y0, x1, y1, x2, y2

// A pixel belongs to the triangle when its centre lies inside. A centre exactly on a side
// belongs when the inside lies to its right (a left side) and not when it lies to its left;
// centres never meet a horizontal side or a corner, the corners being whole numbers.
// Doubled coordinates keep the centres whole.
bool InTriangle(const TTriangle& t, int32_t x, int32_t y) {
  const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
  const int64_t ax = 2 * t[0], ay = 2 * t[1], bx = 2 * t[2], by = 2 * t[3], cx = 2 * t[4],
                cy = 2 * t[5];
  const int64_t area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area == 0) return false;
  const int64_t s = area > 0 ? 1 : -1;
  auto side = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t e = s * ((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0));
    if (e != 0) return e > 0;
    return -s * (y1 - y0) > 0;  // on the side: in when a step to the right goes inside
  };
  return side(ax, ay, bx, by) && side(bx, by, cx, cy) && side(cx, cy, ax, ay);
}

std::vector<TTriangle> StyleTriangles(int style, int64_t W, int64_t H, int64_t X, int64_t Y,
                                      int64_t Progress) {
  const int64_t cx = W / 2, cy = H / 2;
  switch (style) {
    case 110:
      return {{0, 0, 2 * X, 0, 0, 2 * Y}};
    case 111:
      return {{W, 0, W - 2 * X, 0, W, 2 * Y}};
    case 112:
      return {{0, H, 2 * X, H, 0, H - 2 * Y}};
    case 113:
      return {{W, H, W - 2 * X, H, W, H - 2 * Y}};
    case 114:
      return {{0, H, 0, 0, X, H}, {W, H, W, 0, W - X, 0}};
    case 115:
      return {{W, 0, 0, 0, W, Y}, {W, H, 0, H, 0, H - Y}};
    case 116:
      return {{cx, cy, 0, 0, X, 0},
              {cx, cy, 0, H, 0, H - Y},
              {cx, cy, W, H, W - X, H},
              {cx, cy, W, 0, W, Y}};
    case 117:
      return {{cx, cy, 0, 0, 0, Y},
              {cx, cy, 0, H, X, H},
              {cx, cy, W, H, W, H - Y},
              {cx, cy, W, 0, W - X, 0}};
    case 118: {
      // Grid centres (2i + 1)·cw while 2i·cw < W, (2k + 1)·ch while 2k·ch < H + ch.
      const int64_t cw = W / 10 + 1, ch = H / 10 + 1;
      const int64_t dx = MulDiv(int32_t(cw), int32_t(Progress), 50);
      const int64_t dy = MulDiv(int32_t(ch), int32_t(Progress), 50);
      std::vector<TTriangle> tris;
      for (int64_t x = cw; x - cw < W; x += 2 * cw)
        for (int64_t y = ch; y - ch < H + ch; y += 2 * ch)
          tris.push_back({x - dx, y - dy, x, y + dy, x + dx, y - dy});
      return tris;
    }
  }
  throw std::invalid_argument("not a triangle style");
}

TPixelPredicate StyleModel(int style, int32_t W, int32_t H, int32_t X, int32_t Y,
                           int32_t Progress) {
  const std::vector<TTriangle> tris = StyleTriangles(style, W, H, X, Y, Progress);
  return [tris](int32_t x, int32_t y) {
    for (const TTriangle& t : tris)
      if (InTriangle(t, x, y)) return true;
    return false;
  };
}

// ---- Every frame --------------------------------------------------------------------------

TEST(DiagonalStarburst, FramesMatchTheModelAtEverySizeAndProgress) {
  const TRandSeedScope keep(0x13579BDFu);
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style = 110; style <= 118; ++style)
      for (int p = 1; p <= 99; ++p) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message() << "style " << style << " " << s.W << "x" << s.H
                                        << " progress " << p << " X " << xy.X << " Y " << xy.Y);
        const uint32_t seed = GetRandSeed();
        f.Compose(style, uint8_t(p));
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, StyleModel(style, s.W, s.H, xy.X, xy.Y, p)),
                              f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
        ASSERT_EQ(GetRandSeed(), seed) << "these styles draw no random numbers";
      }
  }
}

TEST(DiagonalStarburst, FramesMatchTheModelOnLargerPictures) {
  const TSize sizes[] = {{321, 181}, {180, 321}, {640, 480}};
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    for (int style = 110; style <= 118; ++style)
      for (int p : {3, 24, 25, 49, 50, 51, 76, 99}) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << p);
        f.Compose(style, uint8_t(p));
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, StyleModel(style, s.W, s.H, xy.X, xy.Y, p)),
                              f.Screen));
      }
  }
}

// ---- Start and end ------------------------------------------------------------------------

TEST(DiagonalStarburst, NothingAtZeroExtentEverythingAtFullExtent) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style = 110; style <= 117; ++style) {
      SCOPED_TRACE(testing::Message() << "style " << style << " " << s.W << "x" << s.H);
      f.CallAt(style, 0, 0);
      EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
      // The diagonal fronts pass the far corner; the wedges meet on the diagonal; the
      // four starburst triangles fill the picture.
      f.CallAt(style, s.W, s.H);
      EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
    }
  }
}

// ---- Directions ---------------------------------------------------------------------------

struct TPixelCase {
  int Style;
  int32_t X, Y;  // the pixel
  bool New;
};
// 100 × 60 at X = 10, Y = 6: which pixels near the edges the moving sides have passed.
// clang-format off
const TPixelCase kDirections[] = {
    // 110–113: legs 20 and 12 from the start corner.
    // The front runs from (20, 0) to (0, 12): the pixel centre (19.5, 0.5) lies past it.
    {110, 18, 0, true}, {110, 19, 0, false}, {110, 0, 11, true}, {110, 0, 12, false},
    {111, 81, 0, true}, {111, 80, 0, false}, {111, 99, 11, true}, {111, 99, 12, false},
    {112, 18, 59, true}, {112, 19, 59, false}, {112, 0, 48, true}, {112, 0, 47, false},
    {113, 81, 59, true}, {113, 80, 59, false}, {113, 99, 48, true}, {113, 99, 47, false},
    // 114: wedges along the left edge (wide at the bottom) and the right edge (wide at
    // the top), turning anticlockwise.
    {114, 9, 59, true}, {114, 10, 59, false}, {114, 0, 0, false}, {114, 90, 0, true},
    {114, 89, 0, false}, {114, 99, 59, false},
    // 115: wedges along the top edge (wide at the right) and the bottom edge (wide at the
    // left), turning clockwise.
    {115, 99, 5, true}, {115, 99, 6, false}, {115, 0, 0, false}, {115, 0, 54, true},
    {115, 0, 53, false}, {115, 99, 59, false},
    // 116: moving corners rightwards along the top, down the right, leftwards along the
    // bottom, up the left.
    {116, 5, 0, true}, {116, 11, 0, false}, {116, 0, 3, false}, {116, 0, 56, true},
    {116, 0, 53, false}, {116, 95, 59, true}, {116, 88, 59, false}, {116, 99, 3, true},
    {116, 99, 7, false},
    // 117: the other way round.
    {117, 0, 3, true}, {117, 0, 7, false}, {117, 5, 0, false}, {117, 5, 59, true},
    {117, 11, 59, false}, {117, 99, 56, true}, {117, 99, 52, false}, {117, 95, 0, true},
    {117, 88, 0, false},
};
// clang-format on

TEST(DiagonalStarburst, SidesMoveTheStatedWay) {
  TFrame f(100, 60);
  for (const TPixelCase& c : kDirections) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style << " pixel " << c.X << "," << c.Y);
    f.CallAt(c.Style, 10, 6);
    EXPECT_EQ(f.IsNew(c.X, c.Y), c.New);
  }
}

// ---- Triangular shred ---------------------------------------------------------------------

TEST(TriangularShred, NarrowPictureShowsNothingUntilProgress25) {
  // cw = 1: dx = MulDiv(1, 24, 50) = 0 (no width), MulDiv(1, 25, 50) = 1.
  for (const TSize& s : {TSize{9, 41}, TSize{1, 1}, TSize{3, 2}, TSize{6, 30}}) {
    SCOPED_TRACE(testing::Message() << s.W << "x" << s.H);
    TFrame f(s.W, s.H);
    for (int p = 1; p <= 24; ++p) {
      f.Compose(118, uint8_t(p));
      ASSERT_TRUE(SameImage(TImage(f.Old), f.Screen)) << "progress " << p;
    }
    f.Compose(118, 25);
    EXPECT_FALSE(SameImage(TImage(f.Old), f.Screen));
  }
}

TEST(TriangularShred, GridOfFiveColumnsAndSixRowsOn640x480) {
  // cw = 65, ch = 49: centres at x = 65, 195, 325, 455, 585 and y = 49, 147, 245, 343,
  // 441, 539; the last row lies below the picture.
  TFrame f(640, 480);
  f.Compose(118, 10);  // dx 13, dy 10
  for (int32_t x : {65, 195, 325, 455, 585})
    for (int32_t y : {49, 147, 245, 343, 441}) {
      EXPECT_TRUE(f.IsNew(x, y)) << x << "," << y;
      // Between the last column or row and the edge lies no pixel to look at.
      if (x + 65 < f.W) {
        EXPECT_FALSE(f.IsNew(x + 65, y)) << "between columns " << x + 65 << "," << y;
      }
      if (y + 49 < f.H) {
        EXPECT_FALSE(f.IsNew(x, y + 49)) << "between rows " << x << "," << y + 49;
      }
    }
  EXPECT_FALSE(f.IsNew(639, 49));  // no sixth column
  // Near the end only the row centred below the picture reaches (120, 475).
  f.Compose(118, 99);
  EXPECT_TRUE(f.IsNew(120, 475));
}

TEST(TriangularShred, TrianglesPointDownAndTouchAtHalfWay) {
  // 200 × 100: cw = 21, ch = 11; at Progress 50 each triangle is 42 wide along its top
  // side (row y − 11) and 22 tall with its tip at y + 11; row y + 10 is too narrow to hold
  // a pixel centre.
  TFrame f(200, 100);
  f.Compose(118, 50);
  const int32_t x = 63, y = 33;  // the centre of column 1, row 1
  EXPECT_TRUE(f.IsNew(x - 21, y - 11));
  EXPECT_TRUE(f.IsNew(x + 20, y - 11));
  EXPECT_TRUE(f.IsNew(x, y + 9));
  EXPECT_FALSE(f.IsNew(x, y + 10));
  EXPECT_FALSE(f.IsNew(x - 12, y + 5));  // the sides close in towards the tip
  // Neighbours meet at the top: the next column's triangle starts where this one ends.
  EXPECT_TRUE(f.IsNew(x + 21, y - 11));
}

}  // namespace
