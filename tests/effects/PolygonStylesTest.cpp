// Frames of the polygon reveals against a per-pixel model: each style's corner points as
// the style table gives them, a winding-number test at every pixel centre, and the union
// or exclusive-or of the shapes. Then the worked numbers of the styles as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "effects/ClipAndCopy.h"
#include "effects/RegionBuilders.h"
#include "effects/VXEffect.h"
#include "raster/MulDiv.h"
#include "raster/Raster.h"
#include "tests/effects/RegionModel.h"
#include "tests/support/Fixture.h"
#include "tests/support/StyleFrame.h"

using namespace vx;
using namespace vx::test;

namespace {

using TPolygon = std::vector<TPoint>;

// Nonzero winding at the centre (x + ½, y + ½), counting only the edges that cross the
// centre's row at or left of it. A centre on an edge so takes the side to its right: inside
// on a left edge, outside on a right edge. Integer corners never meet a centre's row at a
// corner or along a horizontal edge, so top and bottom need no rule of their own. Doubled
// coordinates keep it exact.
bool InPolygon(const TPolygon& poly, int32_t x, int32_t y) {
  const int64_t cx = 2 * int64_t(x) + 1, cy = 2 * int64_t(y) + 1;
  int winding = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    int64_t x0 = poly[i].X, y0 = poly[i].Y;
    int64_t x1 = poly[(i + 1) % poly.size()].X, y1 = poly[(i + 1) % poly.size()].Y;
    int dir = 1;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dir = -1;
    }
    if (!(2 * y0 < cy && cy < 2 * y1)) continue;
    // Crossing at 2·x0 + (cy − 2·y0)·(x1 − x0)/(y1 − y0), compared with cx.
    if (2 * x0 * (y1 - y0) + (cy - 2 * y0) * (x1 - x0) <= cx * (y1 - y0)) winding += dir;
  }
  return winding != 0;
}

// What a polygon style copies through: the whole picture or nothing to start with, then
// each polygon combined in by one mode.
struct TShapes {
  bool WholeFirst = false;
  int Mode = RGN_OR;
  std::vector<TPolygon> Polygons;

  bool operator()(int32_t x, int32_t y) const {
    bool in = WholeFirst;
    for (const TPolygon& p : Polygons) {
      const bool q = InPolygon(p, x, y);
      in = Mode == RGN_OR ? (in || q) : (in != q);
    }
    return in;
  }
};

TShapes Zigzag(int style, int32_t W, int32_t H, int32_t m) {
  const bool vertical = style == 163;
  const int32_t across = vertical ? W : H, along = vertical ? H : W;
  const int32_t c = across / 2, t = across / 10, s = along / 10;
  TPolygon upper, lower;
  for (int32_t k = 0; k < 12; ++k) {
    const int32_t e = k % 2 == 0 ? c + t - m : c - t - m;
    const int32_t f = k % 2 == 0 ? c + t + m : c - t + m;
    upper.push_back(vertical ? TPoint{e, k * s} : TPoint{k * s, e});
    lower.push_back(vertical ? TPoint{f, k * s} : TPoint{k * s, f});
  }
  TPolygon band = upper;
  band.insert(band.end(), lower.rbegin(), lower.rend());
  return {false, RGN_OR, {band}};
}

TShapes DiamondShredShapes(int32_t W, int32_t H, uint8_t P) {
  const int32_t s = std::min(W, H) / 10 + 1, r = MulDiv(s, P, 50);
  TShapes shapes;
  for (int32_t cx = s; cx - s < W; cx += 2 * s)
    for (int32_t cy = s; cy - s < H; cy += 2 * s)
      shapes.Polygons.push_back({{cx - r, cy}, {cx, cy - r}, {cx + r, cy}, {cx, cy + r}});
  return shapes;
}

