// What belongs to one format: natural sizes from each kind of header, the EMF world
// transform, metric mapping, arc direction, stock objects, paths and region clips, the
// WMF object table and regions, and drawing into a TBitmap.
#include <gtest/gtest.h>

#include <functional>

#include "raster/Errors.h"
#include "raster/Raster.h"
#include "tests/picture/metafile/MetafileSupport.h"

namespace vx::test {
namespace {

// ---- Natural size ----

TEST(MetafileSize, ComesFromEachKindOfHeader) {
  struct TCase {
    const char* Name;
    std::function<TBytes()> Make;
    // The expected size in pixels at 96 to the inch.
    int W, H;
  };
  const std::vector<TCase> cases = {
      {"placeable, twips",
       [] {
         // At 1440 units per inch the box is 1 by 0.5 inch, so 96 by 48 pixels.
         return TWmfWriter(true, {0, 0, 1440, 720}, 1440).Finish();
       },
       96, 48},
      {"placeable, around the origin",
       [] {
         // Only the extent of the box counts, not where it lies: 100 - (-100) = 200 units at 96
         // per inch are 200 pixels.
         return TWmfWriter(true, {-100, -50, 100, 50}, 96).Finish();
       },
       200, 100},
      {"placeable, upside-down box",
       [] {
         // Top is greater than bottom, so the height must be taken without its sign: 600 / 600 ×
         // 96 = 96, and 1200 / 600 × 96 = 192 for the width.
         return TWmfWriter(true, {0, 600, 1200, 0}, 600).Finish();
       },
       192, 96},
      {"plain, window",
       [] {
         TWmfWriter w(false);
         w.SetMapMode(MM_ANISOTROPIC);
         w.SetWindowOrg(50, 50);
         // With no units per inch to go by, one window unit counts as one pixel.
         w.SetWindowExt(300, 200);
         return w.Finish();
       },
       300, 200},
      {"plain, window upwards",
       [] {
         TWmfWriter w(false);
         // A negative extent only turns the axis round; the size uses its absolute value.
         w.SetWindowExt(300, -200);
         return w.Finish();
       },
       300, 200},
      {"plain, no window",
       [] {
         TWmfWriter w(false);
         // With neither header box nor window, the extent of what is drawn gives the size: 110 -
         // 10 by 70 - 20.
         w.Rectangle(10, 20, 110, 70);
         return w.Finish();
       },
       100, 50},
      {"plain, nothing", [] { return TWmfWriter(false).Finish(); }, 0, 0},
      {"enhanced, frame",
       [] {
         // The frame is in hundredths of a millimetre: 2540 are one inch, or 96 pixels.
         return TEmfWriter({0, 0, 2540, 1270}).Finish();
       },
       96, 48},
      {"enhanced, frame not at the origin",
       [] {
         return TEmfWriter({1000, 1000, 1000 + 5080, 1000 + 2540}).Finish();
       },
       192, 96},
      {"enhanced, bounds without a frame",
       [] {
         // An empty frame makes the loader fall back on the bounds, whose right and bottom edges
         // are inclusive: 49 - 0 + 1 = 50.
         return TEmfWriter({0, 0, 0, 0}, {0, 0, 49, 29}).Finish();
       },
       50, 30},
      {"enhanced, bounds of a finer device",
       [] {
         // The device has 1920 pixels on 254 mm, which is 192 per inch. The bounds cover 100 by 60
         // of its pixels, and half of that at 96 per inch.
         return TEmfWriter({0, 0, 0, 0}, {0, 0, 99, 59}, {1920, 1920}, {254, 254}).Finish();
       },
       50, 30},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TMetafile picture = Load(c.Make());
    EXPECT_EQ(picture.Width(), c.W);
    EXPECT_EQ(picture.Height(), c.H);
    // A picture counts as empty exactly when it has no width, which among these cases is the plain
    // file without records.
    EXPECT_EQ(picture.Empty(), c.W == 0);
  }
}

TEST(MetafileSize, TheHeaderSpaceMapsOntoThePicture) {
  // Placeable, in twips, with the window the records set.
  {
    TWmfWriter w(true, {0, 0, 1440, 720}, 1440);
    w.SetMapMode(MM_ANISOTROPIC);
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(1440, 720);
    w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
    w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
    // The window spreads 1440 units over 96 pixels, 15 to each. The left edge is 720 / 15 = 48,
    // the right 1440 / 15 = 96 and the bottom 360 / 15 = 24. The ink box names the last painted
    // pixel, hence 95 and 23.
    w.Rectangle(720, 0, 1440, 360);
    const TInk ink = Ink(Render(w.Finish()));
    EXPECT_EQ(ink.Left, 48);
    EXPECT_EQ(ink.Top, 0);
    EXPECT_EQ(ink.Right, 95);
    EXPECT_EQ(ink.Bottom, 23);
  }
  // Plain, its window away from the origin.
  {
    TWmfWriter w(false);
    w.SetMapMode(MM_ANISOTROPIC);
    w.SetWindowOrg(100, 100);
    w.SetWindowExt(200, 100);
    w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
    w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
    // The window origin (100, 100) must land on the picture's corner, so this rectangle covers
    // pixels 0 to 99 across and 0 to 49 down.
    w.Rectangle(100, 100, 200, 150);
    const QImage img = Render(w.Finish(), 200, 100);
    EXPECT_EQ(At(img, 0, 0), kBlue);
    EXPECT_EQ(At(img, 99, 49), kBlue);
    EXPECT_EQ(At(img, 100, 49), kBg);
  }
  // Plain without a window: the drawing's own extent.
  {
    TWmfWriter w(false);
    w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
    w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
    // The extent of the drawing also fixes the origin: (10, 20) becomes pixel (0, 0), and the
    // rectangle fills the whole picture.
    w.Rectangle(10, 20, 110, 70);
    const QImage img = Render(w.Finish(), 100, 50);
    EXPECT_EQ(At(img, 0, 0), kBlue);
    EXPECT_EQ(At(img, 99, 49), kBlue);
  }
  // Enhanced, on a device of twice the resolution: its units are half pixels.
  {
    TEmfWriter w({0, 0, 2540, 2540}, {0, 0, 191, 191}, {1920, 1920}, {254, 254});
    w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
    w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
    w.Rectangle(0, 0, 96, 96);
    const TMetafile picture = Load(w.Finish());
    EXPECT_EQ(picture.Width(), 96);
    // Finish is called a second time on the same writer, so it has to yield the same complete file
    // again.
    const TInk ink = Ink(Render(w.Finish()));
    EXPECT_EQ(ink.Right, 47);
    EXPECT_EQ(ink.Bottom, 47);
  }
}

// ---- Enhanced metafiles ----

TEST(EnhancedMetafile, WorldTransformsComposeInTheirOrder) {
  struct TCase {
    const char* Name;
    std::function<void(TEmfWriter&)> Transform;
    TRect Expected;
  };
  const std::vector<TCase> cases = {
      {"set",
       [](TEmfWriter& w) {
         // The last two numbers are the shift: x becomes 2x + 10 and y becomes 2y + 5, so the
         // square runs from (10, 5) to (30, 25).
         w.SetWorldTransform({2, 0, 0, 2, 10, 5});
       },
       {10, 5, 30, 25}},
      {"left multiply: scale first",
       [](TEmfWriter& w) {
         w.SetWorldTransform({1, 0, 0, 1, 10, 0});
         // Mode 2 applies the new matrix before the current one: 10 × 2 + 10 = 30 for the right
         // edge.
         w.ModifyWorldTransform({2, 0, 0, 2, 0, 0}, 2);
       },
       {10, 0, 30, 20}},
      {"right multiply: scale last",
       [](TEmfWriter& w) {
         w.SetWorldTransform({1, 0, 0, 1, 10, 0});
         // Mode 3 applies the new matrix after the current one, so the shift is scaled too: (10 +
         // 10) × 2 = 40. The left edges, 10 and 20, tell the two orders apart.
         w.ModifyWorldTransform({2, 0, 0, 2, 0, 0}, 3);
       },
       {20, 0, 40, 20}},
      {"identity",
       [](TEmfWriter& w) {
         w.SetWorldTransform({3, 0, 0, 3, 7, 7});
         // Mode 1 resets to the identity and must ignore the matrix passed with it; these zeros
         // would squash the square to a point.
         w.ModifyWorldTransform({0, 0, 0, 0, 0, 0}, 1);
       },
       {0, 0, 10, 10}},
      {"a singular transform is refused",
       [](TEmfWriter& w) {
         w.SetWorldTransform({1, 0, 0, 1, 10, 10});
         // The determinant is 1 × 1 - 1 × 1 = 0. The call must leave the transform before it in
         // force, which is why the square is still found at (10, 10).
         w.SetWorldTransform({1, 1, 1, 1, 0, 0});
       },
       {10, 10, 20, 20}},
      {"with the page mapping after it",
       [](TEmfWriter& w) {
         w.SetWorldTransform({1, 0, 0, 1, 10, 0});
         w.SetMapMode(MM_ANISOTROPIC);
         w.SetWindowExt(1, 1);
         // The page doubles what the world transform has already moved: (0 + 10) × 2 = 20. In the
         // reverse order the left edge would stay at 10.
         w.SetViewportExt(2, 2);
       },
       {20, 0, 40, 20}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEmfWriter w;
    c.Transform(w);
    w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
    w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
    w.Rectangle(0, 0, 10, 10);
    const TInk ink = Ink(Render(w.Finish()));
    EXPECT_EQ(ink.Left, c.Expected.Left);
    EXPECT_EQ(ink.Top, c.Expected.Top);
    EXPECT_EQ(ink.Right, c.Expected.Right - 1);
    EXPECT_EQ(ink.Bottom, c.Expected.Bottom - 1);
  }
}

TEST(EnhancedMetafile, TextOnANearlyFlatTransformIsDrawn) {
  // A large font sheared almost flat: drawn as outlines, a thin smear of ink.
  TEmfWriter w;
  // y becomes 0.001y + 40, so a point 1400 units above the baseline lands on row 38.6. With a
  // little room for antialiasing, that gives the rows 37 to 40 checked below.
  w.SetWorldTransform({1, 0, 1, 0.001f, 0, 40});
  w.SelectObject(w.CreateFont(-1400, 700, true, "Arial"));
  // With an opaque background the text's box would be painted too and could be counted as ink.
  w.SetBkMode(TRANSPARENT);
  w.SetTextAlign(TA_BASELINE);
  w.TextOut(0, 0, "Text here");
  const TInk ink = Ink(Render(w.Finish()));
  EXPECT_GT(ink.Count, 50);
  EXPECT_GE(ink.Top, 37);
  EXPECT_LE(ink.Bottom, 40);
}

TEST(EnhancedMetafile, MetricModesUseTheReferenceDeviceAndPointUp) {
  TEmfWriter w;  // 96 pixels per inch
  w.SetMapMode(MM_LOMETRIC);
  w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
  // A unit is a tenth of a millimetre and y grows upwards, so places down the page are negative.
  // -127 is 12.7 mm, or 48 pixels, and 254 is 25.4 mm, or 96.
  w.Rectangle(0, -127, 254, -254);  // 25.4 mm wide, from 12.7 to 25.4 mm down
  const TInk ink = Ink(Render(w.Finish()));
  EXPECT_EQ(ink.Left, 0);
  EXPECT_EQ(ink.Right, 95);
  EXPECT_EQ(ink.Top, 48);
  EXPECT_EQ(ink.Bottom, 95);
}

TEST(EnhancedMetafile, ArcDirectionTurnsPiesRound) {
  TEmfWriter w;
  w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
  w.SetArcDirection(2);  // clockwise
  // The box is followed by the start point (96, 48) and the end point (48, 0). Drawn
  // counterclockwise, the same pie would be just the upper right quarter, so each sample below
  // would come out the other way round.
  w.ArcShape(1, 0, 0, 96, 96, 96, 48, 48, 0);
  const QImage img = Render(w.Finish());
  // Clockwise from three o'clock to twelve: three quarters, all but the upper right.
  EXPECT_EQ(At(img, 70, 26), kBg);
  EXPECT_EQ(At(img, 26, 26), kBlue);
  EXPECT_EQ(At(img, 26, 70), kBlue);
  EXPECT_EQ(At(img, 70, 70), kBlue);
}

TEST(EnhancedMetafile, StockObjectsNeedNoCreation) {
  TEmfWriter w;
  // The high bit of a handle marks a stock object and the low bits pick which one, so no create
  // record comes first.
  constexpr int kStock = int(0x80000000u);
  w.SelectObject(kStock | 4);  // black brush
  w.SelectObject(kStock | 8);  // null pen
  w.Rectangle(0, 0, 30, 30);
  w.SelectObject(kStock | 5);  // null brush
  w.SelectObject(kStock | 6);  // white pen
  w.Rectangle(40, 0, 70, 30);
  w.SelectObject(kStock | 2);  // grey brush
  w.SelectObject(kStock | 8);
  w.Rectangle(0, 40, 30, 70);
  const QImage img = Render(w.Finish());
  EXPECT_EQ(At(img, 15, 15), kBlack);
  EXPECT_EQ(At(img, 55, 15), kBg);
  // The null brush leaves the middle untouched, while the white pen still draws the edge at x =
  // 40.
  EXPECT_EQ(At(img, 40, 15), kWhite);
  EXPECT_EQ(At(img, 15, 55), 0x808080u);
}

TEST(EnhancedMetafile, PathsFillStrokeAndClip) {
  TEmfWriter w;
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
  w.SelectObject(w.CreatePen(PS_SOLID, 3, CR(kRed)));
  // A triangle figure from lines, filled.
  w.BeginPath();
  w.MoveTo(0, 0);
  w.LineTo(40, 0);
  w.LineTo(0, 40);
  w.CloseFigure();
  // A path is built between BeginPath and EndPath, and only a finished one can be filled, stroked
  // or made the clip. Each of those uses it up, so every part of this test starts a new one.
  w.EndPath();
  w.FillPath();
  // A curve, stroked.
  w.BeginPath();
  w.MoveTo(50, 10);
  // The control points share the y of the start, so the curve is a straight line at y = 10. The
  // pen of width 3 covers it at (70, 10) and stays well clear of (70, 20).
  w.PolyBezierTo({{60, 10}, {80, 10}, {90, 10}});
  w.EndPath();
  w.StrokePath();
  // A triangle as the clip for a square.
  w.BeginPath();
  w.MoveTo(50, 50);
  w.LineTo(90, 50);
  w.LineTo(50, 90);
  w.CloseFigure();
  w.EndPath();
  // Mode 5 replaces the clip with the path instead of combining the two.
  w.SelectClipPath(5);
  w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
  w.Rectangle(40, 40, 96, 96);
  const QImage img = Render(w.Finish());
  EXPECT_EQ(At(img, 10, 10), kBlue);
  EXPECT_EQ(At(img, 30, 30), kBg);
  EXPECT_EQ(At(img, 70, 10), kRed);
  EXPECT_EQ(At(img, 70, 20), kBg);
  EXPECT_EQ(At(img, 55, 55), kBlue);
  // The slanted side of the clip runs along x + y = 140. (80, 80) sums to 160 and is cut off,
  // while (55, 55) sums to 110 and is painted.
  EXPECT_EQ(At(img, 80, 80), kBg);
  EXPECT_EQ(At(img, 45, 45), kBg);
}

TEST(EnhancedMetafile, RegionClipsCombineByTheirMode) {
  struct TCase {
    int Mode;
    // Points to sample, each with whether the square drawn through the combined clip must cover
    // it.
    std::vector<std::pair<TPoint, bool>> Drawn;
  };
  // The clip starts as the left half; the region is the top half.
  const std::vector<TCase> cases = {
      {1, {{{20, 20}, true}, {{70, 20}, false}, {{20, 70}, false}}},                    // and
      {2, {{{20, 20}, true}, {{70, 20}, true}, {{20, 70}, true}, {{70, 70}, false}}},   // or
      {3, {{{20, 20}, false}, {{70, 20}, true}, {{20, 70}, true}, {{70, 70}, false}}},  // xor
      {4, {{{20, 20}, false}, {{20, 70}, true}, {{70, 20}, false}}},                    // diff
      {5, {{{20, 20}, true}, {{70, 20}, true}, {{20, 70}, false}}},                     // copy
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.Mode));
    TEmfWriter w;
    w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
    w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
    // The order matters for mode 4, which takes the region away from the existing clip: left half
    // less top half leaves the lower left quarter.
    w.IntersectClipRect(0, 0, 48, 96);
    w.ExtSelectClipRgn({{0, 0, 96, 48}}, c.Mode);
    w.Rectangle(0, 0, 96, 96);
    const QImage img = Render(w.Finish());
    for (const auto& [p, drawn] : c.Drawn)
      EXPECT_EQ(At(img, p.X, p.Y), drawn ? kBlue : kBg) << p.X << ", " << p.Y;
  }
  // An empty copy resets the clip.
  TEmfWriter w;
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
  w.IntersectClipRect(0, 0, 10, 10);
  // The first number is the size of the region data, 0 here, and the second the mode. With no
  // data, copy means no clip at all, not an empty one that hides everything.
  w.Ints(75, {0, 5});
  w.Rectangle(0, 0, 96, 96);
  EXPECT_EQ(At(Render(w.Finish()), 50, 50), kBlue);
}

TEST(EnhancedMetafile, PatternBrushesAndAlphaBlending) {
  TEmfWriter w;
  // A 2 × 2 checkerboard as a pattern brush.
  const TDibBytes checker =
      MakeDib(2, 2, 24, false, {}, [](int x, int y) { return (x + y) % 2 ? kRed : kGreen; });
  TBytes p;
  Put32(p, 9);
  Put32(p, 0);
  // Offsets count from the start of the record, so they include its type and size: 8 bytes plus
  // these six fields of 4 bytes are 32. The pixels follow the bitmap header.
  Put32(p, 32);
  Put32(p, uint32_t(checker.Info.size()));
  Put32(p, uint32_t(32 + checker.Info.size()));
  Put32(p, uint32_t(checker.Bits.size()));
  Append(p, checker.Info);
  Append(p, checker.Bits);
  w.Add(94, p);
  // The number that the record above gave to the brush.
  w.SelectObject(9);
  w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
  w.Rectangle(0, 0, 40, 40);
  // Red at half strength over white.
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(kWhite)));
  w.Rectangle(50, 0, 90, 40);
  const TDibBytes red = MakeDib(1, 1, 32, false, {}, [](int, int) { return kRed; });
  // The 16 bytes of bounds stay zero. The target position and size come next, then the blend
  // function, the source position, its transform, and the offsets and sizes of the bitmap.
  TBytes a(16, 0);
  for (int v : {50, 0, 40, 40}) Put32(a, uint32_t(v));
  Put32(a, 128u << 16);  // constant alpha 128, no per-pixel alpha
  Put32(a, 0);
  Put32(a, 0);
  for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) PutF32(a, f);
  Put32(a, 0);
  Put32(a, 0);
  // The fixed part has 25 fields of 4 bytes, which with the 8 of type and size makes 108. A field
  // added or removed above must change this offset and the one for the pixels.
  Put32(a, 108);
  Put32(a, uint32_t(red.Info.size()));
  Put32(a, uint32_t(108 + red.Info.size()));
  Put32(a, uint32_t(red.Bits.size()));
  Put32(a, 1);
  Put32(a, 1);
  Append(a, red.Info);
  Append(a, red.Bits);
  w.Add(114, a);
  const QImage img = Render(w.Finish());
  // Neighbouring pixels alternate between the two colours.
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 14; ++x) {
      EXPECT_TRUE(At(img, x, y) == kRed || At(img, x, y) == kGreen);
      // Neighbours are compared, not fixed places, so the test doesn't depend on which corner the
      // pattern is anchored to.
      EXPECT_NE(At(img, x, y), At(img, x + 1, y));
      EXPECT_NE(At(img, x, y), At(img, x, y + 1));
    }
  const uint32_t blended = At(img, 70, 20);
  EXPECT_EQ(blended >> 16, 0xFFu);
  // Red is 255 in both source and target and stays so. Green and blue fall from 255 to 255 × (1 -
  // 128 / 255) = 127, with 2 allowed for rounding.
  EXPECT_NEAR(int((blended >> 8) & 0xFF), 127, 2);
  EXPECT_NEAR(int(blended & 0xFF), 127, 2);
}

