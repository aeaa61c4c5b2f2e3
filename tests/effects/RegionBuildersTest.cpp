#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "effects/ComplexRegion.h"
#include "effects/RegionBuilders.h"
#include "raster/MulDiv.h"
#include "raster/Random.h"
#include "raster/Region.h"
#include "tests/effects/RegionModel.h"

using namespace vx;
using namespace vx::test;

namespace {

bool SameRegion(const TRegion& a, const TRegion& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  const auto x = a.Boxes(), y = b.Boxes();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i].x1 != y[i].x1 || x[i].y1 != y[i].y1 || x[i].x2 != y[i].x2 || x[i].y2 != y[i].y2)
      return false;
  return true;
}

// ---- Bars -----------------------------------------------------------------------------

TEST(BarsRgn, BarThicknessFollowsTheSmallerSide) {
  struct TCase {
    int32_t W, H, B;
  };
  const TCase cases[] = {{100, 60, 2},  {60, 100, 2}, {49, 300, 1}, {50, 50, 2},
                         {200, 151, 4}, {1, 1, 1},    {7, 2, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    // At extent W (H) the first-wave bars are whole and the second wave has not begun.
    TRegion rows = CreateBarsRgn(c.W, 0, c.W, c.H, 2, 0);
    EXPECT_TRUE(
        RegionMatches(rows, c.W, c.H, [&](int32_t, int32_t y) { return (y / c.B) % 2 == 0; }));
    TRegion cols = CreateBarsRgn(0, c.H, c.W, c.H, 0, 2);
    EXPECT_TRUE(
        RegionMatches(cols, c.W, c.H, [&](int32_t x, int32_t) { return (x / c.B) % 2 == 0; }));
  }
}

TEST(BarsRgn, WavesFollowKindAndExtent) {
  struct TSize {
    int32_t W, H;
  };
  const TSize sizes[] = {{100, 60}, {37, 23}, {9, 41}, {61, 7}, {1, 1}, {2, 3}, {151, 120}};
  struct TKinds {
    int32_t KX, KY;
  };
  const TKinds kinds[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {0, 2}, {0, 3},
                          {0, 4}, {0, 5}, {1, 1}, {2, 2}, {4, 5}, {3, 3}, {5, 2}};
  // Extents as fractions (in 1/6) of the size, from nothing to twice the size.
  const int sixths[] = {0, 1, 3, 5, 6, 7, 9, 11, 12};
  for (const TSize& s : sizes)
    for (const TKinds& k : kinds)
      for (int f : sixths) {
        const int32_t EX = k.KX ? s.W * f / 6 : 0, EY = k.KY ? s.H * f / 6 : 0;
        SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " extents " << EX << "," << EY
                                        << " kinds " << k.KX << "," << k.KY);
        const int32_t B = std::min(s.W, s.H) / 50 + 1;
        TRegion r = CreateBarsRgn(EX, EY, s.W, s.H, k.KX, k.KY);
        ASSERT_TRUE(RegionMatches(r, s.W, s.H, BarsModel(EX, EY, s.W, s.H, B, k.KX, k.KY)));
      }
}

TEST(BarsRgn, ZeroExtentIsAnEmptyRegionAndNoKindIsNoRegion) {
  TRegion r = CreateBarsRgn(0, 0, 100, 60, 1, 0);
  ASSERT_FALSE(r.IsNull());
  EXPECT_TRUE(r.IsEmpty());
  TRegion v = CreateBarsRgn(0, 0, 100, 60, 0, 5);
  ASSERT_FALSE(v.IsNull());
  EXPECT_TRUE(v.IsEmpty());
  // Neither direction adds a rectangle.
  EXPECT_TRUE(CreateBarsRgn(0, 0, 100, 60, 0, 0).IsNull());
}

TEST(BarsRgn, DrawsNoRandomNumbers) {
  const uint32_t seed = 1234;
  TRandSeedScope scope(seed);
  (void)CreateBarsRgn(70, 30, 100, 60, 1, 4);
  EXPECT_EQ(GetRandSeed(), seed);
}

// ---- Shreds ---------------------------------------------------------------------------

struct TShredSize {
  int32_t W, H, S, RemX, RemY;
};
// Pitch and remainders as the worked numbers give them.
const TShredSize kShredSizes[] = {{800, 600, 4, 0, 0}, {403, 201, 2, 1, 1}, {603, 401, 3, 0, 2},
                                  {37, 23, 1, 0, 0},   {1, 1, 1, 0, 0},     {199, 600, 1, 0, 0},
                                  {600, 200, 2, 0, 0}};

