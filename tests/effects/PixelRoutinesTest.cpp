#include "effects/PixelRoutines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/support/Fixture.h"

using namespace vx;
using namespace vx::test;

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// An arithmetic run from `first` to `last` inclusive, and a list of runs.
struct TRun {
  int32_t First, Last, Step;
};
std::vector<int32_t> Runs(std::initializer_list<TRun> runs) {
  std::vector<int32_t> v;
  for (const TRun& r : runs)
    for (int32_t x = r.First; r.Step > 0 ? x <= r.Last : x >= r.Last; x += r.Step) v.push_back(x);
  return v;
}
std::vector<int32_t> Repeat(std::initializer_list<std::pair<int32_t, int32_t>> valueTimes) {
  std::vector<int32_t> v;
  for (auto [value, times] : valueTimes) v.insert(v.end(), size_t(times), value);
  return v;
}

int32_t Clamp255(int32_t v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Channels of a pixel.
int32_t Red(TPixel p) {
  return int32_t(p >> 16 & 0xFF);
}
int32_t Green(TPixel p) {
  return int32_t(p >> 8 & 0xFF);
}
int32_t Blue(TPixel p) {
  return int32_t(p & 0xFF);
}
int32_t Reserved(TPixel p) {
  return int32_t(p >> 24);
}
TPixel Rgb(int32_t reserved, int32_t r, int32_t g, int32_t b) {
  return TPixel(reserved) << 24 | TPixel(r) << 16 | TPixel(g) << 8 | TPixel(b);
}

// Distinct red, green and blue so that each channel is seen to move on its own; the
// reserved byte must never change.
constexpr TPixel kBase = 0xA5D2C8BEu;  // reserved 0xA5, red 210, green 200, blue 190

// The shift a shaded pixel received, checked on all three channels alike.
::testing::AssertionResult ShiftedBy(TPixel p, int32_t shift) {
  const TPixel want = Rgb(Reserved(kBase), Clamp255(Red(kBase) + shift),
                          Clamp255(Green(kBase) + shift), Clamp255(Blue(kBase) + shift));
  if (p == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel 0x" << std::hex << p << ", expected 0x" << want
                                       << std::dec << " (shift " << shift << ")";
}

struct TRampCase {
  int32_t Count;
  uint8_t Depth;
  std::vector<int32_t> Ramp;  // from the band's first column (row) on
};

// Ramps with depth 64 as the unroll styles use them, and a few others.
std::vector<TRampCase> ColumnRamps() {
  return {
      {2, 64, {-64, 0}},
      {4, 64, {-64, -32, 0, -32}},
      {5, 64, {-64, -32, 0, -32, -64}},
      {48, 64, Runs({{-64, -18, 2}, {-16, -16, 1}, {-18, -62, -2}})},
      // Half 100 is not below the depth: one unit per column, above zero in the middle.
      {200, 64, Runs({{-64, 35, 1}, {34, -65, -1}})},
      // Half 10, depth 3: one unit every 3 columns.
      {20, 3, Repeat({{-3, 3}, {-2, 3}, {-1, 3}, {0, 3}, {-1, 3}, {-2, 3}, {-3, 2}})},
      {3, 255, {-255, 0, -255}},
  };
}

std::vector<TRampCase> RowRamps() {
  return {
      {2, 64, {-128, -64}},
      {4, 64, {-96, -64, -32, -64}},
      {5, 64, {-128, -96, -64, -32, -64}},
      {48, 64, Runs({{-66, -20, 2}, {-18, -18, 1}, {-20, -64, -2}})},
      {200, 64, Runs({{-65, 34, 1}, {35, 35, 1}, {34, -64, -1}})},
      {20, 3, Repeat({{-3, 2}, {-2, 3}, {-1, 3}, {0, 3}, {-1, 3}, {-2, 3}, {-3, 3}})},
  };
}

TEST(ShadeColumns, AddsItsRampToEveryRowOfTheBand) {
  for (const TRampCase& c : ColumnRamps()) {
    SCOPED_TRACE("Count " + std::to_string(c.Count) + ", Depth " + std::to_string(c.Depth));
    ASSERT_EQ(c.Ramp.size(), size_t(c.Count));
    const int32_t first = 2;
    TBitmap b(c.Count + 4, 3);
    b.Fill(kBase);
    ShadeColumns(b, c.Depth, first, c.Count);
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) {
        const bool inBand = x >= first && x < first + c.Count;
        ASSERT_TRUE(ShiftedBy(b.Pixel(x, y), inBand ? c.Ramp[size_t(x - first)] : 0))
            << "at (" << x << "," << y << ")";
      }
  }
}

TEST(ShadeRows, AddsItsRampToEveryPixelOfEachRow) {
  for (const TRampCase& c : RowRamps()) {
    SCOPED_TRACE("Count " + std::to_string(c.Count) + ", Depth " + std::to_string(c.Depth));
    ASSERT_EQ(c.Ramp.size(), size_t(c.Count));
    const int32_t first = 2;
    TBitmap b(5, c.Count + 4);
    b.Fill(kBase);
    ShadeRows(b, c.Depth, first, c.Count);
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) {
        const bool inBand = y >= first && y < first + c.Count;
        ASSERT_TRUE(ShiftedBy(b.Pixel(x, y), inBand ? c.Ramp[size_t(y - first)] : 0))
            << "at (" << x << "," << y << ")";
      }
  }
}