// The shapes of each style, from its row of the style table.
TShapes ShapesOf(int style, int32_t W, int32_t H, int32_t X, int32_t Y, uint8_t P) {
  const int32_t hx = W / 2, hy = H / 2, dx = X / 2, dy = Y / 2;
  switch (style) {
    case 154:
      return {false, RGN_OR, {{{0, hy - Y}, {2 * X, hy}, {0, hy + Y}}}};
    case 155:
      return {false, RGN_OR, {{{W, hy - Y}, {W - 2 * X, hy}, {W, hy + Y}}}};
    case 156:
      return {false, RGN_OR, {{{hx - X, 0}, {hx, 2 * Y}, {hx + X, 0}}}};
    case 157:
      return {false, RGN_OR, {{{hx - X, H}, {hx, H - 2 * Y}, {hx + X, H}}}};
    case 158:
      return {false,
              RGN_OR,
              {{{0, hy - Y}, {X, hy}, {0, hy + Y}}, {{W, hy - Y}, {W - X, hy}, {W, hy + Y}}}};
    case 159:
      return {
          false,
          RGN_OR,
          {{{hx - X, 0}, {hx, 2 * Y}, {hx + X, 0}}, {{hx - X, H}, {hx, H - 2 * Y}, {hx + X, H}}}};
    case 160:
      return {false,
              RGN_OR,
              {{{0, hy - dy}, {dx, hy}, {0, hy + dy}},
               {{W, hy - dy}, {W - dx, hy}, {W, hy + dy}},
               {{hx - dx, 0}, {hx, dy}, {hx + dx, 0}},
               {{hx - dx, H}, {hx, H - dy}, {hx + dx, H}}}};
    case 161: {
      const int32_t ex = (W - X) / 2, ey = (H - Y) / 2;
      return {true,
              RGN_XOR,
              {{{0, hy - ey}, {ex, hy}, {0, hy + ey}},
               {{W, hy - ey}, {W - ex, hy}, {W, hy + ey}},
               {{hx - ex, 0}, {hx, ey}, {hx + ex, 0}},
               {{hx - ex, H}, {hx, H - ey}, {hx + ex, H}}}};
    }
    case 162:
      return Zigzag(style, W, H, MulDiv(H / 10, P, 100) + Y / 2);
    case 163:
      return Zigzag(style, W, H, MulDiv(W / 10, P, 100) + X / 2);
    case 164:
      return DiamondShredShapes(W, H, P);
    case 165:
      return {false, RGN_OR, {{{hx - X, hy}, {hx, hy - Y}, {hx + X, hy}, {hx, hy + Y}}}};
    case 166:
      return {true, RGN_XOR, {{{X - hx, hy}, {hx, Y - hy}, {3 * hx - X, hy}, {hx, 3 * hy - Y}}}};
    case 167:
      return {false,
              RGN_XOR,
              {{{-dx, hy}, {hx, -dy}, {2 * hx + dx, hy}, {hx, 2 * hy + dy}},
               {{dx, hy}, {hx, dy}, {2 * hx - dx, hy}, {hx, 2 * hy - dy}}}};
  }
  ADD_FAILURE() << "not a polygon style: " << style;
  return {};
}

// Odd, tall, wide and tiny pictures. The zigzag band reaches the far edge on pictures at
// least 90 pixels long (101 × 53, 130 × 4, 90 × 90 across; 5 × 120, 90 × 90 down) and stops
// short of it on the others.
const TSize kSizes[] = {{37, 23}, {9, 41},   {61, 7},  {1, 1},   {2, 3},
                        {3, 2},   {101, 53}, {5, 120}, {130, 4}, {90, 90}};
const uint8_t kProgress[] = {1, 2, 10, 24, 25, 26, 33, 49, 50, 51, 66, 75, 90, 99};

using TFrame = TStyleFrame;

// ---- The model itself -----------------------------------------------------------------

TEST(PolygonModel, CentresOnEdgesFollowTheLeftTopRule) {
  struct TCase {
    TPolygon Poly;
    std::vector<std::pair<int32_t, int32_t>> In;  // every pixel inside, in a 6 × 6 window
  };
  const TCase cases[] = {
      // A 4 × 3 rectangle holds columns 0…3 and rows 0…2.
      {{{0, 0}, {4, 0}, {4, 3}, {0, 3}},
       {{0, 0},
        {1, 0},
        {2, 0},
        {3, 0},
        {0, 1},
        {1, 1},
        {2, 1},
        {3, 1},
        {0, 2},
        {1, 2},
        {2, 2},
        {3, 2}}},
      // The diagonal from (0, 0) to (4, 4) runs through the centres of (k, k); it is the
      // triangle's right edge, so those pixels stay out.
      {{{0, 0}, {4, 4}, {0, 4}}, {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}},
      // The same diagonal as a left edge: the centres on it are in.
      {{{0, 0}, {4, 0}, {4, 4}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {3, 3}}},
      // Wound the other way round, the same triangle.
      {{{4, 4}, {4, 0}, {0, 0}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {3, 3}}},
      // A diamond of half-diagonal 1: the centres on its upper-left and lower-left edges.
      {{{1, 2}, {2, 1}, {3, 2}, {2, 3}}, {{1, 1}, {1, 2}}},
      // A triangle folded flat onto a line has no inside.
      {{{0, 1}, {0, 3}, {0, 5}}, {}},
  };
  for (const TCase& c : cases) {
    const std::set<std::pair<int32_t, int32_t>> want(c.In.begin(), c.In.end());
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(InPolygon(c.Poly, x, y), want.count({x, y}) == 1)
            << "pixel " << x << "," << y << " of a polygon from " << c.Poly[0].X << ","
            << c.Poly[0].Y;
  }
}

