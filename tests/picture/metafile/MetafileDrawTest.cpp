// The record families both formats share, each drawn from a WMF and from an EMF fixture
// and checked at chosen pixels. Fixtures are 96 × 96 pictures whose logical units are
// the pixels of the natural size.
#include <gtest/gtest.h>

#include <vector>

#include "tests/picture/metafile/MetafileSupport.h"

namespace vx::test {
namespace {

class TMetafileDraw : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<TMetafileWriter> W = NewWriter(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Formats, TMetafileDraw, ::testing::Values(false, true), FormatName);

TEST_P(TMetafileDraw, PensDrawLinesInTheirWidthColourAndStyle) {
  W->SelectObject(W->CreatePen(PS_SOLID, 5, CR(kRed)));
  W->MoveTo(10, 10);
  W->LineTo(80, 10);
  W->SelectObject(W->CreatePen(PS_SOLID, 0, CR(kGreen)));
  W->MoveTo(10, 25);
  W->LineTo(80, 25);
  W->SelectObject(W->CreatePen(PS_NULL, 5, CR(kRed)));
  W->MoveTo(10, 40);
  W->LineTo(80, 40);
  W->SelectObject(W->CreatePen(PS_SOLID, 3, CR(kBlue)));
  W->Polyline({{10, 55}, {50, 55}, {50, 75}});
  W->SelectObject(W->CreatePen(PS_DASH, 0, CR(kBlack)));
  W->MoveTo(0, 85);
  W->LineTo(96, 85);
  const QImage img = Render(W->Finish());

  // Five units wide, centred on the line.
  EXPECT_EQ(At(img, 45, 10), kRed);
  EXPECT_EQ(At(img, 45, 12), kRed);
  EXPECT_EQ(At(img, 45, 8), kRed);
  EXPECT_EQ(At(img, 45, 14), kBg);
  EXPECT_EQ(At(img, 45, 5), kBg);
  // Width 0 is one pixel.
  EXPECT_EQ(Ink(img, kBg, {40, 20, 50, 32}).Height(), 1);
  EXPECT_EQ(At(img, 45, 25), kGreen);
  // The null pen draws nothing.
  EXPECT_TRUE(Ink(img, kBg, {0, 33, 96, 47}).Empty());
  // A polyline is open: its corner is not filled.
  EXPECT_EQ(At(img, 30, 55), kBlue);
  EXPECT_EQ(At(img, 50, 65), kBlue);
  EXPECT_EQ(At(img, 30, 65), kBg);
  // A dashed line has gaps.
  int dark = 0;
  for (int x = 0; x < 96; ++x) dark += At(img, x, 85) == kBlack;
  EXPECT_GT(dark, 30);
  EXPECT_LT(dark, 90);
}

TEST_P(TMetafileDraw, BrushesFillSolidHatchedOrNothing) {
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kBlue)));
  W->Rectangle(10, 10, 40, 40);
  W->SelectObject(W->CreatePen(PS_SOLID, 0, CR(kBlack)));
  W->SelectObject(W->CreateBrush(BS_NULL, CR(kRed)));
  W->Rectangle(50, 10, 90, 40);
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SetBkMode(TRANSPARENT);
  W->SelectObject(W->CreateBrush(BS_HATCHED, CR(kRed), HS_HORIZONTAL));
  W->Rectangle(10, 50, 40, 90);
  W->SetBkMode(OPAQUE);
  W->SetBkColor(CR(kYellow));
  W->SelectObject(W->CreateBrush(BS_HATCHED, CR(kRed), HS_VERTICAL));
  W->Rectangle(50, 50, 90, 90);
  const QImage img = Render(W->Finish());

  // Solid: the whole box, right and bottom edges excluded.
  EXPECT_EQ(At(img, 25, 25), kBlue);
  EXPECT_EQ(At(img, 10, 10), kBlue);
  EXPECT_EQ(At(img, 39, 39), kBlue);
  EXPECT_EQ(At(img, 40, 25), kBg);
  EXPECT_EQ(At(img, 25, 40), kBg);
  // Null brush: only the outline.
  EXPECT_EQ(At(img, 70, 25), kBg);
  EXPECT_EQ(At(img, 50, 25), kBlack);
  // Horizontal hatch, transparent: whole rows of red, the rest untouched.
  int redRows = 0, clearRows = 0;
  for (int y = 51; y < 89; ++y) {
    const uint32_t left = At(img, 15, y);
    EXPECT_EQ(At(img, 35, y), left) << "row " << y;
    redRows += left == kRed;
    clearRows += left == kBg;
  }
  EXPECT_GT(redRows, 2);
  EXPECT_EQ(redRows + clearRows, 38);
  // Vertical hatch, opaque: whole columns of red on the background colour.
  int redColumns = 0, yellowColumns = 0;
  for (int x = 51; x < 89; ++x) {
    const uint32_t top = At(img, x, 55);
    EXPECT_EQ(At(img, x, 85), top) << "column " << x;
    redColumns += top == kRed;
    yellowColumns += top == kYellow;
  }
  EXPECT_GT(redColumns, 2);
  EXPECT_EQ(redColumns + yellowColumns, 38);
}

