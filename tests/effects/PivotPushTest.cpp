// The pivot and push styles 120–123 and 129–136, frame by frame, against per-pixel models
// that say where every pixel of the frame comes from.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "effects/PixelRoutines.h"
#include "effects/VXEffect.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"
#include "tests/support/StyleFrame.h"

using namespace vx;
using namespace vx::test;

namespace {

// Odd, tall, wide and tiny pictures, and one square.
constexpr TSize kSizes[] = {{37, 23}, {9, 41}, {61, 7}, {1, 1},   {2, 3},
                            {3, 2},   {1, 9},  {9, 1},  {40, 40}, {101, 53}};
constexpr uint8_t kProgress[] = {1, 2, 10, 25, 33, 50, 51, 67, 75, 90, 98, 99};

using TFrame = TStyleFrame;

TPixel OldAt(int32_t W, int32_t x, int32_t y) {
  return UniquePixel(kOldTag, W, x, y);
}
TPixel NewAt(int32_t W, int32_t x, int32_t y) {
  return UniquePixel(kNewTag, W, x, y);
}

// ---- Push and squeeze -----------------------------------------------------------------

// Column (row) of the old frame that position i of a squeezed strip `n` long shows: the
// whole side `size` dropped to n by the pixel-centre rule.
int32_t Squeezed(int32_t i, int32_t n, int32_t size) {
  return int32_t((2 * int64_t(i) + 1) * size / (2 * int64_t(n)));
}

// Where pixel (x, y) of each push style's frame comes from, read off the style's
// description: the new picture's leading strip on one side, the old frame moved on (or
// squeezed) on the other.
TPixel PushModel(int style, int32_t W, int32_t H, int32_t X, int32_t Y, int32_t x, int32_t y) {
  switch (style) {
    case 129:  // right: new picture's right X columns at the left
      return x < X ? NewAt(W, x + W - X, y) : OldAt(W, x - X, y);
    case 130:  // left: its left X columns at the right
      return x >= W - X ? NewAt(W, x - (W - X), y) : OldAt(W, x + X, y);
    case 131:
      return x < X ? NewAt(W, x + W - X, y) : OldAt(W, Squeezed(x - X, W - X, W), y);
    case 132:
      return x >= W - X ? NewAt(W, x - (W - X), y) : OldAt(W, Squeezed(x, W - X, W), y);
    case 133:  // down: the bottom Y rows of the new picture at the top
      return y < Y ? NewAt(W, x, y + H - Y) : OldAt(W, x, y - Y);
    case 134:
      return y >= H - Y ? NewAt(W, x, y - (H - Y)) : OldAt(W, x, y + Y);
    case 135:
      return y < Y ? NewAt(W, x, y + H - Y) : OldAt(W, x, Squeezed(y - Y, H - Y, H));
    case 136:
      return y >= H - Y ? NewAt(W, x, y - (H - Y)) : OldAt(W, x, Squeezed(y, H - Y, H));
  }
  ADD_FAILURE() << "not a push style: " << style;
  return 0;
}

TImage PushFrame(int style, int32_t W, int32_t H, int32_t X, int32_t Y) {
  TImage e(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) e.At(x, y) = PushModel(style, W, H, X, Y, x, y);
  return e;
}

constexpr int kPushStyles[] = {129, 130, 131, 132, 133, 134, 135, 136};

TEST(PushStyles, FramesMatchTheModelAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style : kPushStyles)
      for (uint8_t p : kProgress) {
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(style, p);
        ASSERT_TRUE(SameImage(PushFrame(style, s.W, s.H, xy.X, xy.Y), f.Screen));
      }
  }
}

