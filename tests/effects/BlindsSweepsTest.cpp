// The blind, sweep, rectangle, rotation, spiral and circular-shred styles 137–153, frame
// by frame, against per-pixel models of their shapes written from the shapes' geometry
// (slat periods, cells, sectors, polygons, circles) rather than from rectangle lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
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

// Odd, tall, wide and tiny pictures; 45 × 40 and 40 × 45 put a band centre of the
// travelling rectangles exactly on the far edge; 60 × 19 is too flat for their bands.
constexpr TSize kSizes[] = {{37, 23}, {9, 41},  {61, 7},  {1, 1},   {2, 3},    {3, 2},   {1, 9},
                            {9, 1},   {45, 40}, {40, 45}, {60, 19}, {101, 53}, {83, 64}, {130, 4}};
constexpr uint8_t kProgress[] = {1, 2, 10, 25, 33, 49, 50, 51, 67, 75, 90, 98, 99};

using TFrame = TStyleFrame;

// ---- Slats, cells and bands -----------------------------------------------------------

// Open part of a regular blind at position p: the slat of p's period 2s is open 2a wide
// about the period's middle.
bool InBlind(int32_t p, int32_t s, int32_t a) {
  const int32_t c = (p / (2 * s)) * 2 * s + s;
  return p >= c - a && p < c + a;
}
// Uneven blind from the near edge: open over the first `open` pixels of each period.
bool InSlatFromStart(int32_t p, int32_t period, int32_t open) {
  return p % period < open;
}
// From the far edge: the same, counted back from the far edge.
bool InSlatFromEnd(int32_t p, int32_t size, int32_t period, int32_t open) {
  return (size - 1 - p) % period < open;
}
// Bands centred at −n + 3nk, only those whose centre lies before the far edge.
bool InBands(int32_t p, int32_t size, int32_t n, int32_t a) {
  for (int64_t c = -n; c < size; c += 3 * int64_t(n))
    if (p >= c - a && p < c + a) return true;
  return false;
}

// The shape of a slat, cell or band style at (X, Y, Progress); nothing for a period of 0.
TPixelPredicate SlatModel(int style, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t P) {
  const auto nothing = [](int32_t, int32_t) { return false; };
  switch (style) {
    case 137: {
      const int32_t s = W / 40 + 1, a = MulDiv(s, P, 100);
      return [=](int32_t x, int32_t) { return InBlind(x, s, a); };
    }
    case 138: {
      const int32_t s = H / 40 + 1, a = MulDiv(s, P, 100);
      return [=](int32_t, int32_t y) { return InBlind(y, s, a); };
    }
    case 139:
    case 140: {
      if (X == 0) return nothing;
      const int32_t a = MulDiv(X, P, 100);
      if (style == 139) return [=](int32_t x, int32_t) { return InSlatFromStart(x, X, a); };
      return [=](int32_t x, int32_t) { return InSlatFromEnd(x, W, X, a); };
    }
    case 141:
    case 142: {
      if (Y == 0) return nothing;
      const int32_t a = MulDiv(Y, P, 100);
      if (style == 141) return [=](int32_t, int32_t y) { return InSlatFromStart(y, Y, a); };
      return [=](int32_t, int32_t y) { return InSlatFromEnd(y, H, Y, a); };
    }
    case 143: {
      const int32_t s = std::min(W, H) / 10 + 1, a = MulDiv(s, P, 100);
      return [=](int32_t x, int32_t y) { return InBlind(x, s, a) && InBlind(y, s, a); };
    }
    case 146:
    case 147: {
      const int32_t n = H / 20;
      if (X == 0 || n == 0) return nothing;
      const int32_t a = MulDiv(n, P, 100), c = MulDiv(X, P, 100);
      return [=](int32_t x, int32_t y) {
        const bool slat = style == 146 ? InSlatFromStart(x, X, c) : InSlatFromEnd(x, W, X, c);
        return slat || InBands(y, H, n, a);
      };
    }
    case 148:
    case 149: {
      const int32_t n = W / 20;
      if (Y == 0 || n == 0) return nothing;
      const int32_t a = MulDiv(n, P, 100), c = MulDiv(Y, P, 100);
      return [=](int32_t x, int32_t y) {
        const bool slat = style == 148 ? InSlatFromStart(y, Y, c) : InSlatFromEnd(y, H, Y, c);
        return slat || InBands(x, W, n, a);
      };
    }
  }
  ADD_FAILURE() << "not a slat style: " << style;
  return nothing;
}