TEST_P(TMetafileDraw, PolygonsFollowThePolyFillMode) {
  const std::vector<std::vector<TPoint>> ring = {{{5, 5}, {45, 5}, {45, 45}, {5, 45}},
                                                 {{15, 15}, {35, 15}, {35, 35}, {15, 35}}};
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kBlue)));
  W->SetPolyFillMode(ALTERNATE);
  W->PolyPolygon(ring);
  std::vector<std::vector<TPoint>> shifted = ring;
  for (auto& poly : shifted)
    for (auto& p : poly) p.X += 50;
  W->SetPolyFillMode(WINDING);
  W->PolyPolygon(shifted);
  W->Polygon({{5, 55}, {90, 55}, {5, 90}});
  const QImage img = Render(W->Finish());

  EXPECT_EQ(At(img, 10, 10), kBlue);
  EXPECT_EQ(At(img, 25, 25), kBg);  // the hole, alternate
  EXPECT_EQ(At(img, 60, 10), kBlue);
  EXPECT_EQ(At(img, 75, 25), kBlue);  // no hole, winding
  EXPECT_EQ(At(img, 15, 60), kBlue);
  EXPECT_EQ(At(img, 80, 85), kBg);  // beyond the triangle's long side
}

TEST_P(TMetafileDraw, CurvedShapesCoverTheirOutline) {
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kBlue)));
  W->Ellipse(0, 0, 48, 48);
  W->RoundRect(48, 0, 96, 48, 24, 24);
  // A pie from three o'clock counter-clockwise to twelve: the upper right quarter.
  W->ArcShape(1, 0, 48, 48, 96, 48, 72, 24, 48);
  // The chord over the same arc.
  W->ArcShape(2, 48, 48, 96, 96, 96, 72, 72, 48);
  const QImage img = Render(W->Finish());

  EXPECT_EQ(At(img, 24, 24), kBlue);
  EXPECT_EQ(At(img, 2, 2), kBg);
  EXPECT_EQ(At(img, 24, 1), kBlue);
  EXPECT_EQ(At(img, 49, 1), kBg);  // a rounded corner
  EXPECT_EQ(At(img, 72, 1), kBlue);
  EXPECT_EQ(At(img, 49, 24), kBlue);
  EXPECT_EQ(At(img, 34, 62), kBlue);  // the pie's quarter
  EXPECT_EQ(At(img, 14, 62), kBg);
  EXPECT_EQ(At(img, 14, 82), kBg);
  EXPECT_EQ(At(img, 34, 82), kBg);
  EXPECT_EQ(At(img, 88, 58), kBlue);  // between the arc and the chord
  EXPECT_EQ(At(img, 76, 68), kBg);    // on the centre's side of the chord
  EXPECT_EQ(At(img, 60, 84), kBg);
}

TEST_P(TMetafileDraw, ArcsAreDrawnWithThePenOnly) {
  W->SelectObject(W->CreatePen(PS_SOLID, 3, CR(kRed)));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kBlue)));
  W->ArcShape(0, 8, 8, 88, 88, 88, 48, 48, 8);
  const QImage img = Render(W->Finish());
  // On the arc at 45 degrees, not on the rest of the circle, nothing inside.
  EXPECT_EQ(At(img, 76, 20), kRed);
  EXPECT_EQ(At(img, 20, 76), kBg);
  EXPECT_EQ(At(img, 20, 20), kBg);
  EXPECT_EQ(At(img, 60, 36), kBg);
}