TEST(Shade, ClampsEachChannelToAByte) {
  // Column 0 gets −64 and column 99 gets +35 from the 200-column ramp.
  TBitmap b(200, 2);
  b.Fill(Rgb(0x11, 250, 128, 10));
  ShadeColumns(b, 64, 0, 200);
  EXPECT_EQ(b.Pixel(0, 1), Rgb(0x11, 186, 64, 0));
  EXPECT_EQ(b.Pixel(99, 1), Rgb(0x11, 255, 163, 45));

  // Row 2 gets +35 and row 101 −64 from the 200-row ramp starting at row 1.
  TBitmap r(3, 202);
  r.Fill(Rgb(0x22, 250, 128, 10));
  ShadeRows(r, 64, 1, 200);
  EXPECT_EQ(r.Pixel(2, 101), Rgb(0x22, 255, 163, 45));
  EXPECT_EQ(r.Pixel(2, 200), Rgb(0x22, 186, 64, 0));
}

TEST(Shade, ShortBandsAndZeroDepthChangeNothing) {
  struct TCase {
    uint8_t Depth;
    int32_t Count;
  } const cases[] = {{64, 1}, {64, 0}, {64, -5}, {0, 10}, {0, 2}};
  for (const TCase& c : cases) {
    TBitmap b(12, 12);
    FillUnique(b, kNewTag);
    const TImage before(b);
    ShadeColumns(b, c.Depth, 1, c.Count);
    ShadeRows(b, c.Depth, 1, c.Count);
    EXPECT_TRUE(SameImage(before, b)) << "Depth " << int(c.Depth) << ", Count " << c.Count;
  }
}

// A band reaching past the bitmap shades the part that exists with its own part of the
// ramp, and nothing outside.
TEST(Shade, BandsAreCutToTheBitmap) {
  TBitmap wide(16, 4), cut(5, 4);
  wide.Fill(kBase);
  cut.Fill(kBase);
  ShadeColumns(wide, 64, 0, 10);  // columns 3…7 of this band are columns 0…4 of `cut`
  ShadeColumns(cut, 64, -3, 10);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(cut.Pixel(x, y), wide.Pixel(x + 3, y));

  TBitmap tall(3, 16), cutRows(3, 5);
  tall.Fill(kBase);
  cutRows.Fill(kBase);
  ShadeRows(tall, 64, 0, 10);
  ShadeRows(cutRows, 64, -3, 10);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(cutRows.Pixel(x, y), tall.Pixel(x, y + 3));

  TBitmap b(6, 6);
  FillUnique(b, kOldTag);
  const TImage before(b);
  ShadeColumns(b, 64, 6, 10);
  ShadeColumns(b, 64, -10, 10);
  ShadeRows(b, 64, 6, 10);
  ShadeRows(b, 64, -10, 10);
  EXPECT_TRUE(SameImage(before, b));
}

