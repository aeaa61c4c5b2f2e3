/*
 * Checks styles 35 to 57 by composing frames and comparing them with a second, per-pixel drawing
 * of the same geometry. A frame holder owns the old frame, the picture and the screen, and a table
 * pairs each style number with a function that draws its new pixels over a copy of the old frame.
 * The main test runs that table over many sizes and progress values. The others pin single pixels
 * worked out by hand, the odd middle pixel left by style 54, and the untouched frame at zero
 * extent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/VXEffect.h"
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

// Old and Pic get different tags, so a screen pixel's value tells which image it came from and
// from which place. Run returns a reference to the one Screen, so the next Run overwrites what an
// earlier result showed.
struct TFrame {
  TBitmap Old, Pic, Screen;
  TFrame(int32_t w, int32_t h) : Old(w, h), Pic(w, h), Screen(w, h) {
    FillUnique(Old, kOldTag);
    FillUnique(Pic, kNewTag);
  }
  const TBitmap& Run(int style, int progress) {
    ComposeFrame(style, Screen, Old, Pic, uint8_t(progress));
    return Screen;
  }
};

// The expected frame of each style, drawn with the per-pixel model of copies and stretches.
using TModel =
    std::function<void(TImage& e, const TImage& p, int32_t W, int32_t H, int32_t X, int32_t Y)>;

void Cp(TImage& e, const TImage& p, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
        int32_t sy) {
  ModelCopy(e, p, dx, dy, w, h, sx, sy);
}
void St(TImage& e, const TImage& p, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
        int32_t sy, int32_t sw, int32_t sh) {
  ModelStretch(e, p, dx, dy, dw, dh, sx, sy, sw, sh);
}

// The image e passed in already holds the old frame, so a model draws only the new pixels. Offsets
// may be negative or run past the edge: style 41 with W = 40 and X = 10 copies to column −30, so
// picture columns 30 to 39 land on screen columns 0 to 9. Styles 47 to 50 stretch an X by Y part
// to 2W − X by 2H − Y, so the magnification falls to one as X reaches W: for W = 400 and X = 200,
// 200 columns become 600.
const std::vector<std::pair<int, TModel>>& Models() {
  static const std::vector<std::pair<int, TModel>> m = {
      {35, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, W - X, H - Y, X, Y, 0, 0, W, H); }},
      {36, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, W - X, 0, X, Y, 0, 0, W, H); }},
      {37, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, 0, 0, X, Y, 0, 0, W, H); }},
      {38, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, 0, H - Y, X, Y, 0, 0, W, H); }},
      {39, [](auto& e, auto& p, int W, int H, int X, int Y) { Cp(e, p, W - X, H - Y, W, H, 0, 0); }},
      {40, [](auto& e, auto& p, int W, int H, int X, int Y) { Cp(e, p, W - X, Y - H, W, H, 0, 0); }},
      {41, [](auto& e, auto& p, int W, int H, int X, int Y) { Cp(e, p, X - W, Y - H, W, H, 0, 0); }},
      {42, [](auto& e, auto& p, int W, int H, int X, int Y) { Cp(e, p, X - W, H - Y, W, H, 0, 0); }},
      {43, [](auto& e, auto& p, int, int, int X, int Y) { Cp(e, p, 0, 0, X, Y, 0, 0); }},
      {44, [](auto& e, auto& p, int, int H, int X, int Y) { Cp(e, p, 0, H - Y, X, Y, 0, H - Y); }},
      {45, [](auto& e, auto& p, int W, int H, int X, int Y) { Cp(e, p, W - X, H - Y, X, Y, W - X, H - Y); }},
      {46, [](auto& e, auto& p, int W, int, int X, int Y) { Cp(e, p, W - X, 0, X, Y, W - X, 0); }},
      {47, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, 0, 0, 2 * W - X, 2 * H - Y, 0, 0, X, Y); }},
      {48, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, 0, Y - H, 2 * W - X, 2 * H - Y, 0, H - Y, X, Y); }},
      {49, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, X - W, Y - H, 2 * W - X, 2 * H - Y, W - X, H - Y, X, Y); }},
      {50, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, X - W, 0, 2 * W - X, 2 * H - Y, W - X, 0, X, Y); }},
      {51, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y, (W - X) / 2, (H - Y) / 2, X, Y); }},
      {52, [](auto& e, auto& p, int W, int H, int X, int Y) { St(e, p, (W - X) / 2, (H - Y) / 2, X, Y, 0, 0, W, H); }},
      {53, [](auto& e, auto& p, int W, int H, int X, int Y) { Cp(e, p, (W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2); }},
      {54, [](auto& e, auto& p, int W, int H, int X, int Y) {
         const int a = X / 2, b = Y / 2;
         // The predicate picks the pixels to copy, here those outside the middle rectangle. With
         // 40 × 30, X = 20 and Y = 15, a is 10 and b is 7, so columns 10 to 29 of rows 7 to 22
         // stay old.
         ModelCopy(e, p, 0, 0, W, H, 0, 0, [&](int32_t x, int32_t y) {
           return !(x >= a && x < W - a && y >= b && y < H - b);
         });
       }},
      {55, [](auto& e, auto& p, int W, int H, int X, int Y) {
         const int a = X / 2, b = Y / 2;
         Cp(e, p, 0, 0, a, b, 0, 0);
         Cp(e, p, 0, H - b, a, b, 0, H - b);
         Cp(e, p, W - a, H - b, a, b, W - a, H - b);
         Cp(e, p, W - a, 0, a, b, W - a, 0);
       }},
      {56, [](auto& e, auto& p, int W, int H, int X, int Y) {
         // Halves round down, so with W = 31 the right quarters sample columns 15 to 29 and column
         // 30 is left out.
         const int a = X / 2, b = Y / 2, hw = W / 2, hh = H / 2;
         St(e, p, 0, 0, a, b, 0, 0, hw, hh);
         St(e, p, 0, H - b, a, b, 0, hh, hw, hh);
         St(e, p, W - a, H - b, a, b, hw, hh, hw, hh);
         St(e, p, W - a, 0, a, b, hw, 0, hw, hh);
       }},
      {57, [](auto& e, auto& p, int W, int H, int X, int Y) {
         const int a = X / 2, b = Y / 2, hw = W / 2, hh = H / 2;
         // Each quarter keeps its full size and slides in from a different side: left, top, right,
         // bottom. While X ≤ W and Y ≤ H they do not overlap, so their order does not matter.
         Cp(e, p, a - hw, 0, hw, hh, 0, 0);
         Cp(e, p, hw, b - hh, hw, hh, hw, 0);
         Cp(e, p, W - a, hh, hw, hh, hw, hh);
         Cp(e, p, 0, H - b, hw, hh, 0, hh);
       }},
  };
  return m;
}

TEST(CornerCentreStyles, EveryFrameMatchesTheModelAtManySizes) {
  const std::pair<int32_t, int32_t> sizes[] = {{40, 30}, {31, 17}, {9, 40}, {64, 5},
                                               {3, 3},   {1, 1},   {2, 7},  {8, 8}};
  for (auto [w, h] : sizes) {
    TFrame f(w, h);
    const TImage pic(f.Pic);
    for (const auto& [style, model] : Models()) {
      for (int progress : {1, 2, 13, 25, 33, 50, 51, 67, 90, 98, 99}) {
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << w << "x" << h << " at " << progress);
        const TProgressXY xy = ScaleProgress(w, h, progress);
        // The expected image starts afresh from the old frame, but Screen is not reset between
        // runs. A style that left pixels of the previous frame standing would fail here.
        TImage expected(f.Old);
        model(expected, pic, w, h, xy.X, xy.Y);
        ASSERT_TRUE(SameImage(expected, f.Run(style, progress)));
      }
    }
  }
}

TEST(CornerCentreStyles, WorkedPixelsAt400x300Halfway) {
  TFrame f(400, 300);
  const auto& pic = f.Pic;
  // 51: source (100, 75, 200, 150) onto (−200, −150, 800, 600), four times magnified:
  // screen (0, 0) is destination pixel (200, 150), taking source 100 + ⌊401·200/1600⌋ = 150
  // across and 75 + ⌊301·150/1200⌋ = 112 down.
  const TBitmap& s51 = f.Run(51, 50);
  EXPECT_EQ(s51.Pixel(0, 0), pic.Pixel(150, 112));
  // Destination pixel (599, 449): 100 + ⌊1199·200/1600⌋ = 249 across and 75 + ⌊899·150/1200⌋ = 187
  // down.
  EXPECT_EQ(s51.Pixel(399, 299), pic.Pixel(249, 187));
  EXPECT_EQ(s51.Pixel(200, 150), pic.Pixel(200, 150));
  // 57: the quarters at (−100, 0), (200, −75), (300, 150) and (0, 225).
  const TBitmap& s57 = f.Run(57, 50);
  // s51 and s57 name the same Screen, so the checks on s51 have to come before the second Run.
  EXPECT_EQ(s57.Pixel(0, 0), pic.Pixel(100, 0));
  EXPECT_EQ(s57.Pixel(99, 149), pic.Pixel(199, 149));
  // The first quarter is 200 columns wide from −100, so it ends at column 99 and column 100 is
  // still old.
  EXPECT_EQ(s57.Pixel(100, 0), f.Old.Pixel(100, 0));
  EXPECT_EQ(s57.Pixel(200, 0), pic.Pixel(200, 75));
  EXPECT_EQ(s57.Pixel(399, 74), pic.Pixel(399, 149));
  EXPECT_EQ(s57.Pixel(399, 75), f.Old.Pixel(399, 75));
  EXPECT_EQ(s57.Pixel(300, 150), pic.Pixel(200, 150));
  EXPECT_EQ(s57.Pixel(299, 150), f.Old.Pixel(299, 150));
  EXPECT_EQ(s57.Pixel(0, 225), pic.Pixel(0, 150));
  EXPECT_EQ(s57.Pixel(199, 299), pic.Pixel(199, 224));
}

TEST(CornerCentreStyles, RevealInToCentreKeepsOnlyTheMiddleOfOddPicturesAtTheEnd) {
  // At X = W and Y = H the kept rectangle is W mod 2 by H mod 2.
  struct TCase {
    int32_t W, H;
    int Kept;
  };
  const TCase cases[] = {{9, 7, 1}, {8, 7, 0}, {9, 6, 0}, {8, 6, 0}, {1, 1, 1}};
  for (const TCase& c : cases) {
    TFrame f(c.W, c.H);
    const TBitmap& s = f.Run(54, 99);
    const TProgressXY xy = ScaleProgress(c.W, c.H, 99);
    if (xy.X != c.W || xy.Y != c.H) continue;  // only sizes that reach the end at 99
    // Counts old pixels over the whole screen. For 9 × 7, a = 4 and b = 3 leave only pixel (4, 3);
    // for 8 × 7 no column is left, so the count is 0.
    int old = 0;
    for (int32_t y = 0; y < c.H; ++y)
      for (int32_t x = 0; x < c.W; ++x) old += s.Pixel(x, y) == f.Old.Pixel(x, y);
    EXPECT_EQ(old, c.Kept) << c.W << "x" << c.H;
    if (c.Kept == 1) {
      EXPECT_EQ(s.Pixel(c.W / 2, c.H / 2), f.Old.Pixel(c.W / 2, c.H / 2));
    }
  }
}

TEST(CornerCentreStyles, AtZeroExtentNothingIsDrawn) {
  // 40 × 30 at 1 %: X = 0 and Y = 0.
  TFrame f(40, 30);
  ASSERT_EQ(ScaleProgress(40, 30, 1).X, 0);
  // Styles 47 to 51 have an empty source but a destination larger than the screen at this point,
  // so they must draw nothing instead of stretching it.
  for (int style = 35; style <= 57; ++style) {
    SCOPED_TRACE(style);
    EXPECT_TRUE(SameImage(TImage(f.Old), f.Run(style, 1)));
  }
}

}  // namespace
}  // namespace vx