TEST_P(TMetafileDraw, PiesTurnTheSameWayOnAnUpwardMapping) {
  W->SetMapMode(MM_ANISOTROPIC);
  W->SetWindowOrg(0, 96);
  W->SetWindowExt(96, -96);
  W->SetViewportOrg(0, 0);
  W->SetViewportExt(96, 96);
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kBlue)));
  // From three o'clock to twelve, twelve being up here too: the upper right quarter.
  W->ArcShape(1, 0, 0, 96, 96, 96, 48, 48, 96);
  const QImage img = Render(W->Finish());
  EXPECT_EQ(At(img, 70, 26), kBlue);
  EXPECT_EQ(At(img, 26, 26), kBg);
  EXPECT_EQ(At(img, 26, 70), kBg);
  EXPECT_EQ(At(img, 70, 70), kBg);
}

TEST_P(TMetafileDraw, PensKeepTheirWidthInFineUnits) {
  // Many units a pixel (more than a 16-bit pen width reaches in the enhanced file): the
  // pen's width of five pixels in those units stays five pixels.
  const int unit = GetParam() ? 100000 : 100;
  W->SetMapMode(MM_ANISOTROPIC);
  W->SetWindowOrg(0, 0);
  W->SetWindowExt(96 * unit, 96 * unit);
  W->SetViewportOrg(0, 0);
  W->SetViewportExt(96, 96);
  W->SelectObject(W->CreatePen(PS_SOLID, 5 * unit, CR(kRed)));
  W->MoveTo(10 * unit, 48 * unit);
  W->LineTo(80 * unit, 48 * unit);
  const QImage img = Render(W->Finish());
  EXPECT_EQ(Ink(img, kBg, {40, 0, 41, 96}).Height(), 5);
  EXPECT_EQ(At(img, 40, 48), kRed);
}

// ---- Text ----

TEST_P(TMetafileDraw, TextIsPlacedByItsAlignment) {
  struct TCase {
    uint32_t Align;
    int X, Y;
  };
  const TCase cases[] = {{0, 20, 30},
                         {TA_RIGHT, 70, 30},
                         {TA_CENTER, 48, 30},
                         {TA_BASELINE, 20, 60},
                         {TA_BOTTOM, 20, 60}};
  for (const TCase& c : cases) {
    auto w = NewWriter(GetParam());
    w->SelectObject(w->CreateFont(-20, 400, false, "Arial"));
    w->SetBkMode(TRANSPARENT);
    w->SetTextAlign(c.Align);
    w->TextOut(c.X, c.Y, "HH");
    const TInk ink = Ink(Render(w->Finish()));
    SCOPED_TRACE("align " + std::to_string(c.Align));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.Height(), 12);  // the capitals of a 20-pixel font
    EXPECT_LE(ink.Height(), 17);
    switch (c.Align & TA_CENTER) {
      case 0:
        EXPECT_GE(ink.Left, c.X);
        EXPECT_LE(ink.Left, c.X + 4);
        break;
      case TA_RIGHT:
        EXPECT_LE(ink.Right, c.X);
        EXPECT_GE(ink.Right, c.X - 4);
        break;
      default:
        EXPECT_NEAR((ink.Left + ink.Right) / 2.0, c.X, 2.0);
        break;
    }
    switch (c.Align & TA_BASELINE) {
      case 0:  // top: the capitals start a little below the cell's top
        EXPECT_GE(ink.Top, c.Y);
        EXPECT_LE(ink.Top, c.Y + 6);
        break;
      case TA_BASELINE:
        EXPECT_GE(ink.Bottom, c.Y - 2);
        EXPECT_LE(ink.Bottom, c.Y);
        break;
      default:  // bottom: the baseline sits a descent above the reference
        EXPECT_LE(ink.Bottom, c.Y - 3);
        EXPECT_GE(ink.Bottom, c.Y - 8);
        break;
    }
  }
}