// The same frames drawn by the blits the styles are made of, on the fixture's copy and
// stretch models (which read the whole source before writing).
TEST(PushStyles, FramesMatchTheirBlitsIncludingEveryExtent) {
  const TSize sizes[] = {{13, 8}, {8, 13}, {5, 1}, {1, 5}};
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    const TImage oldImage(f.Old), picture(f.Picture);
    const int32_t W = s.W, H = s.H;
    for (int32_t X = 0; X <= W; ++X)
      for (int32_t Y = 0; Y <= H; ++Y)
        for (int style : kPushStyles) {
          SCOPED_TRACE(testing::Message()
                       << "style " << style << " " << W << "x" << H << " X " << X << " Y " << Y);
          TImage e = oldImage;
          switch (style) {
            case 129:
              ModelCopy(e, e, X, 0, W - X, H, 0, 0);
              ModelCopy(e, picture, 0, 0, X, H, W - X, 0);
              break;
            case 130:
              ModelCopy(e, e, 0, 0, W - X, H, X, 0);
              ModelCopy(e, picture, W - X, 0, X, H, 0, 0);
              break;
            case 131:
              ModelStretch(e, e, X, 0, W - X, H, 0, 0, W, H);
              ModelCopy(e, picture, 0, 0, X, H, W - X, 0);
              break;
            case 132:
              ModelStretch(e, e, 0, 0, W - X, H, 0, 0, W, H);
              ModelCopy(e, picture, W - X, 0, X, H, 0, 0);
              break;
            case 133:
              ModelCopy(e, e, 0, Y, W, H - Y, 0, 0);
              ModelCopy(e, picture, 0, 0, W, Y, 0, H - Y);
              break;
            case 134:
              ModelCopy(e, e, 0, 0, W, H - Y, 0, Y);
              ModelCopy(e, picture, 0, H - Y, W, Y, 0, 0);
              break;
            case 135:
              ModelStretch(e, e, 0, Y, W, H - Y, 0, 0, W, H);
              ModelCopy(e, picture, 0, 0, W, Y, 0, H - Y);
              break;
            case 136:
              ModelStretch(e, e, 0, 0, W, H - Y, 0, 0, W, H);
              ModelCopy(e, picture, 0, H - Y, W, Y, 0, 0);
              break;
          }
          f.CallAt(style, X, Y);
          ASSERT_TRUE(SameImage(e, f.Screen));
        }
  }
}

TEST(PushStyles, NoExtentLeavesTheOldFrameAndFullExtentShowsThePicture) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style : kPushStyles) {
      SCOPED_TRACE(testing::Message() << "style " << style << " " << s.W << "x" << s.H);
      f.CallAt(style, 0, 0);
      EXPECT_TRUE(SameImage(TImage(f.Old), f.Screen));
      f.CallAt(style, s.W, s.H);
      EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen));
    }
  }
}

TEST(PushStyles, SqueezeNearTheEndKeepsWholeOldColumnsInOrder) {
  // 100 × 10 at X = 97: the whole old frame in three columns, each a whole column of the
  // old frame (no mixture), left to right.
  TFrame f(100, 10);
  f.CallAt(131, 97, 0);
  int32_t previous = -1;
  for (int32_t x = 97; x < 100; ++x) {
    const TPixel top = f.Screen.Pixel(x, 0);
    ASSERT_EQ(top >> 20, TPixel(kOldTag)) << x;
    const int32_t column = int32_t(top & 0xFFFFF) % 100;
    EXPECT_GT(column, previous);
    previous = column;
    for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(f.Screen.Pixel(x, y), f.Old.Pixel(column, y));
  }
  // Columns 16, 50 and 83 by the pixel-centre rule.
  EXPECT_EQ(f.Screen.Pixel(97, 0), f.Old.Pixel(16, 0));
  EXPECT_EQ(f.Screen.Pixel(98, 0), f.Old.Pixel(50, 0));
  EXPECT_EQ(f.Screen.Pixel(99, 0), f.Old.Pixel(83, 0));
}

// ---- Pivot ----------------------------------------------------------------------------

constexpr long double kPi = std::numbers::pi_v<long double>;

struct TPivotCase {
  int Style;
  bool HingeRight, HingeTop;  // CX = W or −1, CY = H or −1 (rows counted upward)
  int Sign;                   // +1: (100 − Progress)·π/200, −1: (Progress − 100)·π/200
};
constexpr TPivotCase kPivots[] = {
    {120, false, false, +1}, {121, false, true, -1}, {122, true, false, -1}, {123, true, true, +1}};

// The frame from the rotation's definition: Screen pixel (x, u), u counted from the bottom
// row, takes Picture pixel (CX + ⌊(dx·C − du·S) / 2^16⌋, CY + ⌊(dx·S + du·C) / 2^16⌋) with
// dx = x + 1 − CX, du = u + 1 − CY, C and S the cosine and sine of −Angle in 16.16 fixed
// point, truncated; a source outside the picture leaves the old pixel.
TImage PivotFrame(const TPivotCase& c, int32_t W, int32_t H, uint8_t progress) {
  const int64_t CX = c.HingeRight ? W : -1, CY = c.HingeTop ? H : -1;
  const long double angle = c.Sign * static_cast<long double>(100 - progress) * kPi / 200;
  const int64_t C = int64_t(std::cos(-angle) * 65536.0L);
  const int64_t S = int64_t(std::sin(-angle) * 65536.0L);
  const auto floorDiv = [](int64_t a) { return a >= 0 ? a / 65536 : -((-a + 65535) / 65536); };
  TImage e(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const int64_t u = H - 1 - y;
      const int64_t dx = x + 1 - CX, du = u + 1 - CY;
      const int64_t sx = CX + floorDiv(dx * C - du * S);
      const int64_t su = CY + floorDiv(dx * S + du * C);
      const bool inside = sx >= 0 && sx < W && su >= 0 && su < H;
      e.At(x, y) = inside ? NewAt(W, int32_t(sx), int32_t(H - 1 - su)) : OldAt(W, x, y);
    }
  return e;
}