constexpr int kSlatStyles[] = {137, 138, 139, 140, 141, 142, 143, 146, 147, 148, 149};

TEST(SlatStyles, FramesMatchTheShapeAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style : kSlatStyles)
      for (uint8_t p : kProgress) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(style, p);
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, SlatModel(style, s.W, s.H, xy.X, xy.Y, p)),
                              f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

// Which columns (rows) of a worked example are new: a list of [from, to) runs.
struct TRun {
  int32_t From, To;
};
::testing::AssertionResult ColumnsAre(const TFrame& f, bool alongX, const std::vector<TRun>& runs) {
  const int32_t size = alongX ? f.W : f.H;
  for (int32_t p = 0; p < size; ++p) {
    bool want = false;
    for (const TRun& r : runs) want = want || (p >= r.From && p < r.To);
    const TPixel px = alongX ? f.Screen.Pixel(p, f.H / 2) : f.Screen.Pixel(f.W / 2, p);
    const bool got = px >> 20 == TPixel(kNewTag);
    if (got != want)
      return ::testing::AssertionFailure() << "position " << p << (got ? " new" : " old");
  }
  return ::testing::AssertionSuccess();
}

TEST(SlatStyles, WorkedExamples) {
  TFrame f(800, 600);
  // Blind vertically at 50: s = 21, a = 11, slats centred on 21, 63, …, 819; the first
  // is (10, 0, 32, 600), the nineteenth (766, 0, 788, 600), and the twentieth (808, 0,
  // 830, 600) lies past the right edge.
  f.Compose(137, 50);
  std::vector<TRun> slats;
  for (int32_t c = 21; c <= 777; c += 42) slats.push_back({c - 11, c + 11});
  EXPECT_TRUE(ColumnsAre(f, true, slats));
  // Uneven blind from left at 50: X = 400, slats (0, 0, 200, 600) and (400, 0, 600, 600).
  f.Compose(139, 50);
  EXPECT_TRUE(ColumnsAre(f, true, {{0, 200}, {400, 600}}));
  // From the right: (600, 0, 800, 600) and (200, 0, 400, 600).
  f.Compose(140, 50);
  EXPECT_TRUE(ColumnsAre(f, true, {{200, 400}, {600, 800}}));
  // From the top at 50: Y = 300, slats 150 rows tall at 0 and 300.
  f.Compose(141, 50);
  EXPECT_TRUE(ColumnsAre(f, false, {{0, 150}, {300, 450}}));
  f.Compose(142, 50);
  EXPECT_TRUE(ColumnsAre(f, false, {{150, 300}, {450, 600}}));
}

TEST(SlatStyles, ZeroPeriodOrNoBandUnitLeavesTheOldFrame) {
  struct TCase {
    int Style;
    TSize Size;
    uint8_t Progress;
  };
  const TCase cases[] = {
      {139, {49, 30}, 1},  // X = MulDiv(49, 1, 100) = 0
      {140, {49, 30}, 1}, {141, {30, 49}, 1}, {142, {30, 49}, 1}, {146, {49, 30}, 1},
      {147, {49, 30}, 1}, {148, {30, 49}, 1}, {149, {30, 49}, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style);
    TFrame f(c.Size.W, c.Size.H);
    f.Compose(c.Style, c.Progress);
    EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
  }
  // Less than 20 rows (columns) high: no bands, so 146 and 147 (148 and 149) draw nothing
  // at any progress.
  for (int style : {146, 147, 148, 149}) {
    const bool flat = style <= 147;
    TFrame f(flat ? 300 : 19, flat ? 19 : 300);
    for (int p = 1; p <= 99; ++p) {
      f.Compose(style, uint8_t(p));
      ASSERT_TRUE(SameImage(TImage(f.Old), f.Screen)) << style << " at " << p;
    }
  }
}