TEST_P(TMetafileDraw, TextHasItsColourAndBackground) {
  W->SelectObject(W->CreateFont(-30, 400, false, "Arial"));
  W->SetTextColor(CR(kRed));
  W->SetBkColor(CR(kYellow));
  W->SetBkMode(OPAQUE);
  W->TextOut(5, 5, "HH");
  W->SetBkMode(TRANSPARENT);
  W->TextOut(5, 50, "HH");
  const QImage img = Render(W->Finish());
  auto count = [&](int top, int bottom, uint32_t colour) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 96; ++x) n += At(img, x, y) == colour;
    return n;
  };
  EXPECT_GT(count(0, 45, kRed), 40);
  EXPECT_GT(count(0, 45, kYellow), 200);  // the cell around the glyphs
  EXPECT_GT(count(45, 96, kRed), 40);
  EXPECT_EQ(count(45, 96, kYellow), 0);
}

TEST_P(TMetafileDraw, FontsFollowHeightWeightSlantAndFace) {
  auto inkOf = [&](int height, int weight, bool italic, const std::string& face,
                   const std::string& text) {
    auto w = NewWriter(GetParam());
    w->SelectObject(w->CreateFont(height, weight, italic, face));
    w->SetBkMode(TRANSPARENT);
    w->TextOut(2, 2, text);
    return Render(w->Finish());
  };
  // Height: twice the font, twice the capitals.
  const double small = Ink(inkOf(-20, 400, false, "Arial", "H")).Height();
  const double large = Ink(inkOf(-40, 400, false, "Arial", "H")).Height();
  EXPECT_NEAR(large / small, 2.0, 0.3);
  // Weight: bold strokes cover more.
  EXPECT_GT(Ink(inkOf(-30, 700, false, "Arial", "HHH")).Count,
            Ink(inkOf(-30, 400, false, "Arial", "HHH")).Count * 5 / 4);
  // Slant: an italic I leans right, its top ink right of its bottom ink.
  auto lean = [&](bool italic) {
    const QImage img = inkOf(-60, 400, italic, "Arial", "I");
    const TInk all = Ink(img);
    const TInk top = Ink(img, kBg, {0, all.Top, 96, all.Top + 5});
    const TInk bottom = Ink(img, kBg, {0, all.Bottom - 4, 96, all.Bottom + 1});
    return (top.Left + top.Right) / 2.0 - (bottom.Left + bottom.Right) / 2.0;
  };
  EXPECT_GT(lean(true), 4);
  EXPECT_NEAR(lean(false), 0, 1);
  // Face: a typewriter face gives every letter one width, a sans-serif one does not.
  auto narrowToWide = [&](const std::string& face) {
    return double(Ink(inkOf(-14, 400, false, face, "iiiiii")).Width()) /
           Ink(inkOf(-14, 400, false, face, "MMMMMM")).Width();
  };
  EXPECT_GT(narrowToWide("Courier New"), 0.8);
  EXPECT_LT(narrowToWide("Arial"), 0.6);
}

TEST_P(TMetafileDraw, TextTurnsByTheEscapement) {
  W->SelectObject(W->CreateFont(-16, 400, false, "Arial", 900));
  W->SetBkMode(TRANSPARENT);
  W->TextOut(40, 90, "HHHHH");
  const TInk ink = Ink(Render(W->Finish()));
  ASSERT_FALSE(ink.Empty());
  EXPECT_GT(ink.Height(), 2 * ink.Width());
  // It runs upwards from the reference point, the glyphs' feet to the right of it.
  EXPECT_LE(ink.Bottom, 90);
  EXPECT_GE(ink.Left, 40);
}

