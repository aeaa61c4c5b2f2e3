// Region builders and shape constructors given arguments no style passes: each either
// makes a region or refuses with EOutOfResources, at once, without overflowing (the
// sanitizer build checks that) and without running away with time or memory.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "effects/ComplexRegion.h"
#include "effects/RegionBuilders.h"
#include "raster/Errors.h"
#include "raster/Random.h"
#include "raster/Region.h"

using namespace vx;

namespace {

// The region's pixels inside the picture, as boxes.
std::vector<TRect> Inside(const TRegion& r, int32_t W, int32_t H) {
  TRegion cut = CreateRectRgn(0, 0, W, H);
  CombineRgn(cut, cut, r, RGN_AND);
  std::vector<TRect> boxes;
  for (const pixman_box32_t& b : cut.Boxes()) boxes.push_back({b.x1, b.y1, b.x2, b.y2});
  return boxes;
}

using TBuilder = TRegion (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

struct TBuilderCase {
  const char* Name;
  TBuilder Build;
};
const TBuilderCase kBuilders[] = {
    {"bars", &CreateBarsRgn}, {"shreds", &CreateShredsRgn}, {"speckle", &CreateSpeckleRgn}};

TEST(RegionLimits, SizesNoPictureHasAreRefused) {
  struct TSize {
    int32_t W, H;
  };
  // Negative sizes made the step of some builders zero or negative (a loop without end,
  // or a division by zero); huge ones overflowed the coordinates.
  const TSize sizes[] = {{-1, 10},           {10, -1},           {-60, 100},        {100, -250},
                         {INT_MIN, 5},       {5, INT_MIN},       {INT_MAX, 1},      {1, INT_MAX},
                         {INT_MAX, INT_MAX}, {1 << 15, 1 << 14}, {(1 << 28) + 1, 0}};
  for (const TBuilderCase& b : kBuilders)
    for (const TSize& s : sizes) {
      SCOPED_TRACE(testing::Message() << b.Name << " " << s.W << " x " << s.H);
      EXPECT_THROW(b.Build(s.W / 2, s.H / 2, s.W, s.H, 1, 1), EOutOfResources);
    }
}

TEST(RegionLimits, APictureOfManyThinPiecesIsRefusedBeforeTheListGrows) {
  // A 2^28 x 1 picture is a bitmap we can hold, but its bars, shreds or speckles number in
  // the hundred millions.
  for (const TBuilderCase& b : kBuilders) {
    SCOPED_TRACE(b.Name);
    EXPECT_THROW(b.Build(0, 0, 1 << 28, 1, 1, 1), EOutOfResources);
    EXPECT_THROW(b.Build(0, 0, 1, 1 << 28, 1, 1), EOutOfResources);
  }
  // The largest square picture is fine.
  for (const TBuilderCase& b : kBuilders) {
    SCOPED_TRACE(b.Name);
    EXPECT_FALSE(b.Build(8000, 8000, 16384, 16384, 1, 2).IsNull());
  }
}

TEST(RegionLimits, ExtentsBeyondAnyStyleCoverWhatTwiceTheSideCovers) {
  // Extents that overflowed when subtracted from the size; past twice the side every piece
  // covers the picture already, so they show the same pixels as twice the side.
  const int32_t W = 120, H = 90;
  for (const TBuilderCase& b : kBuilders)
    for (int32_t kind : {1, 2, 3, 4, 5}) {
      SCOPED_TRACE(testing::Message() << b.Name << " kind " << kind);
      SetRandSeed(7);
      const TRegion far = b.Build(INT_MAX, INT_MAX, W, H, kind, kind);
      SetRandSeed(7);
      const TRegion twice = b.Build(2 * W, 2 * H, W, H, kind, kind);
      EXPECT_EQ(Inside(far, W, H), Inside(twice, W, H));
      SetRandSeed(7);
      const TRegion below = b.Build(INT_MIN, INT_MIN, W, H, kind, kind);
      SetRandSeed(7);
      const TRegion negative = b.Build(-2 * W, -2 * H, W, H, kind, kind);
      EXPECT_EQ(Inside(below, W, H), Inside(negative, W, H));
    }
}

TEST(RegionLimits, SectorsWithAbsurdArguments) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  // Too many arc points for memory.
  EXPECT_THROW(CreateSectorRgn(0, 0, 10, 0, 1, INT_MAX), EOutOfResources);
  // Points far outside 32 bits, and angles that are not numbers: a region, no overflow.
  struct TCase {
    int32_t CX, CY, R;
    long double A0, A1;
  };
  const TCase cases[] = {{INT_MIN, INT_MIN, INT_MAX, 0, 6.3L},
                         {INT_MAX, INT_MAX, INT_MAX, -3.2L, 3.2L},
                         {0, 0, INT_MIN, 0, 6.3L},
                         {50, 50, 40, nan, 1},
                         {50, 50, 40, 0, inf},
                         {50, 50, 40, -inf, inf},
                         {50, 50, 40, 1e4000L, -1e4000L}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.CX << "," << c.CY << " r " << c.R << " " << double(c.A0)
                                    << ".." << double(c.A1));
    const TRegion r = CreateSectorRgn(c.CX, c.CY, c.R, c.A0, c.A1, 100);
    EXPECT_FALSE(r.IsNull());
  }
  // A quarter of a circle in the ordinary range is still what it was.
  const TRegion q = CreateSectorRgn(50, 50, 40, -std::acos(-1.0L) / 2, 0, 100);
  EXPECT_TRUE(q.Contains(60, 30));
  EXPECT_FALSE(q.Contains(40, 30));
}

TEST(RegionLimits, ShapesWithExtremeCoordinates) {
  const std::vector<std::pair<std::string, std::function<TRegion()>>> cases = {
      {"rect", [] { return CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX); }},
      {"round rect",
       [] { return CreateRoundRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN); }},
      {"ellipse", [] { return CreateEllipticRgn(INT_MAX, INT_MIN, INT_MIN, INT_MAX); }},
      {"polygon",
       [] {
         const TPoint p[] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, INT_MAX}};
         return CreatePolygonRgn(p, 4, WINDING);
       }},
      {"poly",
       [] {
         return CreatePolyRgn({INT_MIN, 0, INT_MAX, INT_MIN, INT_MAX, INT_MAX});
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    const TRegion r = make();
    // Each shape covers the origin, also after its corners are cut to the scan window.
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(-1000, 1));
  }
}

TEST(RegionLimits, RegionDataThatClaimsMoreThanItHoldsIsNoRegion) {
  TRgnDataHeader h{sizeof(TRgnDataHeader), RDH_RECTANGLES, 0xFFFFFFFFu, 0, {0, 0, 1, 1}};
  std::vector<unsigned char> block(sizeof h + 16);
  std::memcpy(block.data(), &h, sizeof h);
  EXPECT_TRUE(ExtCreateRegion(nullptr, uint32_t(block.size()), block.data()).IsNull());
  h.nCount = 1;
  h.dwSize = 0xFFFFFFF0u;
  std::memcpy(block.data(), &h, sizeof h);
  EXPECT_TRUE(ExtCreateRegion(nullptr, uint32_t(block.size()), block.data()).IsNull());
}

}  // namespace