TEST(SlatStyles, TravellingRectangleBandsStayClearOfTheTopEdge) {
  // 200 × 100 (n = 5) at 99: bands a = 5 about −5, 10, 25, …; the first never enters the
  // picture, so only the slats reach the top rows, and rows 5 … 14 are whole band.
  TFrame f(200, 100);
  f.CallAt(146, 1, 1, 99);  // slats 1 apart, MulDiv(1, 99, 100) = 1 wide: everything
  EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
  f.CallAt(146, 3, 3, 49);  // slats (3k, 3k + 1), bands 2 · MulDiv(5, 49, 100) = 4 high
  for (int32_t x = 0; x < 200; ++x) {
    const bool slat = x % 3 == 0;
    for (int32_t y = 0; y < 100; ++y) {
      const int32_t k = (y + 5 + 7) / 15;  // nearest band centre −5 + 15k
      const int32_t c = -5 + 15 * k;
      const bool band = c < 100 && y >= c - 2 && y < c + 2;  // no band about 100
      ASSERT_EQ(f.Screen.Pixel(x, y) >> 20, TPixel(slat || band ? kNewTag : kOldTag))
          << x << "," << y;
    }
  }
}

// ---- Polygons: sweeps and rotating shapes ---------------------------------------------

constexpr long double kPi = std::numbers::pi_v<long double>;

// Nonzero winding at the pixel's centre (x + ½, y + ½); a centre exactly on an edge
// counts that edge as lying to its left, so it is inside on left edges and outside on
// right edges. Done on doubled coordinates, exactly.
bool InPolygon(const std::vector<TPoint>& pts, int32_t x, int32_t y) {
  const int64_t X2 = 2 * int64_t(x) + 1, Y2 = 2 * int64_t(y) + 1;
  int winding = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    TPoint p = pts[i], q = pts[(i + 1) % pts.size()];
    if (p.Y == q.Y) continue;
    int dir = 1;
    if (p.Y > q.Y) {
      std::swap(p, q);
      dir = -1;
    }
    if (Y2 < 2 * int64_t(p.Y) || Y2 > 2 * int64_t(q.Y)) continue;
    const int64_t d = int64_t(q.Y) - p.Y;
    // The edge's x at the centre's height, times 2d, against the centre's x times 2d.
    const int64_t at = 2 * int64_t(p.X) * d + (Y2 - 2 * int64_t(p.Y)) * (int64_t(q.X) - p.X);
    if (at <= X2 * d) winding += dir;
  }
  return winding != 0;
}

TPixelPredicate PolygonModel(std::vector<TPoint> pts) {
  return [pts = std::move(pts)](int32_t x, int32_t y) { return InPolygon(pts, x, y); };
}

// The sweep: the centre and one arc point per percent from twelve o'clock, 3.6° apart,
// on a circle through the corners.
std::vector<TPoint> SweepPolygon(int32_t W, int32_t H, int32_t P, int sign) {
  const int32_t cx = W / 2, cy = H / 2;
  const long double R =
      std::ceil(std::hypot(static_cast<long double>(cx), static_cast<long double>(cy)));
  const long double start = -kPi / 2;
  const long double end = sign * (static_cast<long double>(P) * kPi / 50) - kPi / 2;
  const long double step = (end - start) / P;
  std::vector<TPoint> pts{{cx, cy}};
  long double a = start;
  for (int32_t k = 0; k < P; ++k, a += step)
    pts.push_back({cx + int32_t(std::nearbyint(R * std::cos(a))),
                   cy + int32_t(std::nearbyint(R * std::sin(a)))});
  return pts;
}

// Turns the points by `angle` about (px, py); with y downward positive is clockwise.
void Turn(std::vector<TPoint>& pts, int32_t px, int32_t py, long double angle) {
  const long double c = std::cos(angle), s = std::sin(angle);
  for (TPoint& p : pts) {
    const long double dx = p.X - px, dy = p.Y - py;
    p = {px + int32_t(std::nearbyint(dx * c - dy * s)),
         py + int32_t(std::nearbyint(dx * s + dy * c))};
  }
}

// The shape of 150, 151 or 152 at (X, Y), turned clockwise (+1) or anticlockwise (−1).
std::vector<TPoint> TurnedShape(int style, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t P,
                                int direction) {
  const int32_t cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  std::vector<TPoint> pts;
  if (style == 151)
    pts = {{cx - 2 * X, cy}, {cx - hx, cy - hy}, {cx, cy - 2 * Y}, {cx + hx, cy - hy},
           {cx + 2 * X, cy}, {cx + hx, cy + hy}, {cx, cy + 2 * Y}, {cx - hx, cy + hy}};
  else
    pts = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
  const int32_t px = style == 152 ? X : cx, py = style == 152 ? Y : cy;
  Turn(pts, px, py, direction * (static_cast<long double>(P) * kPi / 50));
  return pts;
}