TEST_P(TMetafileDraw, ExtTextOutSpacesGlyphsAndFillsAndClipsItsRectangle) {
  W->SelectObject(W->CreateFont(-20, 400, false, "Arial"));
  W->SetBkMode(TRANSPARENT);
  W->SetBkColor(CR(kYellow));
  W->ExtTextOut(5, 5, 0, {}, "III", {30, 30, 30});
  W->ExtTextOut(10, 50, ETO_OPAQUE, TRect{5, 45, 90, 60}, "", {});
  W->ExtTextOut(10, 64, ETO_CLIPPED, TRect{10, 64, 30, 96}, "HHHH", {});
  const QImage img = Render(W->Finish());
  // Three glyphs, 30 units apart, nothing between them.
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Ink(img, kBg, {5 + 30 * i, 0, 15 + 30 * i, 40}).Empty()) << "glyph " << i;
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(Ink(img, kBg, {20 + 30 * i, 0, 30 + 30 * i, 40}).Empty()) << "gap " << i;
  // The opaque rectangle, in any background mode.
  EXPECT_EQ(At(img, 50, 52), kYellow);
  EXPECT_EQ(At(img, 92, 52), kBg);
  // The clipped text stays in its rectangle.
  const TInk clipped = Ink(img, kBg, {0, 62, 96, 96});
  ASSERT_FALSE(clipped.Empty());
  EXPECT_GE(clipped.Left, 10);
  EXPECT_LE(clipped.Right, 29);
}

TEST_P(TMetafileDraw, AGlyphWithNoAdvanceJoinsTheOneBefore) {
  // Writers give a ligature its whole advance on its first character and none to the
  // others ("fi": 608, 0). The group is set as one run, as the text was written, and the
  // next character starts after the group's advances. Letters the font does not join keep
  // the shapes and places the plain run gives them.
  const auto draw = [](bool emf, const std::vector<int>& dx) {
    auto w = NewWriter(emf);
    w->SelectObject(w->CreateFont(-24, 400, false, "DejaVu Sans"));
    w->SetBkMode(TRANSPARENT);
    w->ExtTextOut(10, 30, 0, {}, dx.empty() ? "ab" : "abH", dx);
    return Render(w->Finish());
  };
  const QImage run = draw(GetParam(), {});
  const QImage grouped = draw(GetParam(), {70, 0, 20});
  // The first two letters as the plain run draws them ...
  EXPECT_EQ(grouped.copy(0, 0, 75, 96), run.copy(0, 0, 75, 96));
  // ... and the third at 10 + 70, not stacked on the second.
  const TInk third = Ink(grouped, kBg, {75, 0, 96, 96});
  ASSERT_FALSE(third.Empty());
  EXPECT_GE(third.Left, 80);
  EXPECT_LE(third.Left, 83);
}

// ---- Bitmaps ----

constexpr uint32_t kPalette[8] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                  0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};

// A 4 × 2 bitmap whose pixels have their own colours (two colours at 1 bit).
TDibBytes TestDib(int bits, bool topDown) {
  std::vector<uint32_t> palette(kPalette, kPalette + (bits == 1 ? 2 : 8));
  return MakeDib(4, 2, bits, topDown, bits <= 8 ? palette : std::vector<uint32_t>{},
                 [bits](int x, int y) -> uint32_t {
                   const int index = bits == 1 ? (x + y) % 2 : x + 4 * y;
                   return bits <= 8 ? uint32_t(index) : kPalette[index];
                 });
}

uint32_t TestColour(int bits, int x, int y) {
  return kPalette[bits == 1 ? (x + y) % 2 : x + 4 * y];
}

TEST_P(TMetafileDraw, StretchedBitmapsOfEveryDepthLandPixelForPixel) {
  for (int bits : {1, 4, 8, 24, 32})
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::to_string(bits) + (topDown ? " bits, top-down" : " bits, bottom-up"));
      auto w = NewWriter(GetParam());
      w->StretchDib(10, 20, 40, 20, 0, 0, 4, 2, TestDib(bits, topDown));
      const QImage img = Render(w->Finish());
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
          EXPECT_EQ(At(img, 15 + 10 * x, 25 + 10 * y), TestColour(bits, x, y))
              << "source pixel " << x << ", " << y;
      EXPECT_EQ(At(img, 9, 25), kBg);
      EXPECT_EQ(At(img, 50, 25), kBg);
      EXPECT_EQ(At(img, 15, 40), kBg);
    }
}