int64_t ShredDraws(const TShredSize& s, int32_t KX, int32_t KY) {
  return (KX ? (s.H + s.S - 1) / s.S : 0) + (KY ? (s.W + s.S - 1) / s.S : 0);
}

TEST(ShredsRgn, StripsFollowTheirDrawsInOrder) {
  struct TCase {
    int Size;
    int32_t EXnum, EYnum, KX, KY;  // extents in 1/4 of the size
  };
  const TCase cases[] = {
      {0, 0, 0, 1, 0}, {0, 1, 0, 2, 0}, {0, 2, 0, 3, 0}, {0, 3, 0, 4, 0}, {0, 0, 2, 0, 1},
      {0, 0, 4, 0, 2}, {0, 1, 3, 3, 3}, {0, 2, 2, 4, 4}, {1, 1, 1, 1, 2}, {1, 3, 0, 3, 0},
      {1, 0, 2, 0, 4}, {1, 4, 4, 2, 1}, {2, 1, 2, 1, 3}, {2, 2, 1, 3, 1}, {2, 4, 0, 4, 0},
      {3, 0, 0, 4, 4}, {3, 2, 2, 1, 1}, {3, 4, 4, 3, 3}, {4, 0, 0, 1, 1}, {4, 4, 4, 4, 4},
      {5, 1, 2, 2, 2}, {5, 0, 3, 0, 3}, {6, 2, 1, 1, 3}, {6, 3, 3, 4, 2},
  };
  uint32_t seed = 0x9E3779B9u;
  TRandSeedScope keep(0);
  for (const TCase& c : cases) {
    const TShredSize& s = kShredSizes[c.Size];
    const int32_t EX = s.W * c.EXnum / 4, EY = s.H * c.EYnum / 4;
    SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " extents " << EX << "," << EY
                                    << " kinds " << c.KX << "," << c.KY);
    seed = NextRandSeed(seed ^ 0x5bd1e995u);
    SetRandSeed(seed);
    TRegion r = CreateShredsRgn(EX, EY, s.W, s.H, c.KX, c.KY);
    EXPECT_EQ(GetRandSeed(), SeedAfter(seed, ShredDraws(s, c.KX, c.KY)));
    SetRandSeed(seed);
    const TShredModel model(s.W, s.H, EX, EY, c.KX, c.KY, s.S);
    ASSERT_EQ(s.RemX, model.RemX);
    ASSERT_EQ(s.RemY, model.RemY);
    ASSERT_TRUE(RegionMatches(r, s.W, s.H, model));
  }
}

TEST(ShredsRgn, ZeroExtentDrawsAroundZeroAndDropsShortStrips) {
  const int32_t W = 800, H = 600, J = 80;
  TRandSeedScope keep(0);
  for (int32_t kind : {1, 2, 3, 4}) {
    SCOPED_TRACE(kind);
    const uint32_t seed = 77u + uint32_t(kind);
    SetRandSeed(seed);
    TRegion r = CreateShredsRgn(0, 0, W, H, kind, 0);
    SetRandSeed(seed);
    const TShredModel model(W, H, 0, 0, kind, 0, 4);
    ASSERT_EQ(model.LX.size(), 150u);
    int positive = 0, nonPositive = 0;
    for (int32_t L : model.LX) {
      EXPECT_GE(L, -J);
      EXPECT_LT(L, J);
      const bool shows = kind <= 2 ? L > 0 : L / 2 > 0;
      (shows ? positive : nonPositive)++;
    }
    // The case only tells something when both kinds of strip occur.
    EXPECT_GT(positive, 0);
    EXPECT_GT(nonPositive, 0);
    EXPECT_TRUE(RegionMatches(r, W, H, model));
  }
}