int DirectionOf(const TBitmap& picture) {
  return (picture.Handle() & 1u) != 0 ? -1 : +1;
}

TEST(Sweeps, FramesMatchTheSectorAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style : {144, 145})
      for (uint8_t p : kProgress) {
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(style, p);
        const TPixelPredicate model =
            PolygonModel(SweepPolygon(s.W, s.H, p, style == 144 ? 1 : -1));
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, model), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

TEST(Sweeps, OpenFromTwelveOClockTheirOwnWay) {
  TFrame f(201, 151);
  const int32_t cx = 100, cy = 75;
  for (int style : {144, 145}) {
    SCOPED_TRACE(style);
    // Progress 1: the centre and one arc point, nothing drawn.
    f.Compose(style, 1);
    EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
    // Progress 50: 176.4° from twelve o'clock, on the right for 144 and the left for 145.
    f.Compose(style, 50);
    const int32_t drawnSide = style == 144 ? 1 : -1;
    for (int32_t d : {5, 40, 90}) {
      EXPECT_EQ(f.Screen.Pixel(cx + drawnSide * d, cy) >> 20, TPixel(kNewTag)) << d;
      EXPECT_EQ(f.Screen.Pixel(cx - drawnSide * d, cy) >> 20, TPixel(kOldTag)) << d;
    }
    // Just short of six o'clock on the drawn side (3.6° are still missing) is old.
    EXPECT_EQ(f.Screen.Pixel(cx + drawnSide, cy + 70) >> 20, TPixel(kOldTag));
    EXPECT_EQ(f.Screen.Pixel(cx + drawnSide * 10, cy + 70) >> 20, TPixel(kNewTag));
    // Progress 99: all but 7.2° left of (145: right of) twelve o'clock, corners included.
    f.Compose(style, 99);
    for (auto [x, y] : {std::pair{2, 2}, {198, 2}, {2, 148}, {198, 148}})
      EXPECT_EQ(f.Screen.Pixel(x, y) >> 20, TPixel(kNewTag)) << x << "," << y;
    EXPECT_EQ(f.Screen.Pixel(cx - drawnSide * 3, 5) >> 20, TPixel(kOldTag));
  }
}

TEST(RotatingShapes, FramesMatchTheTurnedPolygonAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    const int direction = DirectionOf(f.Picture);
    for (int style : {150, 151, 152})
      for (uint8_t p : kProgress) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(style, p);
        const TPixelPredicate model =
            PolygonModel(TurnedShape(style, s.W, s.H, xy.X, xy.Y, p, direction));
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, model), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

// Two pictures of one size, one with an even handle and one with an odd one.
struct TPicturePair {
  std::vector<std::unique_ptr<TBitmap>> Made;
  TBitmap* Even = nullptr;
  TBitmap* Odd = nullptr;
  TPicturePair(int32_t W, int32_t H) {
    while (Even == nullptr || Odd == nullptr) {
      Made.push_back(std::make_unique<TBitmap>(W, H));
      FillUnique(*Made.back(), kNewTag);
      ((Made.back()->Handle() & 1u) != 0 ? Odd : Even) = Made.back().get();
    }
  }
};

TEST(RotatingShapes, EvenHandlesTurnClockwiseOddOnesAnticlockwiseOnEveryFrame) {
  const int32_t W = 91, H = 67;
  TBitmap oldFrame(W, H), screen(W, H);
  FillUnique(oldFrame, kOldTag);
  TPicturePair pictures(W, H);
  TRandSeedScope keep(0x5EED);
  for (int style : {150, 151, 152})
    for (TBitmap* picture : {pictures.Even, pictures.Odd}) {
      const int direction = picture == pictures.Even ? 1 : -1;
      int framesThatTell = 0;
      for (int p = 1; p <= 99; ++p) {
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " direction " << direction << " progress " << p);
        const TProgressXY xy = ScaleProgress(W, H, p);
        ComposeFrame(style, screen, oldFrame, *picture, uint8_t(p));
        const TImage turned =
            ExpectedFrame(W, H, PolygonModel(TurnedShape(style, W, H, xy.X, xy.Y, p, direction)));
        const TImage other =
            ExpectedFrame(W, H, PolygonModel(TurnedShape(style, W, H, xy.X, xy.Y, p, -direction)));
        ASSERT_TRUE(SameImage(turned, screen));
        framesThatTell += turned.Px != other.Px;
      }
      // Most frames tell the two ways apart (not those of a quarter or half turn of a
      // symmetric shape, nor the first ones, where the shape is a few pixels).
      EXPECT_GT(framesThatTell, 50);
      // Choosing the way draws nothing from the shared generator.
      EXPECT_EQ(GetRandSeed(), 0x5EEDu);
    }
}