TEST_P(TMetafileDraw, BitmapRecordsMirrorCutAndCopy) {
  const TDibBytes dib = TestDib(24, false);
  W->StretchDib(50, 0, -40, 20, 0, 0, 4, 2, dib);  // mirrored
  W->StretchDib(60, 0, 20, 20, 1, 0, 2, 2, dib);   // columns 1 and 2
  W->StretchDib(0, 30, 40, 10, 0, 1, 4, 1, dib);   // one row, counted from the bottom
  W->BitBlt(50, 50, 4, 2, 0, 0, dib);
  W->StretchBlt(10, 60, 20, 20, 2, 0, 2, 2, dib);
  const QImage img = Render(W->Finish());
  for (int x = 0; x < 4; ++x) EXPECT_EQ(At(img, 15 + 10 * x, 5), TestColour(24, 3 - x, 0));
  EXPECT_EQ(At(img, 65, 5), TestColour(24, 1, 0));
  EXPECT_EQ(At(img, 75, 15), TestColour(24, 2, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(At(img, 5 + 10 * x, 35), TestColour(24, x, 0));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(img, 50 + x, 50 + y), TestColour(24, x, y));
  EXPECT_EQ(At(img, 54, 50), kBg);
  EXPECT_EQ(At(img, 15, 65), TestColour(24, 2, 0));
  EXPECT_EQ(At(img, 25, 75), TestColour(24, 3, 1));
}

TEST_P(TMetafileDraw, RasterOperationsCombineWithWhatIsThere) {
  const TDibBytes green = MakeDib(1, 1, 24, false, {}, [](int, int) { return kGreen; });
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kWhite)));
  W->Rectangle(0, 0, 40, 40);
  W->StretchDib(0, 0, 20, 40, 0, 0, 1, 1, green, 0x00660046);  // SRCINVERT
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kBlue)));
  W->PatBlt(50, 0, 20, 20, 0x00F00021);   // PATCOPY
  W->PatBlt(50, 30, 20, 20, 0x00000042);  // BLACKNESS
  W->PatBlt(50, 60, 20, 20, 0x00550009);  // DSTINVERT
  const QImage img = Render(W->Finish());
  EXPECT_EQ(At(img, 10, 10), 0xFF00FFu);
  EXPECT_EQ(At(img, 30, 10), kWhite);
  EXPECT_EQ(At(img, 60, 10), kBlue);
  EXPECT_EQ(At(img, 60, 40), kBlack);
  EXPECT_EQ(At(img, 60, 70), (~kBg) & 0xFFFFFF);
}

// ---- Clipping ----