TEST(ShredsRgn, FullExtentStillDrawsAndCoversExactly) {
  // At full extent every strip is exactly the extent long, yet each strip still draws.
  const int32_t W = 37, H = 23;
  TRandSeedScope keep(0);
  struct TCase {
    int32_t KX, KY;
    TPixelPredicate Uncovered;
  };
  const TCase cases[] = {
      {1, 0, [](int32_t, int32_t) { return false; }},
      {2, 0, [](int32_t, int32_t) { return false; }},
      // Odd sizes: kind 3 leaves the last column (row), kind 4 the middle one.
      {3, 0, [&](int32_t x, int32_t) { return x == W - 1; }},
      {4, 0, [&](int32_t x, int32_t) { return x == W / 2; }},
      {0, 3, [&](int32_t, int32_t y) { return y == H - 1; }},
      {0, 4, [&](int32_t, int32_t y) { return y == H / 2; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kinds " << c.KX << "," << c.KY);
    const uint32_t seed = 4242;
    SetRandSeed(seed);
    TRegion r = CreateShredsRgn(c.KX ? W : 0, c.KY ? H : 0, W, H, c.KX, c.KY);
    EXPECT_EQ(GetRandSeed(), SeedAfter(seed, c.KX ? H : W));
    EXPECT_TRUE(RegionMatches(r, W, H, [&](int32_t x, int32_t y) { return !c.Uncovered(x, y); }));
  }
}

// ---- Speckle --------------------------------------------------------------------------

struct TSpeckleModel {
  int32_t W, H, E, Kind, Sz, Pitch, N, T;
  bool AlongX;
  std::vector<std::vector<int32_t>> Kept;  // per row (column) of squares, the kept i

  // Draws the way the builder does: rows (columns) in order, i from N down to 1.
  void Draw() {
    const int32_t across = AlongX ? H : W;
    for (int32_t p = 0; p < across; p += Pitch) {
      std::vector<int32_t>& kept = Kept.emplace_back();
      for (int32_t i = N; i >= 1; --i)
        if (Random(i) <= (i <= T ? 1 : 0)) kept.push_back(i);
    }
  }

  bool operator()(int32_t x, int32_t y) const {
    const int32_t size = AlongX ? W : H;
    const int32_t pos = AlongX ? x : y, across = AlongX ? y : x;
    for (size_t r = 0; r < Kept.size(); ++r) {
      const int32_t start = int32_t(r) * Pitch;
      if (across < start || across >= start + Sz) continue;
      if (Kind == 1) {
        if (pos >= size - E && pos < size) return true;
        for (int32_t i : Kept[r])
          if (pos >= size - E - i * Sz && pos < size - E - i * Sz + Sz) return true;
      } else {
        if (pos >= 0 && pos < E) return true;
        for (int32_t i : Kept[r])
          if (pos >= E + i * Sz - Sz && pos < E + i * Sz) return true;
      }
    }
    return false;
  }
};

TEST(SpeckleRgn, BandAndSquaresFollowTheZoneAndTheDraws) {
  struct TCase {
    int32_t W, H, E, Kind;
    bool AlongX;
    int32_t Sz, Pitch, N, T;  // from Zone = size div 10 while the extent is short of the size
  };
  const TCase cases[] = {
      {800, 200, 100, 1, true, 4, 2, 20, 15},  // Zone 80
      {800, 200, 0, 2, true, 4, 2, 20, 15},
      {800, 61, 799, 7, true, 4, 2, 20, 15},
      {200, 800, 300, 1, false, 4, 2, 20, 15},  // Zone 80 down
      {200, 800, 450, 2, false, 4, 2, 20, 15},
      {100, 30, 40, 1, true, 2, 1, 5, 3},    // Zone 10: Sz raised to 2
      {37, 23, 5, 2, true, 2, 1, 1, 1},      // Zone 3
      {37, 23, 12, 1, false, 2, 1, 1, 0},    // Zone 2
      {1000, 9, 1000, 1, true, 2, 1, 0, 0},  // extent reached: Zone 0, band only
      {9, 1000, 1000, 2, false, 2, 1, 0, 0},
  };
  TRandSeedScope keep(0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " extent " << c.E << " kind " << c.Kind
                                    << (c.AlongX ? " along x" : " along y"));
    const uint32_t seed = 0xC0FFEEu + uint32_t(c.W * 31 + c.E);
    SetRandSeed(seed);
    TRegion r = c.AlongX ? CreateSpeckleRgn(c.E, 0, c.W, c.H, c.Kind, 0)
                         : CreateSpeckleRgn(0, c.E, c.W, c.H, 0, c.Kind);
    const int32_t rows = ((c.AlongX ? c.H : c.W) + c.Pitch - 1) / c.Pitch;
    EXPECT_EQ(GetRandSeed(), SeedAfter(seed, int64_t(rows) * c.N));
    SetRandSeed(seed);
    TSpeckleModel model{c.W, c.H, c.E, c.Kind, c.Sz, c.Pitch, c.N, c.T, c.AlongX, {}};
    model.Draw();
    ASSERT_TRUE(RegionMatches(r, c.W, c.H, model));
  }
}

TEST(SpeckleRgn, NearestSquaresAlwaysShowAndNothingLiesPastTheZone) {
  // W = 800: Zone 80, Sz 4, T 15, so squares 1 and 2 beyond the band front always stay.
  const int32_t W = 800, H = 50, E = 300;
  TRandSeedScope keep(0);
  for (uint32_t seed : {1u, 2u, 99u, 0xFFFFFFFFu}) {
    SetRandSeed(seed);
    TRegion r = CreateSpeckleRgn(E, 0, W, H, 1, 0);
    for (int32_t y = 0; y < H; ++y) {
      for (int32_t x = W - E - 8; x < W; ++x) ASSERT_TRUE(r.Contains(x, y)) << x << "," << y;
      for (int32_t x = 0; x < W - E - 80; ++x) ASSERT_FALSE(r.Contains(x, y)) << x << "," << y;
    }
  }
}

// The speckles as a plain list of rectangles united at the end, the way the builder made
// them before it put them into bands directly: the same draws, and the region it must give,
// box for box.
TRegion SpeckleByRectangles(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                            int32_t KindY) {
  const auto zone = [](int32_t extent, int32_t size) {
    const int32_t z = extent < size ? size / 10 : 0;
    const int32_t sz = std::max(z / 20, 2);
    return std::array<int32_t, 4>{sz, sz / 2, z / sz, (3 * z) / (4 * sz)};  // Sz, Pitch, N, T
  };
  const auto keep = [](int32_t i, int32_t T) { return Random(i) <= (i <= T ? 1 : 0); };
  TComplexRegion rgn;
  if (KindX != 0) {
    const auto [Sz, Pitch, N, T] = zone(ExtentX, W);
    for (int32_t y = 0; y < H; y += Pitch) {
      rgn.AddRect(KindX == 1 ? W - ExtentX : 0, y, KindX == 1 ? W : ExtentX, y + Sz);
      for (int32_t i = N; i >= 1; --i)
        if (keep(i, T)) {
          const int32_t x0 = KindX == 1 ? W - ExtentX - i * Sz : ExtentX + i * Sz - Sz;
          rgn.AddRect(x0, y, x0 + Sz, y + Sz);
        }
    }
  }
  if (KindY != 0) {
    const auto [Sz, Pitch, N, T] = zone(ExtentY, H);
    for (int32_t x = 0; x < W; x += Pitch) {
      rgn.AddRect(x, KindY == 1 ? H - ExtentY : 0, x + Sz, KindY == 1 ? H : ExtentY);
      for (int32_t i = N; i >= 1; --i)
        if (keep(i, T)) {
          const int32_t y0 = KindY == 1 ? H - ExtentY - i * Sz : ExtentY + i * Sz - Sz;
          rgn.AddRect(x, y0, x + Sz, y0 + Sz);
        }
    }
  }
  return rgn.CreateRegion();
}

TEST(SpeckleRgn, GivesTheBoxesAndDrawsOfTheUnitedRectangles) {
  const int32_t sizes[][2] = {{1, 1},    {1, 7},    {7, 1},    {2, 3},    {3, 2},   {37, 23},
                              {61, 7},   {9, 41},   {100, 30}, {101, 53}, {599, 3}, {3, 599},
                              {799, 61}, {1920, 9}, {9, 1080}, {1279, 1}};
  TRandSeedScope keepSeed(0);
  uint32_t seed = 0x2468ACE1u;
  for (const auto& [W, H] : sizes)
    for (int kind = 1; kind <= 2; ++kind)
      for (bool alongX : {true, false}) {
        const int32_t size = alongX ? W : H;
        for (int32_t E : {-3, 0, 1, 2, size / 3, size / 2 + 1, size - 1, size, size + 1, 2 * size,
                          int32_t(1) << 29, -(int32_t(1) << 29)}) {
          SCOPED_TRACE(testing::Message() << W << "x" << H << " extent " << E << " kind " << kind
                                          << (alongX ? " along x" : " along y"));
          seed = seed * 2654435761u + 12345u;
          SetRandSeed(seed);
          const TRegion fast = alongX ? CreateSpeckleRgn(E, 0, W, H, kind, 0)
                                      : CreateSpeckleRgn(0, E, W, H, 0, kind);
          const uint32_t after = GetRandSeed();
          SetRandSeed(seed);
          const TRegion plain = alongX ? SpeckleByRectangles(E, 0, W, H, kind, 0)
                                       : SpeckleByRectangles(0, E, W, H, 0, kind);
          ASSERT_EQ(after, GetRandSeed());
          ASSERT_TRUE(SameRegion(fast, plain));
        }
      }
  // Both directions at once, and none, take the general way.
  for (int32_t E : {0, 5, 40}) {
    SetRandSeed(seed);
    const TRegion both = CreateSpeckleRgn(E, E, 101, 53, 1, 2);
    SetRandSeed(seed);
    EXPECT_TRUE(SameRegion(both, SpeckleByRectangles(E, E, 101, 53, 1, 2)));
  }
  EXPECT_TRUE(CreateSpeckleRgn(5, 5, 101, 53, 0, 0).IsNull());
  EXPECT_TRUE(CreateSpeckleRgn(5, 0, 101, 0, 1, 0).IsNull());  // no rows of squares
  EXPECT_TRUE(CreateSpeckleRgn(0, 5, 0, 53, 0, 2).IsNull());   // no columns of squares
}

// ---- Triangular shred -----------------------------------------------------------------

// The union of the shred's triangles as polygon regions, one triangle after the other.
TRegion TrianglesByPolygons(int32_t W, int32_t H, int32_t Progress) {
  const int32_t cw = W / 10 + 1, ch = H / 10 + 1;
  const int32_t dx = MulDiv(cw, Progress, 50), dy = MulDiv(ch, Progress, 50);
  TRegion R;
  for (int32_t i = 0; 2 * i * cw < W; ++i) {
    const int32_t x = (2 * i + 1) * cw;
    for (int32_t k = 0; 2 * k * ch < H + ch; ++k) {
      const int32_t y = (2 * k + 1) * ch;
      TRegion T = CreatePolyRgn({x - dx, y - dy, x, y + dy, x + dx, y - dy});
      if (R.IsNull())
        R = std::move(T);
      else
        CombineRgn(R, R, T, RGN_OR);
    }
  }
  return R;
}

TEST(TriangularShredRgn, GivesTheBoxesOfTheUnitedTriangles) {
  const int32_t sizes[][2] = {{1, 1},   {1, 6},    {6, 1},     {2, 3},     {3, 2},
                              {4, 4},   {9, 41},   {37, 23},   {61, 7},    {20, 14},
                              {19, 21}, {101, 53}, {321, 181}, {640, 480}, {1920, 1080}};
  for (const auto& [W, H] : sizes)
    for (int32_t p = 0; p <= 255; p += (W > 400 ? 7 : 1)) {
      SCOPED_TRACE(testing::Message() << W << "x" << H << " progress " << p);
      ASSERT_TRUE(
          SameRegion(CreateTriangularShredRgn(W, H, uint8_t(p)), TrianglesByPolygons(W, H, p)));
    }
}

TEST(TriangularShredRgn, OddSizesAndCoordinatesPastTheScanLimitsAgree) {
  // Wide and tall pictures whose triangles reach past ±2^18 at large progress (where the
  // polygon scan cuts rows and coordinates), zero and negative sizes.
  const int32_t sizes[][2] = {{200000, 2}, {2, 200000}, {260000, 1}, {0, 5}, {5, 0},
                              {-7, 5},     {5, -7},     {-30, -30},  {0, 0}, {1, -25}};
  for (const auto& [W, H] : sizes)
    for (int32_t p : {0, 1, 2, 25, 50, 51, 99, 100, 200, 255}) {
      SCOPED_TRACE(testing::Message() << W << "x" << H << " progress " << p);
      ASSERT_TRUE(
          SameRegion(CreateTriangularShredRgn(W, H, uint8_t(p)), TrianglesByPolygons(W, H, p)));
    }
}

// ---- Sector ---------------------------------------------------------------------------

TEST(SectorRgn, OneStepIsAnEmptyRegion) {
  TRegion r = CreateSectorRgn(50, 50, 40, -std::numbers::pi_v<long double> / 2, 0.0L, 1);
  ASSERT_FALSE(r.IsNull());
  EXPECT_TRUE(r.IsEmpty());
  TRegion none = CreateSectorRgn(50, 50, 40, 0.0L, 1.0L, 0);
  ASSERT_FALSE(none.IsNull());
  EXPECT_TRUE(none.IsEmpty());
}

TEST(SectorRgn, LastArcPointIsOneStepShortOfTheEnd) {
  // Four steps of a quarter turn from twelve o'clock, clockwise on the display: the arc
  // points are up, right, down and left, so the top-left quarter stays open.
  const long double up = -std::numbers::pi_v<long double> / 2;
  TRegion r = CreateSectorRgn(100, 100, 50, up, up + 2 * std::numbers::pi_v<long double>, 4);
  const TPoint expected[] = {{100, 100}, {100, 50}, {150, 100}, {100, 150}, {50, 100}};
  EXPECT_TRUE(SameRegion(r, CreatePolygonRgn(expected, 5, WINDING)));
  EXPECT_TRUE(r.Contains(110, 90));   // top right
  EXPECT_TRUE(r.Contains(110, 110));  // bottom right
  EXPECT_TRUE(r.Contains(90, 110));   // bottom left
  EXPECT_FALSE(r.Contains(90, 90));   // top left: the step that would close it is not taken
}

TEST(SectorRgn, ArcPointsRoundHalvesToEven) {
  // An angle whose cosine is exactly ½, so Radius·cos is a half for odd radii.
  long double a = std::acos(0.5L);
  for (int i = 0; i < 8 && std::cos(a) != 0.5L; ++i) a = std::nextafter(a, 10.0L);
  ASSERT_EQ(std::cos(a), 0.5L);
  struct TCase {
    int32_t Radius, X, Y;  // the arc point at angle a, from the centre
  };
  const TCase cases[] = {{1, 0, 1}, {3, 2, 3}, {5, 2, 4}, {7, 4, 6}, {9, 4, 8}, {20, 10, 17}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Radius);
    // Two steps from a back to 0: points at a and at 0, so the polygon is centre, P(a),
    // (R, 0).
    TRegion r = CreateSectorRgn(10, 20, c.Radius, a, -a, 2);
    const TPoint expected[] = {{10, 20}, {10 + c.X, 20 + c.Y}, {10 + c.Radius, 20}};
    EXPECT_TRUE(SameRegion(r, CreatePolygonRgn(expected, 3, WINDING)));
  }
  // The cases above only test the rounding if the neighbours give other pixels.
  const TPoint up[] = {{10, 20}, {13, 24}, {15, 20}};
  const TPoint even[] = {{10, 20}, {12, 24}, {15, 20}};
  EXPECT_FALSE(SameRegion(CreatePolygonRgn(up, 3, WINDING), CreatePolygonRgn(even, 3, WINDING)));
}