TEST(RotatingShapes, StarArmLiesBelowTheAxisWhenTurningClockwise) {
  // 400 × 200 at 10: X = 40, Y = 20, the star's right tip 80 right of the centre, turned
  // by 36°. Fifty pixels out along that arm lies below the axis for a clockwise turn and
  // above it for an anticlockwise one.
  const int32_t W = 400, H = 200, cx = 200, cy = 100;
  TBitmap oldFrame(W, H), screen(W, H);
  FillUnique(oldFrame, kOldTag);
  TPicturePair pictures(W, H);
  ComposeFrame(151, screen, oldFrame, *pictures.Even, 10);
  EXPECT_EQ(screen.Pixel(cx + 40, cy + 29) >> 20, TPixel(kNewTag));
  EXPECT_EQ(screen.Pixel(cx + 40, cy - 30) >> 20, TPixel(kOldTag));
  ComposeFrame(151, screen, oldFrame, *pictures.Odd, 10);
  EXPECT_EQ(screen.Pixel(cx + 40, cy + 29) >> 20, TPixel(kOldTag));
  EXPECT_EQ(screen.Pixel(cx + 40, cy - 30) >> 20, TPixel(kNewTag));
}

TEST(RotatingShapes, SpiralTurnsAboutThePointOnTheDiagonal) {
  // At 50 the pivot (X, Y) is the centre and the spiral is the rotating rectangle; at 25
  // it is not, and the rectangle lies elsewhere.
  TFrame f(120, 80);
  f.Compose(150, 50);
  const TImage rectangle(f.Screen);
  f.Compose(152, 50);
  EXPECT_TRUE(SameImage(rectangle, f.Screen));
  f.Compose(150, 25);
  const TImage quarter(f.Screen);
  f.Compose(152, 25);
  EXPECT_FALSE(SameImage(quarter, f.Screen));
}

// ---- Circular shred -------------------------------------------------------------------

TPixelPredicate CircleModel(int32_t W, int32_t H, int32_t P) {
  const int32_t a = std::min(W, H) / 10 + 1, r = MulDiv(3 * a, P, 200);
  return [=](int32_t x, int32_t y) {
    for (int32_t cx = a; cx - a < W; cx += 2 * a)
      for (int32_t cy = a; cy - a < H; cy += 2 * a)
        if (InRoundRect(cx - r, cy - r, cx + r, cy + r, 2 * int64_t(r), 2 * int64_t(r), x, y))
          return true;
    return false;
  };
}

TEST(CircularShred, FramesMatchTheCirclesAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (uint8_t p : kProgress) {
      SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " progress " << int(p));
      f.Compose(153, p);
      ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, CircleModel(s.W, s.H, p)), f.Screen));
      ASSERT_FALSE(f.Screen.Canvas().HasClip());
    }
  }
}

TEST(CircularShred, TheCellCornersAreTheLastToGoAndGoByTheEnd) {
  // 200 × 100: a = 11, cells 22 apart. At 67 the radius is MulDiv(33, 67, 200) = 11: a
  // circle reaches its cell's edges but not the corner between four cells; at 100 the
  // radius MulDiv(33, 100, 200) = 17 exceeds a cell's half-diagonal and covers all.
  TFrame f(200, 100);
  f.Compose(153, 67);
  EXPECT_EQ(f.Screen.Pixel(21, 11) >> 20, TPixel(kNewTag));
  EXPECT_EQ(f.Screen.Pixel(22, 22) >> 20, TPixel(kOldTag));
  f.CallAt(153, 200, 100, 100);
  EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
}

// ---- All of them ----------------------------------------------------------------------

TEST(BlindsAndSweeps, NoStyleDrawsFromTheSharedGenerator) {
  TFrame f(57, 43);
  TRandSeedScope keep(12345);
  for (int style = 137; style <= 153; ++style)
    for (uint8_t p : kProgress) f.Compose(style, p);
  EXPECT_EQ(GetRandSeed(), 12345u);
}

}  // namespace