TEST_P(TMetafileDraw, ClipRectanglesAndRegionsLimitDrawing) {
  struct TCase {
    const char* Name;
    std::function<void(TMetafileWriter&)> Clip;
    std::vector<std::pair<TPoint, bool>> Drawn;  // point, whether the fill reaches it
  };
  const std::vector<TCase> cases = {
      {"intersect",
       [](TMetafileWriter& w) { w.IntersectClipRect(20, 20, 60, 60); },
       {{{40, 40}, true},
        {{20, 20}, true},
        {{59, 59}, true},
        {{60, 60}, false},
        {{10, 40}, false}}},
      {"exclude",
       [](TMetafileWriter& w) { w.ExcludeClipRect(20, 20, 60, 60); },
       {{{40, 40}, false}, {{10, 10}, true}, {{70, 40}, true}}},
      {"region",
       [](TMetafileWriter& w) {
         w.SelectClipRects({{10, 10, 30, 30}, {60, 60, 90, 90}});
       },
       {{{20, 20}, true}, {{75, 75}, true}, {{45, 45}, false}, {{20, 75}, false}}},
      {"region narrowed",
       [](TMetafileWriter& w) {
         w.SelectClipRects({{10, 10, 30, 30}, {60, 60, 90, 90}});
         w.IntersectClipRect(0, 0, 70, 70);
       },
       {{{20, 20}, true}, {{65, 65}, true}, {{80, 80}, false}}},
      {"moved",
       [](TMetafileWriter& w) {
         w.IntersectClipRect(20, 20, 40, 40);
         w.OffsetClipRgn(30, 0);
       },
       {{{60, 30}, true}, {{30, 30}, false}, {{60, 50}, false}}},
      {"restored",
       [](TMetafileWriter& w) {
         w.SaveDC();
         w.IntersectClipRect(20, 20, 60, 60);
         w.RestoreDC(-1);
       },
       {{{40, 40}, true}, {{5, 5}, true}, {{90, 90}, true}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto w = NewWriter(GetParam());
    w->SelectObject(w->CreatePen(PS_NULL, 0, 0));
    w->SelectObject(w->CreateBrush(BS_SOLID, CR(kBlue)));
    c.Clip(*w);
    w->Rectangle(0, 0, 96, 96);
    const QImage img = Render(w->Finish());
    for (const auto& [p, drawn] : c.Drawn)
      EXPECT_EQ(At(img, p.X, p.Y), drawn ? kBlue : kBg) << p.X << ", " << p.Y;
  }
}

// ---- Mapping ----

TEST_P(TMetafileDraw, WindowAndViewportMapLogicalUnits) {
  struct TCase {
    const char* Name;
    std::function<void(TMetafileWriter&)> Map;
    TRect Logical;   // the rectangle drawn
    TRect Expected;  // where it lands
  };
  const std::vector<TCase> cases = {
      {"anisotropic",
       [](TMetafileWriter& w) {
         w.SetMapMode(MM_ANISOTROPIC);
         w.SetWindowOrg(0, 0);
         w.SetWindowExt(1000, 1000);
         w.SetViewportOrg(0, 0);
         w.SetViewportExt(96, 48);
       },
       {250, 250, 750, 750},
       {24, 12, 72, 36}},
      {"isotropic",
       [](TMetafileWriter& w) {
         w.SetMapMode(MM_ISOTROPIC);
         w.SetWindowOrg(0, 0);
         w.SetWindowExt(1000, 1000);
         w.SetViewportOrg(0, 0);
         w.SetViewportExt(96, 48);
       },
       {250, 250, 750, 750},
       {12, 12, 36, 36}},
      {"window origin",
       [](TMetafileWriter& w) {
         w.SetMapMode(MM_ANISOTROPIC);
         w.SetWindowOrg(-20, -10);
         w.SetWindowExt(96, 96);
         w.SetViewportOrg(0, 0);
         w.SetViewportExt(96, 96);
       },
       {0, 0, 30, 30},
       {20, 10, 50, 40}},
      {"y upwards",
       [](TMetafileWriter& w) {
         w.SetMapMode(MM_ANISOTROPIC);
         w.SetWindowOrg(0, 96);
         w.SetWindowExt(96, -96);
         w.SetViewportOrg(0, 0);
         w.SetViewportExt(96, 96);
       },
       {10, 10, 40, 30},
       {10, 66, 40, 86}},
      {"text mode viewport origin",
       [](TMetafileWriter& w) {
         w.SetMapMode(MM_TEXT);
         w.SetWindowOrg(0, 0);
         w.SetViewportOrg(30, 40);
       },
       {0, 0, 20, 20},
       {30, 40, 50, 60}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto w = NewWriter(GetParam());
    c.Map(*w);
    w->SelectObject(w->CreatePen(PS_NULL, 0, 0));
    w->SelectObject(w->CreateBrush(BS_SOLID, CR(kBlue)));
    w->Rectangle(c.Logical.Left, c.Logical.Top, c.Logical.Right, c.Logical.Bottom);
    const TInk ink = Ink(Render(w->Finish()));
    EXPECT_EQ(ink.Left, c.Expected.Left);
    EXPECT_EQ(ink.Top, c.Expected.Top);
    EXPECT_EQ(ink.Right, c.Expected.Right - 1);
    EXPECT_EQ(ink.Bottom, c.Expected.Bottom - 1);
  }
}

// ---- Saved states and objects ----

TEST_P(TMetafileDraw, RestoreDCBringsBackObjectsAndMapping) {
  const int blue = W->CreateBrush(BS_SOLID, CR(kBlue));
  const int red = W->CreateBrush(BS_SOLID, CR(kRed));
  const int green = W->CreateBrush(BS_SOLID, CR(kGreen));
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(blue);
  W->SaveDC();  // 1: blue
  W->SelectObject(red);
  W->SetMapMode(MM_TEXT);
  W->SetViewportOrg(50, 0);
  W->SaveDC();  // 2: red, moved
  W->SelectObject(green);
  W->Rectangle(0, 0, 10, 10);  // green at (50, 0)
  W->RestoreDC(-1);
  W->Rectangle(0, 20, 10, 30);  // red at (50, 20)
  W->RestoreDC(-5);             // no such state: nothing changes
  W->Rectangle(0, 40, 10, 50);  // red at (50, 40)
  W->RestoreDC(1);
  W->Rectangle(0, 60, 10, 70);  // blue, where it was
  const QImage img = Render(W->Finish());
  EXPECT_EQ(At(img, 55, 5), kGreen);
  EXPECT_EQ(At(img, 55, 25), kRed);
  EXPECT_EQ(At(img, 55, 45), kRed);
  EXPECT_EQ(At(img, 5, 65), kBlue);
  EXPECT_EQ(At(img, 55, 65), kBg);
}

TEST_P(TMetafileDraw, DeletingASelectedObjectKeepsItDrawing) {
  const int brush = W->CreateBrush(BS_SOLID, CR(kBlue));
  W->SelectObject(brush);
  W->DeleteObject(brush);
  W->Rectangle(10, 10, 30, 30);
  W->SelectObject(brush);  // gone: the selection stays
  W->Rectangle(40, 10, 60, 30);
  const QImage img = Render(W->Finish());
  EXPECT_EQ(At(img, 20, 20), kBlue);
  EXPECT_EQ(At(img, 50, 20), kBlue);
}

TEST_P(TMetafileDraw, PenAndBrushRasterOperations) {
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kWhite)));
  W->SetRop2(7);  // R2_XORPEN
  W->Rectangle(0, 0, 40, 40);
  W->Rectangle(20, 0, 60, 40);  // the overlap is inverted twice
  W->SetRop2(11);               // R2_NOP
  W->Rectangle(0, 50, 40, 90);
  const QImage img = Render(W->Finish());
  EXPECT_EQ(At(img, 10, 20), (~kBg) & 0xFFFFFF);
  EXPECT_EQ(At(img, 30, 20), kBg);
  EXPECT_EQ(At(img, 50, 20), (~kBg) & 0xFFFFFF);
  EXPECT_EQ(At(img, 20, 70), kBg);
}