TEST(PivotStyles, FramesMatchTheRotationAtEverySize) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (const TPivotCase& c : kPivots)
      for (uint8_t p : kProgress) {
        SCOPED_TRACE(testing::Message()
                     << "style " << c.Style << " " << s.W << "x" << s.H << " progress " << int(p));
        f.Compose(c.Style, p);
        ASSERT_TRUE(SameImage(PivotFrame(c, s.W, s.H, p), f.Screen));
      }
  }
}

// Half-way through (45°) the picture covers the corner it swings in from and leaves the
// diagonally opposite one to the old frame.
TEST(PivotStyles, HalfWayTheNamedCornerIsNewAndTheOppositeOneOld) {
  struct TCase {
    int Style;
    int32_t NewX, NewY, OldX, OldY;
  };
  const int32_t n = 101;
  const TCase cases[] = {{120, 0, 0, n - 1, n - 1},
                         {121, 0, n - 1, n - 1, 0},
                         {122, n - 1, 0, 0, n - 1},
                         {123, n - 1, n - 1, 0, 0}};
  TFrame f(n, n);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style);
    f.Compose(c.Style, 50);
    EXPECT_EQ(f.Screen.Pixel(c.NewX, c.NewY) >> 20, TPixel(kNewTag));
    EXPECT_EQ(f.Screen.Pixel(c.OldX, c.OldY), f.Old.Pixel(c.OldX, c.OldY));
  }
}

// Count of pixels in row y (or column x) that differ from the old frame.
int32_t ChangedInRow(const TFrame& f, int32_t y) {
  int32_t n = 0;
  for (int32_t x = 0; x < f.W; ++x) n += f.Screen.Pixel(x, y) != f.Old.Pixel(x, y);
  return n;
}
int32_t OldInColumn(const TFrame& f, int32_t x, int32_t rows) {
  int32_t n = 0;
  for (int32_t y = f.H - rows; y < f.H; ++y) n += f.Screen.Pixel(x, y) == f.Old.Pixel(x, y);
  return n;
}

TEST(PivotStyles, FromTopLeftStartsAsAWedgeAtTheLeftAndEndsAsOneAtTheBottom) {
  TFrame f(300, 200);
  // Progress 1 (89.1°): a thin wedge along the left edge, widest at the top.
  f.Compose(120, 1);
  EXPECT_GT(ChangedInRow(f, 0), 0);
  EXPECT_EQ(ChangedInRow(f, f.H - 1), 0);
  for (int32_t y = 1; y < f.H; ++y) {
    ASSERT_LE(ChangedInRow(f, y), ChangedInRow(f, y - 1)) << y;
    for (int32_t x = 10; x < f.W; ++x) ASSERT_EQ(f.Screen.Pixel(x, y), f.Old.Pixel(x, y));
  }
  // Progress 99 (0.9°): the old frame still shows in a thin wedge along the bottom edge,
  // widest at the right (and in a like one down the right edge, widest at the top, where
  // the picture's right edge has turned away); everything else is new.
  f.Compose(120, 99);
  EXPECT_EQ(OldInColumn(f, 0, 10), 0);
  EXPECT_GT(OldInColumn(f, f.W - 10, 10), 2);
  for (int32_t x = 1; x < f.W - 10; ++x)
    ASSERT_GE(OldInColumn(f, x, 10), OldInColumn(f, x - 1, 10)) << x;
  for (int32_t y = 0; y < f.H - 10; ++y)
    for (int32_t x = 0; x < f.W - 10; ++x)
      ASSERT_EQ(f.Screen.Pixel(x, y) >> 20, TPixel(kNewTag)) << x << "," << y;
}