TEST(BlendRect, MovesEachChannelTowardsTheSource) {
  struct TCase {
    int32_t Percent, D, S, Want;
  } const cases[] = {
      {50, 100, 200, 150}, {50, 200, 100, 150}, {50, 255, 0, 127},
      {50, 0, 255, 127},  // the shift rounds towards minus infinity
      {0, 123, 45, 123},   {0, 0, 255, 0},      {100, 17, 230, 230},
      {100, 230, 17, 17},  {100, 255, 0, 0},    {41, 0, 255, 104},
      {41, 255, 0, 150},                      // weight 105
      {5, 0, 255, 12},     {5, 255, 0, 242},  // weight 13
  };
  for (const TCase& c : cases) {
    TBitmap d(1, 1), s(1, 1);
    d.SetPixel(0, 0, Rgb(0x5A, c.D, c.D, c.D));
    s.SetPixel(0, 0, Rgb(0xC3, c.S, c.S, c.S));
    BlendRect(d, s, c.Percent, 0, 0, 1, 1);
    EXPECT_EQ(d.Pixel(0, 0), Rgb(0x5A, c.Want, c.Want, c.Want))
        << "Percent " << c.Percent << ", " << c.D << " towards " << c.S;
  }
  TBitmap d(1, 1), s(1, 1);
  d.SetPixel(0, 0, Rgb(0x01, 100, 200, 255));
  s.SetPixel(0, 0, Rgb(0x02, 200, 100, 0));
  BlendRect(d, s, 50, 0, 0, 1, 1);
  EXPECT_EQ(d.Pixel(0, 0), Rgb(0x01, 150, 150, 127));
}

TEST(BlendRect, ChangesOnlyItsRectangleAndKeepsTheReservedByte) {
  TBitmap d(7, 5), s(7, 5);
  FillUnique(d, kOldTag);
  FillUnique(s, kNewTag);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) d.SetPixel(x, y, d.Pixel(x, y) | 0x7F000000u);
  const TImage before(d);
  BlendRect(d, s, 100, 2, 1, 3, 2);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      const TPixel want = inside ? (s.Pixel(x, y) & 0xFFFFFFu) | 0x7F000000u : before.At(x, y);
      EXPECT_EQ(d.Pixel(x, y), want) << "at (" << x << "," << y << ")";
    }
}

TEST(BlendRect, RectangleIsCutToBothBitmaps) {
  TBitmap d(6, 5), s(4, 3);
  FillUnique(d, kOldTag);
  FillUnique(s, kNewTag);
  const TImage before(d);
  BlendRect(d, s, 100, -2, -1, 20, 20);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 6; ++x)
      EXPECT_EQ(d.Pixel(x, y), x < 4 && y < 3 ? s.Pixel(x, y) : before.At(x, y))
          << "at (" << x << "," << y << ")";
}

// Where Dest pixel (x, y), y counted from the top, takes its value from; a position
// outside Source means the pixel keeps its old value.
using TSourceOf = TPoint (*)(int32_t x, int32_t y);

struct TRotateCase {
  long double Angle;
  const char* Name;
  int32_t W, H, CX, CY;
  TSourceOf SourceOf;
};

TEST(RotateBitmap, MapsEachPixelToItsTurnedSource) {
  const TRotateCase cases[] = {
      // At angle 0 the picture moves one pixel left and one down; the right-most column
      // and the top row keep their pixels.
      {0.0L, "angle 0", 7, 5, 3, 2,
       [](int32_t x, int32_t y) {
         return TPoint{x + 1, y - 1};
       }},
      // A half turn about (3, 2) of a 6 × 4 bitmap: with the one-pixel offset, exactly
      // the whole picture upside down.
      {kPi, "angle pi", 6, 4, 3, 2,
       [](int32_t x, int32_t y) {
         return TPoint{5 - x, 3 - y};
       }},
      // A quarter turn counter-clockwise about (2, 2): the top-right part goes to the top
      // left.
      {kPi / 2, "angle pi/2", 5, 5, 2, 2,
       [](int32_t x, int32_t y) {
         return TPoint{5 - y, x + 1};
       }},
      {-kPi / 2, "angle -pi/2", 5, 5, 2, 2,
       [](int32_t x, int32_t y) {
         return TPoint{y - 1, 3 - x};
       }},
  };
  for (const TRotateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap dest(c.W, c.H), source(c.W, c.H);
    FillUnique(dest, kOldTag);
    FillUnique(source, kNewTag);
    for (int32_t y = 0; y < c.H; ++y)
      for (int32_t x = 0; x < c.W; ++x) source.SetPixel(x, y, source.Pixel(x, y) | 0x3C000000u);
    TImage want(dest);
    for (int32_t y = 0; y < c.H; ++y)
      for (int32_t x = 0; x < c.W; ++x) {
        const TPoint s = c.SourceOf(x, y);
        if (want.Inside(s.X, s.Y)) want.At(x, y) = source.Pixel(s.X, s.Y);
      }
    RotateBitmap(dest, source, c.CX, c.CY, c.Angle);
    EXPECT_TRUE(SameImage(want, dest));
  }
}

