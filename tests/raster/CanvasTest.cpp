// Canvas operations the control paints with: saved clips, visibility, brush fills, framed
// rectangles, premultiplied blends, and moving pixels between bitmaps.
#include <gtest/gtest.h>

#include <stdexcept>

#include "raster/Raster.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::kNewTag;
using test::kOldTag;
using test::ModelStretch;
using test::SameImage;
using test::TImage;

TEST(Canvas, SaveDCAndRestoreDCKeepTheClipOnAStack) {
  TBitmap b(20, 10);
  TCanvas& c = b.Canvas();
  EXPECT_EQ(SaveDC(c), 1);  // no clip
  ExcludeClipRect(c, 0, 0, 5, 10);
  EXPECT_EQ(SaveDC(c), 2);  // columns 5 … 19
  IntersectClipRect(c, 0, 0, 12, 10);
  EXPECT_EQ(SaveDC(c), 3);  // columns 5 … 11
  SelectClipRgn(c, nullptr);

  ASSERT_TRUE(RestoreDC(c, -1));
  EXPECT_EQ(GetClipBox(c), (TRect{5, 0, 12, 10}));
  ASSERT_TRUE(RestoreDC(c, 2));
  EXPECT_EQ(GetClipBox(c), (TRect{5, 0, 20, 10}));
  EXPECT_FALSE(RestoreDC(c, 2));  // dropped with the restore
  EXPECT_FALSE(RestoreDC(c, 0));
  EXPECT_FALSE(RestoreDC(c, -2));
  EXPECT_EQ(GetClipBox(c), (TRect{5, 0, 20, 10}));
  ASSERT_TRUE(RestoreDC(c, 1));
  EXPECT_FALSE(c.HasClip());
  EXPECT_FALSE(RestoreDC(c, -1));

  // The scope guard restores also when the scope is left by an exception.
  IntersectClipRect(c, 0, 0, 3, 3);
  try {
    TSaveDC save(c);
    ExcludeClipRect(c, 0, 0, 3, 3);
    throw std::runtime_error("painting failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(GetClipBox(c), (TRect{0, 0, 3, 3}));
  EXPECT_TRUE(c.SavedClips().empty());
}

TEST(Canvas, RectVisibleAsksBitmapAndClip) {
  TBitmap b(20, 10);
  TCanvas& c = b.Canvas();
  const struct {
    TRect R;
    bool NoClip, WithClip;
  } cases[] = {
      {{0, 0, 20, 10}, true, true},  {{-5, -5, 0, 3}, false, false},
      {{19, 9, 30, 30}, true, true}, {{20, 0, 25, 10}, false, false},
      {{6, 3, 9, 7}, true, false},   {{6, 3, 10, 7}, true, true},
      {{3, 3, 3, 9}, false, false},  {{0, 0, 1, 1}, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << k.R.Left << "," << k.R.Top << "," << k.R.Right << "," << k.R.Bottom);
    SelectClipRgn(c, nullptr);
    EXPECT_EQ(RectVisible(c, k.R), k.NoClip);
    // A hole in the middle, as the control's paint leaves for the display rectangle.
    ExcludeClipRect(c, 5, 2, 9, 8);
    EXPECT_EQ(RectVisible(c, k.R), k.WithClip);
  }
}

TEST(Canvas, FillRectWithTheBrush) {
  TBitmap b(8, 6);
  TCanvas& c = b.Canvas();
  c.Brush().Color = 0x00112233;  // TColor: blue 0x11, green 0x22, red 0x33
  ExcludeClipRect(c, 0, 0, 2, 6);
  FillRect(c, {1, 1, 20, 4});
  c.Brush() = {0x00FFFFFF, bsClear};
  FillRect(c, {0, 0, 8, 6});
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const bool filled = x >= 2 && y >= 1 && y < 4;
      EXPECT_EQ(b.Pixel(x, y), filled ? 0x00332211u : 0u) << x << "," << y;
    }
}

// Rectangle: the outline band with the pen, the inside with the brush, each pixel once.
TEST(Canvas, RectangleLaysItsOutlineByThePenStyle) {
  constexpr TPixel kPen = 0x000000FF, kBrush = 0x0000FF00;
  const struct {
    const char* Name;
    TPenStyle Style;
    int32_t Width;
    TBrushStyle Brush;
    TRect R;
  } cases[] = {
      {"inside frame 1", psInsideFrame, 1, bsSolid, {3, 2, 15, 11}},
      {"inside frame 3", psInsideFrame, 3, bsClear, {3, 2, 15, 11}},
      {"inside frame wider than the rectangle", psInsideFrame, 6, bsSolid, {3, 2, 12, 9}},
      {"inside frame partly outside", psInsideFrame, 2, bsClear, {-4, -1, 6, 5}},
      {"swapped corners", psInsideFrame, 2, bsSolid, {15, 11, 3, 2}},
      {"solid 1", psSolid, 1, bsSolid, {3, 2, 15, 11}},
      {"solid 3 centred on the edge", psSolid, 3, bsClear, {3, 2, 15, 11}},
      {"solid 2", psSolid, 2, bsSolid, {3, 2, 15, 11}},
      {"no pen", psClear, 4, bsSolid, {3, 2, 15, 11}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TBitmap b(20, 14);
    FillUnique(b, kOldTag);
    TImage expected(b);
    TCanvas& c = b.Canvas();
    c.Pen() = {PixelToColor(kPen), k.Width, k.Style, pmCopy};
    c.Brush() = {PixelToColor(kBrush), k.Brush};
    Rectangle(c, k.R.Left, k.R.Top, k.R.Right, k.R.Bottom);

    const int32_t l = std::min(k.R.Left, k.R.Right), r = std::max(k.R.Left, k.R.Right);
    const int32_t t = std::min(k.R.Top, k.R.Bottom), bt = std::max(k.R.Top, k.R.Bottom);
    const int32_t w = k.Width;
    for (int32_t y = 0; y < 14; ++y)
      for (int32_t x = 0; x < 20; ++x) {
        bool pen = false, inside = false;
        if (k.Style == psInsideFrame) {
          const bool in = x >= l && x < r && y >= t && y < bt;
          pen = in && (x < l + w || x >= r - w || y < t + w || y >= bt - w);
          inside = in && !pen;
        } else if (k.Style == psSolid) {
          // A square pen of width w moved along the edge pixels, centred on them.
          auto near = [w](int32_t v, int32_t edge) {
            return v >= edge - w / 2 && v < edge - w / 2 + w;
          };
          const bool alongX = x >= l - w / 2 && x < r - 1 - w / 2 + w;
          const bool alongY = y >= t - w / 2 && y < bt - 1 - w / 2 + w;
          pen = (alongX && (near(y, t) || near(y, bt - 1))) ||
                (alongY && (near(x, l) || near(x, r - 1)));
          inside = !pen && x >= l && x < r && y >= t && y < bt;
        } else {
          inside = x >= l && x < r && y >= t && y < bt;
        }
        if (pen)
          expected.At(x, y) = kPen;
        else if (inside && k.Brush == bsSolid)
          expected.At(x, y) = kBrush;
      }
    EXPECT_TRUE(SameImage(expected, b));
  }
}

TEST(Canvas, RectangleStaysInsideTheClip) {
  TBitmap b(12, 12);
  TCanvas& c = b.Canvas();
  c.Pen() = {0x00FFFFFF, 2, psInsideFrame, pmCopy};
  c.Brush().Style = bsClear;
  ExcludeClipRect(c, 0, 0, 12, 6);
  Rectangle(c, 1, 1, 11, 11);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) {
      const bool band = x >= 1 && x < 11 && y >= 1 && y < 11 && (x < 3 || x >= 9 || y >= 9);
      EXPECT_EQ(b.Pixel(x, y), band && y >= 6 ? 0x00FFFFFFu : 0u) << x << "," << y;
    }
}

TEST(AlphaBlend, PlacesSourcePixelsByThePixelCentreRule) {
  // Opaque source pixels carry their own values, so each one shows where it went.
  TBitmap src(7, 5);
  FillUnique(src, kNewTag);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 7; ++x) src.SetPixel(x, y, src.Pixel(x, y) | 0xFF000000u);
  TImage opaque(src);
  for (TPixel& p : opaque.Px) p &= 0x00FFFFFFu;
  const struct {
    int32_t X, Y, W, H;
  } cases[] = {{2, 3, 7, 5}, {0, 0, 20, 13}, {-4, 2, 11, 4}, {5, 5, 3, 2}, {15, 9, 9, 9}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.X << "," << k.Y << " " << k.W << "x" << k.H);
    TBitmap dst(18, 12);
    FillUnique(dst, kOldTag);
    TImage expected(dst);
    ExcludeClipRect(dst, 6, 0, 9, 12);
    AlphaBlend(dst.Canvas(), k.X, k.Y, k.W, k.H, src.Canvas(), 0, 0, 7, 5);
    ModelStretch(expected, opaque, k.X, k.Y, k.W, k.H, 0, 0, 7, 5,
                 [](int32_t x, int32_t) { return x < 6 || x >= 9; });
    EXPECT_TRUE(SameImage(expected, dst));
  }
}