// RotateBitmap serves the pivots; this checks it against the rotation's 32-bit formula
// at many angles and pivots, on bitmaps of different sizes, including sums that wrap
// around: pivots far outside, and a 40000-wide bitmap whose right part, turned by π,
// wraps onto columns inside it.
TEST(PivotStyles, RotationFollowsThe32BitFormulaAtAnyAngleAndPivot) {
  struct TCase {
    TSize Dest, Source;
    int32_t CX, CY;
  };
  const TCase cases[] = {
      {{37, 23}, {37, 23}, -1, -1},      {{37, 23}, {37, 23}, 37, 23},
      {{23, 37}, {23, 37}, 11, 18},      {{40, 9}, {13, 30}, 5, -3},
      {{9, 40}, {30, 13}, -20, 60},      {{1, 1}, {1, 1}, 0, 0},
      {{12, 7}, {12, 7}, 40000, -50000}, {{7, 12}, {9, 5}, -70000, 123456},
      {{40000, 2}, {40000, 2}, -1, 1},
  };
  for (const TCase& c : cases)
    for (int k = -40; k <= 40; k += 2) {
      const long double angle = k * kPi / 20;
      SCOPED_TRACE(testing::Message()
                   << c.Dest.W << "x" << c.Dest.H << " from " << c.Source.W << "x" << c.Source.H
                   << " about (" << c.CX << "," << c.CY << ") angle " << k << "π/20");
      TBitmap dest(c.Dest.W, c.Dest.H), source(c.Source.W, c.Source.H);
      FillUnique(dest, kOldTag);
      FillUnique(source, kNewTag);
      const uint32_t C = uint32_t(int32_t(std::cos(-angle) * 65536.0L));
      const uint32_t S = uint32_t(int32_t(std::sin(-angle) * 65536.0L));
      TImage want(dest);
      for (int32_t y = 0; y < c.Dest.H; ++y)
        for (int32_t x = 0; x < c.Dest.W; ++x) {
          const uint32_t dx = uint32_t(x) + 1 - uint32_t(c.CX);
          const uint32_t du = uint32_t(c.Dest.H - 1 - y) + 1 - uint32_t(c.CY);
          const int32_t sx = int32_t(uint32_t(c.CX) + uint32_t(int32_t(dx * C - du * S) >> 16));
          const int32_t su = int32_t(uint32_t(c.CY) + uint32_t(int32_t(dx * S + du * C) >> 16));
          if (sx >= 0 && sx < c.Source.W && su >= 0 && su < c.Source.H)
            want.At(x, y) = source.Pixel(sx, c.Source.H - 1 - su);
        }
      RotateBitmap(dest, source, c.CX, c.CY, angle);
      ASSERT_TRUE(SameImage(want, dest));
      if (c.Dest.W == 40000 && k == 20) {
        // π: up to column 32766 the sums fit and the sources lie left of the picture;
        // from 32767 on (x + 2)·−65536 wraps and column x reads column 65533 − x.
        EXPECT_EQ(dest.Pixel(32766, 0), UniquePixel(kOldTag, 40000, 32766, 0));
        EXPECT_EQ(dest.Pixel(32767, 1), source.Pixel(32766, 0));
        EXPECT_EQ(dest.Pixel(39999, 0), source.Pixel(25534, 1));
      }
    }
}

// The one-pass writer against the copy of the old frame turned over by RotateBitmap, on a
// screen of junk so that a pixel it fails to write shows: angles just off 0 and a quarter
// turn (runs that end a pixel early or late), pictures that land partly or wholly outside,
// single rows and columns, and rows whose sums wrap.
TEST(PivotStyles, RotationInOnePassEqualsTheCopyTurnedOver) {
  struct TCase {
    TSize Size;
    int32_t CX, CY;
  };
  const TCase cases[] = {{{37, 23}, -1, -1}, {{37, 23}, 37, 23},       {{23, 37}, 11, 18},
                         {{1, 1}, -1, -1},   {{1, 9}, -1, 9},          {{9, 1}, 9, -1},
                         {{1, 9}, 0, 4},     {{9, 1}, 4, 0},           {{2, 3}, 2, 3},
                         {{40, 9}, 5, -30},  {{12, 7}, 40000, -50000}, {{40000, 2}, -1, 1}};
  const long double tiny = 1e-9L, step = 1.0L / 65536;  // below and about one 16.16 step
  const long double quarter = kPi / 2;
  const long double angles[] = {0,
                                tiny,
                                -tiny,
                                step,
                                -step,
                                3 * step,
                                quarter,
                                quarter - tiny,
                                quarter + tiny,
                                quarter - step,
                                -quarter + step,
                                kPi / 7,
                                -kPi / 3,
                                kPi,
                                kPi * 3 / 4};
  for (const TCase& c : cases)
    for (long double angle : angles) {
      SCOPED_TRACE(testing::Message() << c.Size.W << "x" << c.Size.H << " about (" << c.CX << ","
                                      << c.CY << ") angle " << double(angle));
      TBitmap old(c.Size.W, c.Size.H), source(c.Size.W, c.Size.H), dest(c.Size.W, c.Size.H);
      FillUnique(old, kOldTag);
      FillUnique(source, kNewTag);
      TBitmap copy(c.Size.W, c.Size.H);
      copy.Assign(old);
      RotateBitmap(copy, source, c.CX, c.CY, angle);
      for (int32_t y = 0; y < c.Size.H; ++y)
        for (int32_t x = 0; x < c.Size.W; ++x) dest.SetPixel(x, y, 0xDEADBEEF);
      RotateBitmapInto(dest, old, source, c.CX, c.CY, angle);
      ASSERT_TRUE(SameImage(TImage(copy), dest));
    }
}

}  // namespace
