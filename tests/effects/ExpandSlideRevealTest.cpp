// The one-axis styles 1–34, frame by frame, against the blits each style is made of,
// drawn by the per-pixel model of the fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/PixelRoutines.h"
#include "effects/VXEffect.h"
#include "tests/support/Fixture.h"

using namespace vx;
using namespace vx::test;

namespace {

struct TSize {
  int32_t W, H;
};
// Odd, tall, wide, tiny, below 10 on one side, and big enough for full-width rolls.
constexpr TSize kSizes[] = {{37, 23}, {12, 41}, {61, 9},  {3, 2},    {1, 1},
                            {7, 5},   {9, 9},   {10, 10}, {200, 24}, {24, 200}};

std::string SizeName(TSize s) {
  return std::to_string(s.W) + "x" + std::to_string(s.H);
}

// The old frame and the new picture of one size, every pixel its own colour.
struct TPair {
  TBitmap Old, Picture;
  TImage OldImage, PictureImage;
  explicit TPair(TSize s) : Old(s.W, s.H), Picture(s.W, s.H) {
    FillUnique(Old, kOldTag);
    FillUnique(Picture, kNewTag);
    OldImage = TImage(Old);
    PictureImage = TImage(Picture);
  }
};

// The roll width of the unroll styles: a tenth of the side, less at either end.
int32_t RollWidth(int32_t size, int32_t done) {
  int32_t r = size / 10;
  if (done < r) return done;
  if (size - done < 2 * r) return (size - done) / 2;
  return r;
}

// Applies a shading routine to an image, through a bitmap.
void Shade(TImage& img, void (*shade)(TBitmap&, uint8_t, int32_t, int32_t), int32_t first,
           int32_t count) {
  TBitmap b(img.W, img.H);
  for (int32_t y = 0; y < img.H; ++y)
    for (int32_t x = 0; x < img.W; ++x) b.SetPixel(x, y, img.At(x, y));
  shade(b, 64, first, count);
  img = TImage(b);
}

// The frame of `style` at (X, Y): the style's blits, in order, on the old frame. `roll`
// replaces the roll width of the unroll styles when given.
TImage ExpectedFrame(int style, const TPair& p, int32_t X, int32_t Y, int32_t roll = -1) {
  const TImage& pic = p.PictureImage;
  TImage f = p.OldImage;
  const int32_t W = f.W, H = f.H;
  auto copy = [&](auto... a) { ModelCopy(f, pic, a...); };
  auto stretch = [&](auto... a) { ModelStretch(f, pic, a...); };
  // Copies a rectangle in place.
  auto reveal = [&](int32_t x, int32_t y, int32_t w, int32_t h) { copy(x, y, w, h, x, y); };
  // One line per style, as the style tables read.
  // clang-format off
  switch (style) {
    case 1: stretch(W - X, 0, X, H, 0, 0, W, H); break;
    case 2: stretch(0, 0, X, H, 0, 0, W, H); break;
    case 3: copy(W - X, 0, W, H, 0, 0); break;
    case 4: copy(X - W, 0, W, H, 0, 0); break;
    case 5: reveal(0, 0, X, H); break;
    case 6: reveal(W - X, 0, X, H); break;
    case 7: stretch(0, 0, 2 * W - X, H, 0, 0, X, H); break;
    case 8: stretch(X - W, 0, 2 * W - X, H, W - X, 0, X, H); break;
    case 9: stretch(X - W, 0, 3 * W - 2 * X, H, (W - X) / 2, 0, X, H); break;
    case 10: stretch((W - X) / 2, 0, X, H, 0, 0, W, H); break;
    case 11: reveal((W - X) / 2, 0, X, H); break;
    case 12:
      reveal(0, 0, X / 2, H);
      reveal(W - X / 2, 0, X / 2, H);
      break;
    case 13:
      stretch(0, 0, X / 2, H, 0, 0, W / 2, H);
      stretch(W - X / 2, 0, X / 2, H, W / 2, 0, W / 2, H);
      break;
    case 14: {
      const int32_t R = roll >= 0 ? roll : RollWidth(W, X);
      stretch(X + R - 1, 0, -R, H, X + R, 0, R, H);
      reveal(0, 0, X, H);
      Shade(f, ShadeColumns, X, R);
      break;
    }
    case 15: {
      const int32_t R = roll >= 0 ? roll : RollWidth(W, X);
      stretch(W - X - 1, 0, -R, H, W - X - 2 * R - 1, 0, R, H);
      reveal(W - X, 0, X, H);
      Shade(f, ShadeColumns, W - X - R, R);
      break;
    }
    case 16:
      reveal(0, 0, X, H);
      stretch(X, 0, W - X, H, X, 0, std::min(W - X, W / 10), H);
      break;
    case 17: {
      reveal(W - X, 0, X, H);
      const int32_t L = std::max(W - X - W / 10, 0);
      stretch(0, 0, W - X, H, L, 0, W - X - L, H);
      break;
    }
    case 18: stretch(0, H - Y, W, Y, 0, 0, W, H); break;
    case 19: stretch(0, 0, W, Y, 0, 0, W, H); break;
    case 20: copy(0, H - Y, W, H, 0, 0); break;
    case 21: copy(0, Y - H, W, H, 0, 0); break;
    case 22: reveal(0, 0, W, Y); break;
    case 23: reveal(0, H - Y, W, Y); break;
    case 24: stretch(0, 0, W, 2 * H - Y, 0, 0, W, Y); break;
    case 25: stretch(0, Y - H, W, 2 * H - Y, 0, H - Y, W, Y); break;
    case 26: stretch(0, Y - H, W, 3 * H - 2 * Y, 0, (H - Y) / 2, W, Y); break;
    case 27: stretch(0, (H - Y) / 2, W, Y, 0, 0, W, H); break;
    case 28: reveal(0, (H - Y) / 2, W, Y); break;
    case 29:
      reveal(0, 0, W, Y / 2);
      reveal(0, H - Y / 2, W, Y / 2);
      break;
    case 30:
      stretch(0, 0, W, Y / 2, 0, 0, W, H / 2);
      stretch(0, H - Y / 2, W, Y / 2, 0, H / 2, W, H / 2);
      break;
    case 31: {
      const int32_t R = roll >= 0 ? roll : RollWidth(H, Y);
      stretch(0, Y + R - 1, W, -R, 0, Y + R, W, R);
      reveal(0, 0, W, Y);
      Shade(f, ShadeRows, Y, R);
      break;
    }
    case 32: {
      const int32_t R = roll >= 0 ? roll : RollWidth(H, Y);
      stretch(0, H - Y - 1, W, -R, 0, H - Y - 2 * R - 1, W, R);
      reveal(0, H - Y, W, Y);
      Shade(f, ShadeRows, H - Y - R, R);
      break;
    }
    case 33:
      reveal(0, 0, W, Y);
      stretch(0, Y, W, H - Y, 0, Y, W, std::min(H - Y, H / 10));
      break;
    case 34: {
      reveal(0, H - Y, W, Y);
      const int32_t L = std::max(H - Y - H / 10, 0);
      stretch(0, 0, W, H - Y, 0, L, W, H - Y - L);
      break;
    }
    default: ADD_FAILURE() << "no model for style " << style;
  }
  // clang-format on
  return f;
}

// Draws one frame by calling the style's procedure directly with the given X and Y.
void Draw(int style, TBitmap& screen, const TPair& p, int32_t X, int32_t Y, uint8_t progress = 50) {
  screen.Assign(p.Old);
  Effects[size_t(style - 1)].Proc(screen, p.Picture, p.Old.Width(), p.Old.Height(), X, Y, progress);
}

class OneAxisStyle : public ::testing::TestWithParam<int> {};

// Every frame of the transition, as the control composes it, at every size.
TEST_P(OneAxisStyle, EveryFrameIsItsBlits) {
  const int style = GetParam();
  for (TSize s : kSizes) {
    TPair p(s);
    TBitmap screen;
    for (int progress = 1; progress <= 99; ++progress) {
      const TProgressXY xy = ScaleProgress(s.W, s.H, progress);
      ComposeFrame(style, screen, p.Old, p.Picture, uint8_t(progress));
      ASSERT_TRUE(SameImage(ExpectedFrame(style, p, xy.X, xy.Y), screen))
          << SizeName(s) << " at progress " << progress << " (X " << xy.X << ", Y " << xy.Y << ")";
    }
  }
}

// The ends and their neighbours, which small pictures reach at Progress 1 and 99.
TEST_P(OneAxisStyle, EdgeProgressIsItsBlits) {
  const int style = GetParam();
  for (TSize s : kSizes) {
    TPair p(s);
    TBitmap screen;
    for (int32_t X : {0, 1, s.W - 1, s.W})
      for (int32_t Y : {0, 1, s.H - 1, s.H}) {
        Draw(style, screen, p, X, Y);
        ASSERT_TRUE(SameImage(ExpectedFrame(style, p, X, Y), screen))
            << SizeName(s) << " at X " << X << ", Y " << Y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, OneAxisStyle, ::testing::Range(1, 35),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Style" + std::to_string(info.param);
                         });

// At no progress the strips are empty, sources have no width, and the slides lie wholly
// outside; the unroll styles have no roll. Only the build-up styles draw.
TEST(OneAxisStyles, NothingIsDrawnAtZeroProgress) {
  for (TSize s : {TSize{37, 23}, TSize{12, 41}, TSize{3, 2}}) {
    TPair p(s);
    TBitmap screen;
    for (int style = 1; style <= 34; ++style) {
      if (style == 16 || style == 17 || style == 33 || style == 34) continue;
      Draw(style, screen, p, 0, 0);
      EXPECT_TRUE(SameImage(p.OldImage, screen)) << "style " << style << ", " << SizeName(s);
    }
  }
}

// At full progress these styles show exactly the picture, at any size; the side strips of
// 12, 13, 29, 30 are halves and miss the middle of an odd side.
TEST(OneAxisStyles, FullProgressShowsThePicture) {
  const int styles[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 14, 15, 16, 17,
                        18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34};
  for (TSize s : kSizes) {
    TPair p(s);
    TBitmap screen;
    for (int style : styles) {
      Draw(style, screen, p, s.W, s.H);
      EXPECT_TRUE(SameImage(p.PictureImage, screen)) << "style " << style << ", " << SizeName(s);
    }
  }
}

// Style 13 takes its right half from column W div 2, so with an odd width the last column
// of the picture never appears during the transition; style 30 the same with rows.
TEST(OneAxisStyles, ExpandInFromSidesNeverShowsTheLastLineOfAnOddSide) {
  const TSize s{37, 23};
  TPair p(s);
  TBitmap screen;
  auto showsLastColumn = [&](TPixel px) {
    return px >> 20 == kNewTag && (px & 0xFFFFF) % uint32_t(s.W) == uint32_t(s.W - 1);
  };
  auto showsLastRow = [&](TPixel px) {
    return px >> 20 == kNewTag && (px & 0xFFFFF) / uint32_t(s.W) == uint32_t(s.H - 1);
  };
  for (int32_t X = 0; X <= s.W; ++X) {
    Draw(13, screen, p, X, 0);
    for (int32_t y = 0; y < s.H; ++y)
      for (int32_t x = 0; x < s.W; ++x)
        ASSERT_FALSE(showsLastColumn(screen.Pixel(x, y)))
            << "X " << X << " at (" << x << "," << y << ")";
  }
  for (int32_t Y = 0; Y <= s.H; ++Y) {
    Draw(30, screen, p, 0, Y);
    for (int32_t y = 0; y < s.H; ++y)
      for (int32_t x = 0; x < s.W; ++x)
        ASSERT_FALSE(showsLastRow(screen.Pixel(x, y)))
            << "Y " << Y << " at (" << x << "," << y << ")";
  }
}

// The roll is W div 10 wide, less while fewer columns are uncovered, and half of what is
// left once that falls below two tenths.
TEST(OneAxisStyles, UnrollRollWidths) {
  struct TCase {
    int32_t Size, Done, Roll;
  } const cases[] = {
      {200, 150, 20}, {200, 170, 15}, {200, 5, 5},    {200, 0, 0},
      {200, 100, 20}, {200, 199, 0},  {200, 160, 20}, {9, 5, 0},
  };
  for (const TCase& c : cases) {
    // The frames are compared with the model at the given roll width: the roll's edge
    // must be exactly there.
    TPair across(TSize{c.Size, 6}), down(TSize{6, c.Size});
    TBitmap screen;
    for (int style : {14, 15}) {
      Draw(style, screen, across, c.Done, 0);
      EXPECT_TRUE(SameImage(ExpectedFrame(style, across, c.Done, 0, c.Roll), screen))
          << "style " << style << ", W " << c.Size << ", X " << c.Done;
    }
    for (int style : {31, 32}) {
      Draw(style, screen, down, 0, c.Done);
      EXPECT_TRUE(SameImage(ExpectedFrame(style, down, 0, c.Done, c.Roll), screen))
          << "style " << style << ", H " << c.Size << ", Y " << c.Done;
    }
  }
}

// When the roll of style 15 (32) has to mirror an even remainder, its source starts one
// column (row) before the picture: the roll's last column keeps the old frame, shaded,
// where reading the picture's first column instead would show that column.
TEST(OneAxisStyles, UnrollFromRightReadsOneColumnBeforeThePicture) {
  const int32_t W = 200, X = 170, R = 15;  // W − X − 2R − 1 = −1
  TPair across(TSize{W, 5});
  TBitmap screen, shadedOld;
  Draw(15, screen, across, X, 0);
  shadedOld.Assign(across.Old);
  ShadeColumns(shadedOld, 64, W - X - R, R);
  for (int32_t y = 0; y < 5; ++y)
    EXPECT_EQ(screen.Pixel(W - X - 1, y), shadedOld.Pixel(W - X - 1, y)) << "row " << y;

  TPair down(TSize{5, W});
  Draw(32, screen, down, 0, X);
  shadedOld.Assign(down.Old);
  ShadeRows(shadedOld, 64, W - X - R, R);
  for (int32_t x = 0; x < 5; ++x)
    EXPECT_EQ(screen.Pixel(x, W - X - 1), shadedOld.Pixel(x, W - X - 1)) << "column " << x;
}

// The vertical styles are the horizontal ones on the transposed pictures (all but the
// unroll styles, whose row ramp differs from the column ramp).
TEST(OneAxisStyles, VerticalStylesAreTheTransposedHorizontalOnes) {
  const int twins[][2] = {{1, 18},  {2, 19},  {3, 20},  {4, 21},  {5, 22},
                          {6, 23},  {7, 24},  {8, 25},  {9, 26},  {10, 27},
                          {11, 28}, {12, 29}, {13, 30}, {16, 33}, {17, 34}};
  const TSize s{37, 23};
  TPair across(s), down(TSize{s.H, s.W});
  // `down` holds the transposed pixels of `across`.
  for (int32_t y = 0; y < s.H; ++y)
    for (int32_t x = 0; x < s.W; ++x) {
      down.Old.SetPixel(y, x, across.Old.Pixel(x, y));
      down.Picture.SetPixel(y, x, across.Picture.Pixel(x, y));
    }
  TBitmap a, b;
  for (auto [h, v] : twins)
    for (int32_t X = 0; X <= s.W; ++X) {
      Draw(h, a, across, X, 0);
      Draw(v, b, down, 0, X);
      for (int32_t y = 0; y < s.H; ++y)
        for (int32_t x = 0; x < s.W; ++x)
          ASSERT_EQ(a.Pixel(x, y), b.Pixel(y, x)) << "styles " << h << " and " << v << " at " << X
                                                  << ", pixel (" << x << "," << y << ")";
    }
}

}  // namespace
