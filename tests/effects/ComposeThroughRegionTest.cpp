// The one-pass frame of a region style: every pixel of the screen written once, from the
// picture inside the region and the old frame outside, byte for byte what copying the old
// frame and then copying the picture through the region as a clip give.
#include "effects/ComposeThroughRegion.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/ClipAndCopy.h"
#include "raster/Region.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::kNewTag;
using test::kOldTag;
using test::SameImage;
using test::TImage;

constexpr TPixel kJunk = 0xDEADBEEF;  // no pixel of the unique fixtures

struct TRegionCase {
  const char* Name;
  std::function<TRegion(int32_t W, int32_t H)> Make;
};

TRegion Rects(std::vector<TRect> rects) {
  return TRegion::FromRects(rects);
}

// Regions with the shapes the band walk must get right: none, nothing, one piece, many bands
// of many pieces (narrow ones copied in place, wide ones by the library, tall bands of many
// pieces through a column mask), gaps between bands, pieces beyond every edge and pieces
// wholly outside.
const TRegionCase kRegions[] = {
    {"no region", [](int32_t, int32_t) { return TRegion(); }},
    {"empty", [](int32_t, int32_t) { return TRegion::MakeEmpty(); }},
    {"one rectangle",
     [](int32_t W, int32_t H) { return CreateRectRgn(W / 4, H / 3, W - 2, H - 1); }},
    {"whole picture", [](int32_t W, int32_t H) { return CreateRectRgn(0, 0, W, H); }},
    {"beyond every edge", [](int32_t W, int32_t H) { return CreateRectRgn(-5, -7, W + 3, H + 9); }},
    {"wholly outside",
     [](int32_t W, int32_t H) {
       return Rects({{-9, -9, -1, H + 4}, {W, 0, W + 9, H}, {0, H + 1, W, H + 5}, {0, -4, W, 0}});
     }},
    {"frame touching every edge",
     [](int32_t W, int32_t H) {
       TRegion r = CreateRectRgn(0, 0, W, H);
       CombineRgn(r, r, CreateRectRgn(1, 1, W - 1, H - 1), RGN_DIFF);
       return r;
     }},
    {"many bands and pieces",
     [](int32_t W, int32_t H) {
       std::vector<TRect> rects;
       for (int32_t y = -1; y < H + 2; y += 3)
         for (int32_t x = -2 + y % 4; x < W + 2; x += 5) rects.push_back({x, y, x + 2, y + 2});
       rects.push_back({W / 3, H / 2, W + 7, H / 2 + 1});  // a wide piece past the right edge
       return Rects(rects);
     }},
    {"tall bands of many narrow pieces",
     [](int32_t W, int32_t H) {
       std::vector<TRect> rects;
       for (int32_t x = -3; x < W + 2; x += 4) rects.push_back({x, 1, x + 2, H - 1});
       for (int32_t x = -1; x < W; x += 3) rects.push_back({x, H - 1, x + 1, H + 6});
       return Rects(rects);
     }},
    {"tall band of narrow pieces in the middle, below one across",
     [](int32_t W, int32_t H) {
       std::vector<TRect> rects;
       for (int32_t x = 0; x < W; x += 2) rects.push_back({x, 0, x + 1, 5});
       for (int32_t x = W / 4 + 1; x < 3 * W / 4; x += 2) rects.push_back({x, 5, x + 1, H});
       return Rects(rects);
     }},
    {"bands with gaps between",
     [](int32_t W, int32_t H) {
       return Rects({{1, 0, W - 1, 1}, {0, 3, 20, 4}, {22, 3, W, 4}, {2, H - 2, 5, H + 40}});
     }},
    {"ellipse", [](int32_t W, int32_t H) { return CreateEllipticRgn(-3, 2, W - 4, H + 6); }},
    // Pieces and gaps of every width from 1 to 20, and then 20 to 1, in bands of a row and
    // of a few rows: every length of the short copies.
    {"pieces and gaps of every short width",
     [](int32_t W, int32_t H) {
       std::vector<TRect> rects;
       for (int32_t x = 0, w = 1; x < W && w <= 20; x += 2 * w, ++w)
         rects.push_back({x + w, 0, x + 2 * w, 1});
       for (int32_t x = 1, w = 20; x < W && w >= 1; x += 2 * w, --w)
         rects.push_back({x, 2, x + w, H});
       return Rects(rects);
     }},
    // Tall bands whose many pieces (or gaps) are few for the width (one per 160 columns or
    // fewer): a row of one source with the other's runs copied over it. Pieces past either
    // edge, wholly outside, and bands that start and end inside the picture.
    {"tall band of pieces far apart",
     [](int32_t W, int32_t H) {
       std::vector<TRect> rects{{-30, 1, -20, H - 1}, {W + 4, 1, W + 9, H - 1}};
       for (int32_t x = -3; x < W + 2; x += 190) rects.push_back({x, 1, x + 7, H - 1});
       return Rects(rects);
     }},
    {"tall band of wide pieces with narrow gaps, ending short of a piece past the edge",
     [](int32_t W, int32_t H) {
       std::vector<TRect> rects{{-30, 0, -20, H}};
       for (int32_t x = -40; x < W - 250; x += 190) rects.push_back({x, 0, x + 187, H});
       rects.push_back({W + 3, 0, W + 7, H});
       return Rects(rects);
     }},
    {"tall bands of wide pieces inside the picture",
     [](int32_t W, int32_t H) {
       std::vector<TRect> rects;
       for (int32_t x = W / 10; x < W - 200; x += 170) rects.push_back({x, 0, x + 166, H / 2});
       for (int32_t x = 100; x < W - 200; x += 190) rects.push_back({x, H / 2, x + 9, H});
       return Rects(rects);
     }},
};

struct TSizeCase {
  int32_t W, H;
};
const TSizeCase kSizes[] = {{40, 30}, {1, 1}, {3, 2}, {1, 17}, {61, 1}, {1700, 9}};

TImage Expected(const TBitmap& oldFrame, const TBitmap& picture, const TRegion& region) {
  TImage want(oldFrame);
  for (int32_t y = 0; y < want.H; ++y)
    for (int32_t x = 0; x < want.W; ++x)
      if (PtInRegion(region, x, y)) want.At(x, y) = picture.Pixel(x, y);
  return want;
}

TEST(ComposeThroughRegion, WritesEveryPixelOnceFromThePictureInsideAndTheOldFrameOutside) {
  for (const TSizeCase& size : kSizes) {
    const int32_t W = size.W, H = size.H;
    TBitmap oldFrame(W, H), picture(W, H), screen(W, H), copied(W, H);
    FillUnique(oldFrame, kOldTag);
    FillUnique(picture, kNewTag);
    for (const TRegionCase& c : kRegions) {
      SCOPED_TRACE(testing::Message() << c.Name << ", " << W << "x" << H);
      const TRegion region = c.Make(W, H);
      for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) screen.SetPixel(x, y, kJunk);
      ComposeThroughRegion(screen, oldFrame, picture, W, H, region);
      EXPECT_TRUE(SameImage(Expected(oldFrame, picture, region), screen));
      // The way it replaces: the old frame copied, then the picture through the region.
      copied.Assign(oldFrame);
      ClipAndCopy(copied, picture, W, H, region.IsNull() ? TRegion() : region.Clone());
      EXPECT_TRUE(SameImage(TImage(copied), screen));
    }
  }
}

}  // namespace
}  // namespace vx
