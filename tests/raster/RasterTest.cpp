/*
 * Compares blits, clipping and fills with independently computed expectations. The usual path is
 * to fill bitmaps with tagged pixels, snapshot the destination into a TImage, let ModelCopy or
 * ModelStretch change the snapshot, run the real blit and compare with SameImage. The snapshot has
 * to come before the blit, above all when one bitmap is both source and destination. A clip is
 * selected into the destination, and the model receives the same region as a predicate on
 * destination coordinates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "raster/Errors.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::kNewTag;
using test::kOldTag;
using test::ModelCopy;
using test::ModelStretch;
using test::SameImage;
using test::TImage;

// The two bitmaps carry different tags, so a pixel left alone can be told from one copied from the
// same position.
struct TPair {
  TBitmap Dst, Src;
  TPair(int32_t dw, int32_t dh, int32_t sw, int32_t sh) : Dst(dw, dh), Src(sw, sh) {
    FillUnique(Dst, kOldTag);
    FillUnique(Src, kNewTag);
  }
};

struct TBlitCase {
  int32_t X, Y, W, H, SX, SY;
};

TEST(BitBlt, CopiesOnlyWhereDestinationAndSourceExist) {
  // With X = -5 and Y = -4 the first visible pixel 0,0 must take source pixel 5,4. With SX = -3
  // and SY = -2 columns 0 to 2 and rows 0 and 1 have no source and keep their old pixels.
  const TBlitCase cases[] = {
      {0, 0, 40, 30, 0, 0},   {3, 2, 10, 5, 7, 9},    {-5, -4, 12, 10, 0, 0},
      {35, 27, 20, 20, 0, 0}, {0, 0, 40, 30, -3, -2}, {0, 0, 40, 30, 30, 25},
      {10, 10, 0, 5, 0, 0},   {10, 10, 5, -5, 0, 0},  {-100, 0, 40, 30, 0, 0},
      {2, 3, 40, 30, 45, 0},  {0, 0, 1, 1, 39, 29},
  };
  for (const TBlitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " " << c.W << "x" << c.H << " from "
                                    << c.SX << "," << c.SY);
    TPair p(40, 30, 40, 30);
    TImage expected(p.Dst);
    ModelCopy(expected, TImage(p.Src), c.X, c.Y, c.W, c.H, c.SX, c.SY);
    BitBlt(p.Dst, c.X, c.Y, c.W, c.H, p.Src, c.SX, c.SY);
    EXPECT_TRUE(SameImage(expected, p.Dst));
  }
}

TEST(BitBlt, SourceOfAnotherSize) {
  // The source is narrower but taller than the destination. From source column 1 only six columns
  // exist, so destination columns 5 to 10 change, and row 0 takes source row 3 because Y is -3.
  TPair p(40, 30, 7, 45);
  TImage expected(p.Dst);
  ModelCopy(expected, TImage(p.Src), 5, -3, 20, 40, 1, 0);
  BitBlt(p.Dst, 5, -3, 20, 40, p.Src, 1, 0);
  EXPECT_TRUE(SameImage(expected, p.Dst));
}

TEST(BitBlt, OverlappingBlocksInOneBitmapReadTheWholeSourceFirst) {
  // The shifts go in opposite directions because no single copying order suits them all. Moving
  // columns 0 to 38 right by one, a plain left-to-right loop would read column 0 back from column
  // 1 and smear it along the row.
  const TBlitCase shifts[] = {{3, 2, 30, 20, 0, 0},  {0, 0, 30, 20, 3, 2}, {1, 0, 39, 30, 0, 0},
                              {0, 0, 39, 30, 1, 0},  {0, 1, 40, 29, 0, 0}, {0, 0, 40, 29, 0, 1},
                              {5, 0, 30, 30, 0, 3},  {0, 4, 30, 20, 6, 0}, {20, 15, 20, 15, 0, 0},
                              {0, 0, 18, 14, 21, 16}};  // no overlap
  for (bool clipped : {false, true}) {
    for (const TBlitCase& c : shifts) {
      SCOPED_TRACE(testing::Message() << (clipped ? "clipped " : "") << c.X << "," << c.Y
                                      << " from " << c.SX << "," << c.SY);
      TBitmap b(40, 30);
      FillUnique(b, kOldTag);
      const TRegion clip = CreateEllipticRgn(2, 1, 37, 28);
      if (clipped) SelectClipRgn(b, clip);
      TImage expected(b);
      ModelCopy(expected, TImage(b), c.X, c.Y, c.W, c.H, c.SX, c.SY,
                clipped ? std::function<bool(int32_t, int32_t)>(
                              [&](int32_t x, int32_t y) { return clip.Contains(x, y); })
                        : nullptr);
      BitBlt(b, c.X, c.Y, c.W, c.H, b, c.SX, c.SY);
      EXPECT_TRUE(SameImage(expected, b));
    }
  }
}

TEST(BitBlt, OnlyPixelsInsideTheClipRegionChange) {
  TPair p(40, 30, 40, 30);
  const std::vector<TPoint> tri{{20, 0}, {39, 29}, {0, 25}};
  const TRegion clip = CreatePolygonRgn(tri.data(), 3, WINDING);
  SelectClipRgn(p.Dst, clip);
  TImage expected(p.Dst);
  // The shift makes destination x,y read source x+2,y-1, so a clip tested in source coordinates
  // would give a different picture.
  ModelCopy(expected, TImage(p.Src), -2, 1, 40, 30, 0, 0,
            [&](int32_t x, int32_t y) { return clip.Contains(x, y); });
  BitBlt(p.Dst, -2, 1, 40, 30, p.Src, 0, 0);
  EXPECT_TRUE(SameImage(expected, p.Dst));
}

struct TStretchCase {
  int32_t X, Y, W, H, SX, SY, SW, SH;
};

// Shared by the two-bitmap test and the clipped one-bitmap test. A negative extent runs backwards
// from its start: X = 20 with W = -7 covers columns 14 to 20, and column 20 takes the first source
// column. When 40 columns shrink to 13, the centre of column 0 falls at 0.5 * 40 / 13 = 1.54, so
// source column 1 is read, not 0.
const TStretchCase kStretchCases[] = {
    {0, 0, 40, 30, 0, 0, 40, 30},     // identity
    {0, 0, 13, 7, 0, 0, 40, 30},      // shrink
    {5, 3, 17, 11, 0, 0, 40, 30},     // shrink, placed
    {-7, -5, 90, 70, 3, 2, 11, 9},    // magnify beyond the destination
    {0, 0, 40, 30, 10, 10, 1, 1},     // one pixel everywhere
    {39, 0, -40, 30, 0, 0, 40, 30},   // mirrored left to right
    {0, 29, 40, -30, 0, 0, 40, 30},   // mirrored top to bottom
    {20, 15, -7, -9, 4, 4, 13, 5},    // mirrored both ways
    {10, 0, -10, 30, -1, 0, 10, 30},  // source column −1 lies outside: its column stays
    {0, 0, 40, 30, 35, 25, 10, 10},   // source partly beyond the right and bottom edges
    {0, 0, 40, 30, 9, 0, -10, 30},    // mirrored source extent
    {3, 3, 0, 10, 0, 0, 40, 30},      // zero destination width
    {3, 3, 10, 10, 0, 0, 0, 30},      // zero source width
    {0, 0, 120, 90, 0, 0, 40, 30},    // magnify 3×, most of it clipped away
    {-1000, -1000, 3000, 3000, 0, 0, 40, 30},
};

TEST(StretchBlt, FollowsThePixelCentreRuleIncludingMirrors) {
  for (const TStretchCase& c : kStretchCases) {
    SCOPED_TRACE(testing::Message()
                 << "dest " << c.X << "," << c.Y << "," << c.W << "," << c.H << " src " << c.SX
                 << "," << c.SY << "," << c.SW << "," << c.SH);
    TPair p(40, 30, 40, 30);
    TImage expected(p.Dst);
    ModelStretch(expected, TImage(p.Src), c.X, c.Y, c.W, c.H, c.SX, c.SY, c.SW, c.SH);
    StretchBlt(p.Dst, c.X, c.Y, c.W, c.H, p.Src, c.SX, c.SY, c.SW, c.SH);
    EXPECT_TRUE(SameImage(expected, p.Dst));
  }
}

TEST(StretchBlt, NegativeWidthCoversColumnsXPlusWPlusOneToX) {
  TBitmap src(3, 1), dst(10, 1);
  src.SetPixel(0, 0, 0xA);
  src.SetPixel(1, 0, 0xB);
  src.SetPixel(2, 0, 0xC);
  StretchBlt(dst, 6, 0, -3, 1, src, 0, 0, 3, 1);
  const TPixel expected[10] = {0, 0, 0, 0, 0xC, 0xB, 0xA, 0, 0, 0};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.Pixel(x, 0), expected[x]) << "column " << x;
}

TEST(StretchBlt, WithClipRegionAndInOneBitmap) {
  for (const TStretchCase& c : kStretchCases) {
    SCOPED_TRACE(testing::Message()
                 << "dest " << c.X << "," << c.Y << "," << c.W << "," << c.H << " src " << c.SX
                 << "," << c.SY << "," << c.SW << "," << c.SH);
    TBitmap b(40, 30);
    FillUnique(b, kOldTag);
    const TRegion clip = CreateRoundRectRgn(3, 2, 38, 27, 12, 9);
    SelectClipRgn(b, clip);
    TImage expected(b);
    // The temporary TImage holds the whole source before the blit, since source and destination
    // rectangles overlap in most of these cases.
    ModelStretch(expected, TImage(b), c.X, c.Y, c.W, c.H, c.SX, c.SY, c.SW, c.SH,
                 [&](int32_t x, int32_t y) { return clip.Contains(x, y); });
    StretchBlt(b, c.X, c.Y, c.W, c.H, b, c.SX, c.SY, c.SW, c.SH);
    EXPECT_TRUE(SameImage(expected, b));
  }
}

// The vector path reads eight columns at a time through a window of 16 source pixels, or of
// 32 when a reduction by two to four spreads them wider; it must give the plain path's
// pixels for every ratio, offset, mirror and clip, including the columns before the first
// and after the last whole block of a clip box and the blocks too near the source's right
// edge for a whole window.
TEST(StretchBlt, VectorPathGivesThePlainPathsPixels) {
  struct TCase {
    int32_t DW, SX, SW;
  };
  // Widths sit close around the ratios where the window changes: 127 to 64 is just below two, 129
  // to 64 just above, and 128 to 33 nearly four. The last row, 125 to 20, reduces by more than
  // six.
  const TCase cases[] = {{61, 0, 61},     {61, 0, 40},  {61, 3, 100}, {61, 0, 31},   {61, 0, 7},
                         {64, 0, 127},    {64, 0, 129}, {-61, 0, 50}, {61, 50, -45}, {200, 0, 61},
                         {33, 0, 70},     {17, 60, 16}, {95, -5, 60}, {61, 0, 122},  {61, 0, 121},
                         {61, 0, 130},    {45, 2, 125}, {40, 0, 130}, {33, 0, 128},  {-40, 0, 125},
                         {50, 129, -120}, {20, 5, 125}};
  // The default region is null and stands for no clip, which is why the model gets an empty
  // function for it below.
  const TRegion clips[] = {TRegion(), CreateEllipticRgn(3, 0, 58, 9),
                           CreateRoundRectRgn(9, 1, 50, 8, 20, 6)};
  for (const TCase& c : cases) {
    for (const TRegion& clip : clips) {
      SCOPED_TRACE(testing::Message() << "dest width " << c.DW << " from " << c.SX << "+" << c.SW
                                      << (clip.IsNull() ? "" : " clipped"));
      TBitmap src(130, 9);
      test::FillUnique(src, kNewTag);
      TBitmap plain(61, 9), fast(61, 9);
      test::FillUnique(plain, kOldTag);
      fast.Assign(plain);
      SelectClipRgn(plain, clip);
      SelectClipRgn(fast, clip);
      // A negative width extends left from x, so starting at column 60 keeps it on the bitmap: -61
      // covers columns 0 to 60 and -40 covers 21 to 60.
      const int32_t x = c.DW < 0 ? 60 : 0;
      SetRasterVectorPaths(false);
      StretchBlt(plain, x, 0, c.DW, 9, src, c.SX, 0, c.SW, 9);
      // The switch is global rather than an argument of StretchBlt, and this order leaves the
      // vector path on when the test ends.
      SetRasterVectorPaths(true);
      StretchBlt(fast, x, 0, c.DW, 9, src, c.SX, 0, c.SW, 9);
      EXPECT_TRUE(SameImage(TImage(plain), fast));
      // Both bitmaps are already drawn on, so the starting picture is rebuilt from the same tag
      // and width. Comparing with the model also catches an error that both paths share.
      TImage expected(61, 9);
      for (int32_t yy = 0; yy < 9; ++yy)
        for (int32_t xx = 0; xx < 61; ++xx)
          expected.At(xx, yy) = test::UniquePixel(kOldTag, 61, xx, yy);
      ModelStretch(
          expected, TImage(src), x, 0, c.DW, 9, c.SX, 0, c.SW, 9,
          clip.IsNull() ? std::function<bool(int32_t, int32_t)>()
                        : [&](int32_t px, int32_t py) { return clip.Contains(px, py); });
      EXPECT_TRUE(SameImage(expected, fast));
    }
  }
}

TEST(Clip, ExcludeIntersectAndRemove) {
  TPair p(20, 10, 20, 10);
  // Excluding from an unclipped canvas starts from the whole bitmap. The hole touches no edge, so
  // the bounding box stays at full size.
  ExcludeClipRect(p.Dst, 5, 2, 15, 8);
  EXPECT_EQ(GetClipBox(p.Dst.Canvas()), (TRect{0, 0, 20, 10}));
  IntersectClipRect(p.Dst.Canvas(), 0, 0, 10, 10);
  EXPECT_EQ(GetClipBox(p.Dst.Canvas()), (TRect{0, 0, 10, 10}));
  TImage expected(p.Dst);
  ModelCopy(expected, TImage(p.Src), 0, 0, 20, 10, 0, 0,
            [](int32_t x, int32_t y) { return x < 10 && !(x >= 5 && y >= 2 && y < 8); });
  BitBlt(p.Dst, 0, 0, 20, 10, p.Src, 0, 0);
  EXPECT_TRUE(SameImage(expected, p.Dst));

  SelectClipRgn(p.Dst, nullptr);
  EXPECT_FALSE(p.Dst.Canvas().HasClip());
  BitBlt(p.Dst, 0, 0, 20, 10, p.Src, 0, 0);
  EXPECT_TRUE(SameImage(TImage(p.Src), p.Dst));
}

TEST(Clip, SelectClipRgnKeepsACopy) {
  TPair p(10, 10, 10, 10);
  {
    TRegion r = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(p.Dst, r);
    CombineRgn(r, r, CreateRectRgn(0, 0, 10, 10), RGN_OR);  // changing it later has no effect
  }
  // The region has by now been enlarged and destroyed, so the blit depends on what the canvas
  // kept. Right and bottom edges are exclusive: 4,4 is drawn and 5,5 is not.
  BitBlt(p.Dst, 0, 0, 10, 10, p.Src, 0, 0);
  EXPECT_EQ(p.Dst.Pixel(4, 4), p.Src.Pixel(4, 4));
  EXPECT_NE(p.Dst.Pixel(5, 5), p.Src.Pixel(5, 5));
}

TEST(Clip, FillRectRespectsClipAndBounds) {
  TBitmap b(8, 6);
  ExcludeClipRect(b, 2, 2, 4, 4);
  // The rectangle is cut to columns 0 to 4 and to all six rows, and the excluded 2 x 2 block stays
  // black.
  FillRect(b.Canvas(), {-3, -3, 5, 100}, 0x123456);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const bool filled = x < 5 && !(x >= 2 && x < 4 && y >= 2 && y < 4);
      EXPECT_EQ(b.Pixel(x, y), filled ? 0x123456u : 0u) << x << "," << y;
    }
}

TEST(Bitmap, SizesHandlesAndLimits) {
  TBitmap a(3, 2), b(3, 2);
  EXPECT_NE(a.Handle(), b.Handle());
  // Rows are three pixels apart for a width of three, so they lie top-down without padding.
  EXPECT_EQ(a.ScanLine(1) - a.ScanLine(0), 3);
  a.SetPixel(2, 1, 7);
  b.Assign(a);
  EXPECT_EQ(b.Pixel(2, 1), 7u);
  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  // The pixel count is 2^32, which wraps to 0 in 32 bits, so the limit has to be checked in wider
  // arithmetic or before multiplying. A refused size must leave the bitmap empty.
  EXPECT_THROW(empty.SetSize(1 << 16, 1 << 16), EOutOfResources);
  EXPECT_THROW(empty.SetSize(-1, 5), EOutOfResources);
  EXPECT_TRUE(empty.Empty());
  // Blits into and out of empty bitmaps draw nothing and do not crash.
  BitBlt(empty, 0, 0, 5, 5, a, 0, 0);
  StretchBlt(a, 0, 0, 3, 2, empty, 0, 0, 5, 5);
  EXPECT_EQ(a.Pixel(2, 1), 7u);
}

}  // namespace
}  // namespace vx