// ---- Polygon --------------------------------------------------------------------------

TEST(PolyRgn, PairsOfValuesAreThePointsAndAnOddLastValueIsIgnored) {
  const TPoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
  EXPECT_TRUE(SameRegion(CreatePolyRgn({0, 0, 10, 0, 0, 10}), CreatePolygonRgn(tri, 3, WINDING)));
  EXPECT_TRUE(
      SameRegion(CreatePolyRgn({0, 0, 10, 0, 0, 10, 99}), CreatePolygonRgn(tri, 3, WINDING)));
  TRegion r = CreatePolyRgn({0, 0, 10, 0, 0, 10});
  EXPECT_TRUE(r.Contains(1, 1));
  EXPECT_FALSE(r.Contains(8, 8));
  // Fewer than three points enclose nothing.
  TRegion two = CreatePolyRgn({0, 0, 10, 10, 5});
  ASSERT_FALSE(two.IsNull());
  EXPECT_TRUE(two.IsEmpty());
}

TEST(PolyRgn, SelfCrossingPolygonsFillByWinding) {
  // A five-pointed star drawn in one stroke: its middle is wound twice, and nonzero
  // winding fills it.
  TRegion star = CreatePolyRgn({50, 0, 79, 90, 2, 35, 98, 35, 21, 90});
  EXPECT_TRUE(star.Contains(50, 50));
  EXPECT_TRUE(star.Contains(50, 10));
  EXPECT_FALSE(star.Contains(5, 80));
}

}  // namespace