// ---- Exact frames ---------------------------------------------------------------------

TEST(PolygonStyles, FramesMatchTheShapesAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style = 154; style <= 167; ++style)
      for (uint8_t p : kProgress) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(style, p);
        ASSERT_TRUE(
            SameImage(ExpectedFrame(s.W, s.H, ShapesOf(style, s.W, s.H, xy.X, xy.Y, p)), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

// ---- Worked numbers -------------------------------------------------------------------

TEST(PolygonStyles, WorkedShapesOn800x600) {
  struct TCase {
    int Style;
    uint8_t Progress;
    TShapes Shapes;
  };
  const TCase cases[] = {
      {154, 50, {false, RGN_OR, {{{0, 0}, {800, 300}, {0, 600}}}}},
      // The new picture in the four corners outside the diamond.
      {166, 50, {true, RGN_XOR, {{{0, 300}, {400, 0}, {800, 300}, {400, 600}}}}},
      {161,
       50,
       {true,
        RGN_XOR,
        {{{0, 150}, {200, 300}, {0, 450}},
         {{800, 150}, {600, 300}, {800, 450}},
         {{200, 0}, {400, 150}, {600, 0}},
         {{200, 600}, {400, 450}, {600, 600}}}}},
      {162, 50, {false, RGN_OR, {{{0, 180},   {80, 60},   {160, 180}, {240, 60},  {320, 180},
                                  {400, 60},  {480, 180}, {560, 60},  {640, 180}, {720, 60},
                                  {800, 180}, {880, 60},  {880, 420}, {800, 540}, {720, 420},
                                  {640, 540}, {560, 420}, {480, 540}, {400, 420}, {320, 540},
                                  {240, 420}, {160, 540}, {80, 420},  {0, 540}}}}},
  };
  TFrame f(800, 600);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style);
    f.Compose(c.Style, c.Progress);
    EXPECT_TRUE(SameImage(ExpectedFrame(800, 600, c.Shapes), f.Screen));
  }
}

// The bow ties' tips meet at the centre: the horizontal one halfway, the vertical one a
// quarter of the way, whatever the picture's shape. Counted are the old pixels left on the
// middle row (158) or middle column (159) between the two triangles: many a step before
// the meeting, at most the two pixels beside the touching tips at it, none a step after.
TEST(BowTies, TipsMeetHalfwayAcrossAndAQuarterOfTheWayDown) {
  struct TCase {
    int Style;
    int32_t W, H;
    uint8_t Progress;
    int32_t OldOnMiddleLine;
  };
  const TCase cases[] = {
      {158, 800, 600, 49, 18}, {158, 800, 600, 50, 2}, {158, 800, 600, 51, 0},
      {158, 600, 800, 49, 12}, {158, 600, 800, 50, 0}, {158, 600, 800, 51, 0},
      {159, 800, 600, 24, 26}, {159, 800, 600, 25, 2}, {159, 800, 600, 26, 0},
      {159, 600, 800, 24, 34}, {159, 600, 800, 25, 2}, {159, 600, 800, 26, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style << " " << c.W << "x" << c.H
                                    << " progress " << int(c.Progress));
    TFrame f(c.W, c.H);
    f.Compose(c.Style, c.Progress);
    const bool row = c.Style == 158;
    const int32_t n = row ? c.W : c.H;
    int32_t old = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t x = row ? i : c.W / 2, y = row ? c.H / 2 : i;
      if (f.Screen.Pixel(x, y) == f.Old.Pixel(x, y)) ++old;
    }
    EXPECT_EQ(old, c.OldOnMiddleLine);
  }
}

// Half the band's thickness is Y div 2 (X div 2) plus MulDiv(H div 10, Progress, 100): at
// Progress 1 the second term is 0 below 500 pixels and 1 from 500 on.
TEST(Zigzag, HalfThicknessAtTheFirstStep) {
  struct TCase {
    int Style;
    int32_t W, H;
    uint8_t Progress;
    int32_t M;
  };
  const TCase cases[] = {
      {162, 120, 499, 1, 2},    {162, 120, 500, 1, 3},  // Y = 5
      {163, 499, 120, 1, 2},    {163, 500, 120, 1, 3},  // X = 5
      {162, 800, 600, 50, 180}, {163, 600, 800, 50, 180},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style << " " << c.W << "x" << c.H
                                    << " progress " << int(c.Progress));
    TFrame f(c.W, c.H);
    f.Compose(c.Style, c.Progress);
    EXPECT_TRUE(SameImage(ExpectedFrame(c.W, c.H, Zigzag(c.Style, c.W, c.H, c.M)), f.Screen));
  }
}