// ---- Windows metafiles ----

TEST(WindowsMetafile, NewObjectsTakeTheLowestFreeSlot) {
  TWmfWriter w;
  const int pen = w.CreatePen(PS_NULL, 0, 0);           // slot 0
  const int blue = w.CreateBrush(BS_SOLID, CR(kBlue));  // slot 1
  w.SelectObject(pen);
  // The pen is still selected when its slot is freed. The slot must be open for the next object
  // all the same.
  w.DeleteObject(pen);
  const int green = w.CreateBrush(BS_SOLID, CR(kGreen));  // slot 0 again
  ASSERT_EQ(green, 0);
  // Slot 0 now names the green brush. A table that kept the old pen there, or gave the new brush
  // slot 2, would leave the square without green.
  w.SelectObject(0);
  w.Rectangle(0, 0, 40, 40);
  w.SelectObject(blue);
  w.Rectangle(50, 0, 90, 40);
  const QImage img = Render(w.Finish());
  EXPECT_EQ(At(img, 20, 20), kGreen);
  EXPECT_EQ(At(img, 70, 20), kBlue);
}

TEST(WindowsMetafile, RegionObjectsFillFrameAndInvert) {
  TWmfWriter w;
  const int brush = w.CreateBrush(BS_SOLID, CR(kBlue));
  const int region = w.CreateRegion({{10, 10, 40, 40}, {50, 50, 90, 90}});
  // The region comes first and the brush second, both as slots of the object table; neither has to
  // be selected.
  w.Words(0x0228, {region, brush});  // FillRegion
  const int frame = w.CreateBrush(BS_SOLID, CR(kRed));
  const int box = w.CreateRegion({{50, 5, 90, 45}});
  w.Words(0x0429, {box, frame, 3, 3});  // FrameRegion, 3 × 3
  const int inverted = w.CreateRegion({{5, 60, 30, 90}});
  w.Words(0x012A, {inverted});  // InvertRegion
  const QImage img = Render(w.Finish());
  EXPECT_EQ(At(img, 25, 25), kBlue);
  EXPECT_EQ(At(img, 70, 70), kBlue);
  // This point lies between the two rectangles but inside the box round both, so it shows that the
  // region is filled by its parts.
  EXPECT_EQ(At(img, 45, 45), kBg);
  // The frame lies inside the region's edge: its left side covers x from 50 to 52 and its top y
  // from 5 to 7. The middle at (70, 25) stays bare.
  EXPECT_EQ(At(img, 51, 25), kRed);
  EXPECT_EQ(At(img, 70, 6), kRed);
  EXPECT_EQ(At(img, 70, 25), kBg);
  // The complement also sets the top byte, which is masked off to compare colour only.
  EXPECT_EQ(At(img, 15, 75), (~kBg) & 0xFFFFFF);
}