TEST(AlphaBlend, ComposesPremultipliedColoursOverTheDestination) {
  TBitmap src(4, 1);
  src.SetPixel(0, 0, 0x00000000);  // transparent
  src.SetPixel(1, 0, 0xFF204060);  // opaque
  src.SetPixel(2, 0, 0x80400080);  // half: red 0x40, blue 0x80 premultiplied
  src.SetPixel(3, 0, 0x40FFFFFF);  // not premultiplied: saturates
  TBitmap dst(4, 1);
  dst.Fill(0x7A00C8FF);  // reserved byte 0x7A stays
  AlphaBlend(dst.Canvas(), 0, 0, 4, 1, src.Canvas(), 0, 0, 4, 1);
  EXPECT_EQ(dst.Pixel(0, 0), 0x7A00C8FFu);
  EXPECT_EQ(dst.Pixel(1, 0), 0x7A204060u);
  // Each channel: s + (d·127 + 127) div 255, with 127 = 255 − 0x80.
  EXPECT_EQ(dst.Pixel(2, 0), 0x7A406400u | (0x80 + (0xFF * 127 + 127) / 255));
  EXPECT_EQ(dst.Pixel(3, 0), 0x7AFFFFFFu);
  // Non-positive extents draw nothing.
  TBitmap again(4, 1);
  AlphaBlend(again.Canvas(), 3, 0, -4, 1, src.Canvas(), 0, 0, 4, 1);
  EXPECT_EQ(again.Pixel(1, 0), 0u);
}