// ---- Where the picture goes ----

TEST_P(TMetafileDraw, StretchingScalesAndStaysInsideTheDestination) {
  W->SelectObject(W->CreatePen(PS_NULL, 0, 0));
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kBlue)));
  W->Rectangle(10, 10, 40, 40);
  W->SelectObject(W->CreateBrush(BS_SOLID, CR(kRed)));
  W->Rectangle(-500, 60, 500, 500);  // far beyond the picture
  const TBytes bytes = W->Finish();

  const QImage doubled = Render(bytes, 300, 300, TRect{100, 50, 292, 242});
  TInk blue;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      if (At(doubled, x, y) == kBlue) {
        blue.Left = std::min(blue.Left, x), blue.Right = std::max(blue.Right, x);
        blue.Top = std::min(blue.Top, y), blue.Bottom = std::max(blue.Bottom, y);
      }
  EXPECT_EQ(blue.Left, 120);
  EXPECT_EQ(blue.Top, 70);
  EXPECT_EQ(blue.Right, 179);
  EXPECT_EQ(blue.Bottom, 129);
  // Red fills the destination's lower part and nothing outside it.
  EXPECT_EQ(At(doubled, 100, 241), kRed);
  EXPECT_EQ(At(doubled, 291, 200), kRed);
  EXPECT_EQ(At(doubled, 99, 200), kBg);
  EXPECT_EQ(At(doubled, 292, 200), kBg);
  EXPECT_EQ(At(doubled, 200, 242), kBg);

  // At natural size with an offset.
  const TMetafile picture = Load(bytes);
  QImage img(200, 200, QImage::Format_RGB32);
  img.fill(QColor::fromRgb(kBg));
  picture.Draw(img, 50, 70);
  EXPECT_EQ(At(img, 60, 80), kBlue);
  EXPECT_EQ(At(img, 59, 80), kBg);
  EXPECT_EQ(At(img, 100, 165), kRed);
  EXPECT_EQ(At(img, 100, 166), kBg);
}

}  // namespace
}  // namespace vx::test