// A wrong size in the header is forgiven as long as the records are whole up to the end record.
// When they aren't, the same wrong size is reported as truncation.
TEST(WindowsMetafile, ASizeFieldThatIsOffDoesNotHideWholeRecords) {
  const auto make = [](bool placeable) {
    TWmfWriter w(placeable);
    w.SelectObject(w.CreateBrush(BS_SOLID, CR(kBlue)));
    w.Rectangle(10, 10, 50, 50);
    return w.Finish();
  };
  const size_t header = 22 + 6;  // where a placeable file keeps its size in words
  struct TCase {
    const char* Name;
    bool Placeable;
    std::function<void(TBytes&)> Change;
    bool Loads;
  };
  const TCase cases[] = {
      // Some writers count the placeable header in the size.
      {"counts the placeable header", true,
       [&](TBytes& b) { Poke32(b, header, uint32_t(b.size() / 2)); }, true},
      {"far too large", false, [](TBytes& b) { Poke32(b, 6, 0x00FFFFFF); }, true},
      // Too large, and the end record is missing: the file was cut.
      {"too large, no end record", true,
       [&](TBytes& b) {
         // This counts the 22 bytes of the placeable header, 11 words too many. That alone would
         // load, as in the first case; it is the missing end record that makes it a cut file.
         Poke32(b, header, uint32_t(b.size() / 2));
         b.erase(b.end() - 6, b.end());  // erase: GCC 12 warns on a shrinking resize here
       },
       false},
      // Too large, and the last record runs past the end.
      {"too large, last record cut", true,
       [&](TBytes& b) {
         Poke32(b, header, uint32_t(b.size() / 2 + 1));
         // The end record is the last 6 bytes, 3 words. Raising its size to 4 words makes it reach
         // 2 bytes past the end, and the header's size above is one word larger to go with it.
         Poke32(b, b.size() - 6, 4);
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBytes b = make(c.Placeable);
    c.Change(b);
    if (c.Loads) {
      EXPECT_EQ(At(Render(b), 30, 30), kBlue);
    } else {
      try {
        Load(b, "cut.wmf");
        ADD_FAILURE() << "loaded";
      } catch (const EInvalidGraphic& e) {
        EXPECT_NE(
            std::string(e.what()).find("\"cut.wmf\": the file is truncated: its header gives"),
            std::string::npos)
            << e.what();
      }
    }
  }
}

// ---- Drawing into a bitmap ----

TEST(MetafileBitmap, DrawsIntoTheBitmapWithinItsCanvasClip) {
  TWmfWriter w;
  w.SelectObject(w.CreatePen(PS_NULL, 0, 0));
  // Three different colour bytes, so a mix-up of red and blue on the way into the bitmap would
  // show.
  w.SelectObject(w.CreateBrush(BS_SOLID, CR(0x123456)));
  w.Rectangle(0, 0, 96, 48);
  const TMetafile picture = Load(w.Finish());
  TBitmap bmp(60, 40);
  bmp.Fill(0x00ABCDEF);
  bmp.Canvas().SetClip(CreateRectRgn(0, 0, 30, 40));
  // The picture is 96 units high and the target 40 pixels, so the rectangle's lower edge at 48
  // lands on row 20: row 19 is painted and row 20 isn't.
  StretchDrawMetafile(bmp, TRect{0, 0, 60, 40}, picture);
  EXPECT_EQ(bmp.Pixel(10, 10) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(bmp.Pixel(29, 19) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(bmp.Pixel(10, 20) & 0xFFFFFF, 0xABCDEFu);  // below the rectangle
  EXPECT_EQ(bmp.Pixel(30, 10) & 0xFFFFFF, 0xABCDEFu);  // outside the clip
  // A default region takes the clip off, so the second drawing reaches x = 50, which the first one
  // had to leave alone.
  bmp.Canvas().SetClip(TRegion());
  StretchDrawMetafile(bmp, TRect{0, 0, 60, 40}, picture);
  EXPECT_EQ(bmp.Pixel(50, 10) & 0xFFFFFF, 0x123456u);
}

TEST(MetafileBitmap, AnEmptyPictureDrawsNothing) {
  const TMetafile none;
  EXPECT_TRUE(none.Empty());
  TBitmap bmp(10, 10);
  bmp.Fill(0x00ABCDEF);
  // With no size to scale from, the call must return without touching the bitmap or dividing by
  // zero.
  StretchDrawMetafile(bmp, TRect{0, 0, 10, 10}, none);
  EXPECT_EQ(bmp.Pixel(5, 5) & 0xFFFFFF, 0xABCDEFu);
}

}  // namespace
}  // namespace vx::test