TEST(Bitmap, SwapExchangesPixelsButNotHandles) {
  TBitmap a(3, 2), b(5, 4);
  FillUnique(a, kOldTag);
  FillUnique(b, kNewTag);
  const TImage ia(a), ib(b);
  const uint32_t ha = a.Handle(), hb = b.Handle();
  a.Swap(b);
  EXPECT_TRUE(SameImage(ib, a));
  EXPECT_TRUE(SameImage(ia, b));
  EXPECT_EQ(a.Handle(), ha);
  EXPECT_EQ(b.Handle(), hb);
  EXPECT_EQ(&a.Canvas().Bitmap(), &a);
}

// Small bitmaps come from the heap, large ones (here 2.4 MB and more) may be mapped from the
// system: both start black and aligned, keep their pixels, and trade them by Swap.
TEST(Bitmap, SmallAndLargeBitmapsStartBlackAndAligned) {
  TBitmap small(7, 3), large(1024, 600);
  for (TBitmap* b : {&small, &large}) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b->Bits()) % 64, 0u);
    size_t nonzero = 0;
    for (int32_t y = 0; y < b->Height(); ++y)
      for (int32_t x = 0; x < b->Width(); ++x) nonzero += b->Pixel(x, y) != 0;
    EXPECT_EQ(nonzero, 0u);
    FillUnique(*b, kNewTag);
  }
  const TImage s(small), l(large);
  small.Swap(large);
  EXPECT_TRUE(SameImage(l, small));
  EXPECT_TRUE(SameImage(s, large));
  small.SetSize(2000, 1500);  // a mapped block replaced by another
  EXPECT_EQ(small.Pixel(1999, 1499), 0u);
  large.SetSize(1024, 600);  // a heap block replaced by a mapped one
  EXPECT_EQ(large.Pixel(1023, 599), 0u);
}

}  // namespace
}  // namespace vx