TEST(RotateBitmap, ReadsOnlyInsideASmallerSource) {
  // Rows are counted from each bitmap's own bottom row: at angle 0 about (0, 0) Dest
  // pixel (x, u) takes Source pixel (x + 1, u + 1), which exists only for x ≤ 1, u = 0.
  TBitmap dest(6, 4), source(3, 2);
  FillUnique(dest, kOldTag);
  FillUnique(source, kNewTag);
  TImage want(dest);
  want.At(0, 3) = source.Pixel(1, 0);
  want.At(1, 3) = source.Pixel(2, 0);
  RotateBitmap(dest, source, 0, 0, 0.0L);
  EXPECT_TRUE(SameImage(want, dest));
}

TEST(RotatePoints, TurnsClockwiseOnTheDisplayAndRoundsHalvesToEven) {
  const int32_t cx = 7, cy = -3;
  struct TCase {
    long double Angle;
    TPoint In, Out;
  };
  std::vector<TCase> cases = {
      {kPi / 2, {cx + 10, cy}, {cx, cy + 10}},       {kPi, {cx + 10, cy}, {cx - 10, cy}},
      {-kPi / 2, {cx + 10, cy}, {cx, cy - 10}},      {0.0L, {cx + 4, cy - 9}, {cx + 4, cy - 9}},
      {kPi / 2, {cx + 3, cy + 4}, {cx - 4, cy + 3}},
  };
  // sin(π/6) is exactly ½ in extended precision, which puts results on halves.
  if (std::sin(kPi / 6) == 0.5L) {
    const std::vector<TCase> halves = {
        {kPi / 6, {cx, cy + 1}, {cx + 0, cy + 1}},  // −0.5 → 0, 0.87 → 1
        {kPi / 6, {cx, cy + 3}, {cx - 2, cy + 3}},  // −1.5 → −2, 2.60 → 3
        {kPi / 6, {cx, cy + 5}, {cx - 2, cy + 4}},  // −2.5 → −2, 4.33 → 4
        {kPi / 6, {cx + 1, cy}, {cx + 1, cy + 0}},  // 0.87 → 1, 0.5 → 0
        {kPi / 6, {cx + 3, cy}, {cx + 3, cy + 2}},  // 2.60 → 3, 1.5 → 2
    };
    cases.insert(cases.end(), halves.begin(), halves.end());
  } else {
    ADD_FAILURE() << "sin(pi/6) is not exactly 0.5 here; the halves cases cannot be set up";
  }
  for (const TCase& c : cases) {
    TPoint p[1] = {c.In};
    RotatePoints(p, cx, cy, c.Angle);
    EXPECT_EQ(p[0].X, c.Out.X) << "angle " << double(c.Angle) << " of (" << c.In.X << "," << c.In.Y
                               << ")";
    EXPECT_EQ(p[0].Y, c.Out.Y) << "angle " << double(c.Angle) << " of (" << c.In.X << "," << c.In.Y
                               << ")";
  }
}

TEST(RotatePoints, TurnsEveryPointOfTheListFromItsOwnPosition) {
  std::vector<TPoint> pts = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {0, 0}};
  RotatePoints(pts, 0, 0, kPi / 2);
  const std::vector<TPoint> want = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}, {0, 0}};
  EXPECT_EQ(pts, want);
  RotatePoints(std::span<TPoint>(), 0, 0, kPi);  // an empty list is fine
}

}  // namespace