// The band stops at eleven steps: on a picture under 90 pixels wide its far end never
// reaches the right edge, so the last columns stay old until the end.
TEST(Zigzag, NarrowPicturesKeepTheirFarColumnsOld) {
  TFrame f(89, 40);  // step 8, last point at 88
  f.Compose(162, 99);
  for (int32_t y = 0; y < 40; ++y) EXPECT_EQ(f.Screen.Pixel(88, y), f.Old.Pixel(88, y)) << y;
  EXPECT_EQ(f.Screen.Pixel(87, 20), f.Picture.Pixel(87, 20));
}

// ---- Diamond shred --------------------------------------------------------------------

// The diamonds of one frame, as 4-connected groups of new pixels: their number and the
// distinct left and top edges of their bounding boxes.
struct TBlobs {
  int Count = 0;
  std::set<int32_t> Lefts, Tops;
};
TBlobs FindBlobs(const TBitmap& screen, const TBitmap& picture) {
  const int32_t W = screen.Width(), H = screen.Height();
  std::vector<uint8_t> seen(size_t(W) * H, 0);
  TBlobs blobs;
  std::vector<std::pair<int32_t, int32_t>> stack;
  for (int32_t y0 = 0; y0 < H; ++y0)
    for (int32_t x0 = 0; x0 < W; ++x0) {
      if (seen[size_t(y0) * W + x0] || screen.Pixel(x0, y0) != picture.Pixel(x0, y0)) continue;
      int32_t left = x0, top = y0;
      stack.assign(1, {x0, y0});
      seen[size_t(y0) * W + x0] = 1;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        left = std::min(left, x);
        top = std::min(top, y);
        const std::pair<int32_t, int32_t> next[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& [u, v] : next)
          if (u >= 0 && v >= 0 && u < W && v < H && !seen[size_t(v) * W + u] &&
              screen.Pixel(u, v) == picture.Pixel(u, v)) {
            seen[size_t(v) * W + u] = 1;
            stack.push_back({u, v});
          }
      }
      ++blobs.Count;
      blobs.Lefts.insert(left);
      blobs.Tops.insert(top);
    }
  return blobs;
}

TEST(DiamondShred, ThirtyFiveCellsOfSide122On800x600) {
  TFrame f(800, 600);
  f.Compose(164, 10);  // half-diagonal 12: the diamonds stand apart
  const TBlobs blobs = FindBlobs(f.Screen, f.Picture);
  EXPECT_EQ(blobs.Count, 35);
  const std::set<int32_t> lefts{49, 171, 293, 415, 537, 659, 781};  // centres 61 + 122·k
  const std::set<int32_t> tops{49, 171, 293, 415, 537};
  EXPECT_EQ(blobs.Lefts, lefts);
  EXPECT_EQ(blobs.Tops, tops);
}

TEST(DiamondShred, CellsOfSideTwoBelowTenPixels) {
  // Half-diagonal 1 at Progress 50: each diamond holds the two pixels left of its centre,
  // so the new picture shows in every other column.
  TFrame f(9, 20);
  f.Compose(164, 50);
  EXPECT_TRUE(
      SameImage(ExpectedFrame(9, 20, [](int32_t x, int32_t) { return x % 2 == 0; }), f.Screen));
  // Half-diagonal 0 below Progress 25: no diamond has a pixel, nothing is drawn.
  f.Compose(164, 24);
  EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
}

// The style makes one diamond and repeats its rectangles at every cell; that must be the
// very pixel set of one diamond polygon per cell united one by one.
TEST(DiamondShred, OneRectangleListEqualsOneUnionPerCell) {
  const TSize sizes[] = {{37, 23}, {9, 41},   {61, 7},  {1, 1},   {2, 3},
                         {3, 2},   {101, 53}, {5, 120}, {130, 4}, {640, 360}};
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    TBitmap expected(s.W, s.H);
    const int32_t c = std::min(s.W, s.H) / 10 + 1;
    for (int p = 1; p <= 99; ++p) {
      SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " progress " << p);
      const int32_t r = MulDiv(c, p, 50);
      TRegion all;
      for (int32_t cx = c; cx - c < s.W; cx += 2 * c)
        for (int32_t cy = c; cy - c < s.H; cy += 2 * c) {
          TRegion one = CreatePolyRgn({cx - r, cy, cx, cy - r, cx + r, cy, cx, cy + r});
          if (all.IsNull())
            all = std::move(one);
          else
            ASSERT_NE(CombineRgn(all, all, one, RGN_OR), ERROR_REGION);
        }
      expected.Assign(f.Old);
      ClipAndCopy(expected, f.Picture, s.W, s.H, std::move(all));
      f.Compose(164, uint8_t(p));
      ASSERT_TRUE(SameImage(TImage(expected), f.Screen));
    }
  }
}

}  // namespace
