// The speckle styles (a band from one edge with squares drawn afresh on every frame from
// the shared generator) and the random squares (cells chosen once per transition from the
// picture's handle), checked against models that draw the same numbers the plain way.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/VXEffect.h"
#include "raster/Random.h"
#include "raster/Raster.h"
#include "tests/effects/RegionModel.h"
#include "tests/support/Fixture.h"

using namespace vx;
using namespace vx::test;

namespace {

constexpr int kRandomSquares = 128;

struct TSize {
  int32_t W, H;
};
const uint8_t kProgress[] = {1, 2, 10, 25, 50, 51, 75, 90, 99};

struct TFrame {
  int32_t W, H;
  TBitmap Old, Picture, Screen;
  TFrame(int32_t w, int32_t h) : W(w), H(h), Old(w, h), Picture(w, h), Screen(w, h) {
    FillUnique(Old, kOldTag);
    FillUnique(Picture, kNewTag);
  }
  void Compose(int style, uint8_t progress) { ComposeFrame(style, Screen, Old, Picture, progress); }
  void CallAt(int style, int32_t X, int32_t Y, uint8_t progress) {
    Screen.Assign(Old);
    Effects[size_t(style - 1)].Proc(Screen, Picture, W, H, X, Y, progress);
  }
};

// ---- Speckles -------------------------------------------------------------------------

struct TSpeckleStyle {
  int Style;
  bool AlongX;   // the band grows along x (124, 125) or along y (126, 127)
  bool FromEnd;  // from the right (bottom) edge rather than the left (top)
};
const TSpeckleStyle kSpeckles[] = {
    {124, true, true}, {125, true, false}, {126, false, true}, {127, false, false}};

// The band and squares of one speckle frame, drawn from the shared generator as it stands.
struct TSpeckleFrameModel {
  TSpeckleStyle S;
  int32_t W, H, E;
  int32_t Sz = 0, Pitch = 0, N = 0, T = 0;
  std::vector<std::vector<int32_t>> Kept;  // for each row (column) of squares, the i kept

  TSpeckleFrameModel(const TSpeckleStyle& s, int32_t w, int32_t h, int32_t e)
      : S(s), W(w), H(h), E(e) {
    const int32_t size = S.AlongX ? W : H, across = S.AlongX ? H : W;
    const int32_t zone = E < size ? size / 10 : 0;
    Sz = std::max(zone / 20, 2);
    Pitch = Sz / 2;
    N = zone / Sz;
    T = (3 * zone) / (4 * Sz);
    for (int32_t p = 0; p < across; p += Pitch) {
      std::vector<int32_t>& kept = Kept.emplace_back();
      for (int32_t i = N; i >= 1; --i) {
        // The i-th square is kept when its draw from [0, i) is at most 1 (nearer squares)
        // or 0 (farther ones).
        const int32_t r = Random(i);
        if (r <= (i <= T ? 1 : 0)) kept.push_back(i);
      }
    }
  }
  int64_t Draws() const { return int64_t(Kept.size()) * N; }

  bool operator()(int32_t x, int32_t y) const {
    const int32_t size = S.AlongX ? W : H;
    const int32_t pos = S.AlongX ? x : y, across = S.AlongX ? y : x;
    // Distance from the edge the band grows from.
    const int32_t d = S.FromEnd ? size - 1 - pos : pos;
    // Rows of squares start every Pitch and are Sz thick: only those near `across` count.
    const size_t first = size_t(std::max(0, (across - Sz) / Pitch));
    for (size_t r = first; r < Kept.size() && int32_t(r) * Pitch <= across; ++r) {
      const int32_t start = int32_t(r) * Pitch;
      if (across < start || across >= start + Sz) continue;
      if (d < E) return true;
      for (int32_t i : Kept[r])  // square i spans distances E + (i − 1)·Sz … E + i·Sz − 1
        if (d >= E + (i - 1) * Sz && d < E + i * Sz) return true;
    }
    return false;
  }
};

TEST(Speckles, FramesAreTheBandAndTheSquaresDrawnFromTheSharedGenerator) {
  const TSize sizes[] = {{800, 200}, {200, 800}, {240, 180}, {37, 23}, {9, 41},
                         {61, 7},    {1, 1},     {3, 2},     {1, 9},   {9, 1}};
  TRandSeedScope keep(0);
  uint32_t seed = 0x5EED;
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    for (const TSpeckleStyle& st : kSpeckles)
      for (uint8_t p : kProgress) {
        SCOPED_TRACE(testing::Message()
                     << "style " << st.Style << " " << s.W << "x" << s.H << " progress " << int(p));
        seed = NextRandSeed(seed) ^ 0x3C3C3C3Cu;
        SetRandSeed(seed);
        f.Compose(st.Style, p);
        const uint32_t after = GetRandSeed();
        SetRandSeed(seed);
        const TProgressXY xy = ScaleProgress(s.W, s.H, p);
        const TSpeckleFrameModel model(st, s.W, s.H, st.AlongX ? xy.X : xy.Y);
        EXPECT_EQ(after, SeedAfter(seed, model.Draws())) << "draws of the shared generator";
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H, model), f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

TEST(Speckles, SquaresAreDrawnAfreshOnEveryFrame) {
  // 800 × 200: a zone of 80 columns with 20 squares per row. Two frames at the same
  // progress in a row differ, and each follows the generator from where the last one left it.
  TFrame f(800, 200);
  TRandSeedScope keep(4242);
  const TProgressXY xy = ScaleProgress(800, 200, 40);
  f.Compose(124, 40);
  const TImage first(f.Screen);
  const uint32_t between = GetRandSeed();
  f.Compose(124, 40);
  EXPECT_FALSE(SameImage(first, f.Screen));
  SetRandSeed(between);
  const TSpeckleFrameModel model(kSpeckles[0], 800, 200, xy.X);
  EXPECT_TRUE(SameImage(ExpectedFrame(800, 200, model), f.Screen));
  // Both show the whole band, and nothing beyond the zone in front of it.
  for (int32_t y = 0; y < 200; y += 7) {
    EXPECT_EQ(f.Screen.Pixel(800 - xy.X, y), f.Picture.Pixel(800 - xy.X, y));
    EXPECT_EQ(f.Screen.Pixel(800 - xy.X - 81, y), f.Old.Pixel(800 - xy.X - 81, y));
  }
}

TEST(Speckles, FullExtentShowsTheWholePictureWithoutDrawing) {
  // Small pictures reach X = W before the end; the zone is then empty and nothing is drawn.
  for (const TSize& s : {TSize{7, 5}, TSize{5, 7}, TSize{1, 1}, TSize{300, 2}}) {
    TFrame f(s.W, s.H);
    for (const TSpeckleStyle& st : kSpeckles) {
      TRandSeedScope keep(99);
      f.CallAt(st.Style, s.W, s.H, 95);
      EXPECT_TRUE(SameImage(TImage(f.Picture), f.Screen)) << st.Style << " " << s.W << "x" << s.H;
      EXPECT_EQ(GetRandSeed(), 99u) << st.Style;
    }
  }
}

// ---- Random squares -------------------------------------------------------------------

// The cells of one frame: one number per cell, drawn the plain way (the shared generator
// seeded with the handle for the length of the call), columns outer and cells top to
// bottom inner; a cell shows when its number is below the progress.
struct TSquaresModel {
  int32_t Cell, Rows;
  std::vector<int32_t> Number;  // column-major

  TSquaresModel(uint32_t handle, int32_t W, int32_t H, int32_t cell)
      : Cell(cell), Rows((H + cell - 1) / cell) {
    TRandSeedScope scope(handle);
    const int32_t columns = (W + cell - 1) / cell;
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t r = 0; r < Rows; ++r) Number.push_back(Random(100));
  }
  TPixelPredicate Shown(int32_t progress) const {
    return [this, progress](int32_t x, int32_t y) {
      return Number[size_t(x / Cell) * size_t(Rows) + size_t(y / Cell)] < progress;
    };
  }
};

TEST(RandomSquares, FramesMatchTheSeededCells) {
  // The cell is twice (the smaller side div 50, plus one), written out per size.
  struct TCase {
    int32_t W, H, Cell;
  } const cases[] = {
      {37, 23, 2},  {9, 41, 2},  {61, 7, 2},   {1, 1, 2},     {3, 2, 2},     {49, 800, 2},
      {800, 49, 2}, {50, 50, 4}, {101, 53, 4}, {100, 149, 6}, {120, 101, 6}, {800, 600, 26},
  };
  TRandSeedScope keep(31337);
  for (const TCase& c : cases) {
    TFrame f(c.W, c.H);
    const TSquaresModel model(f.Picture.Handle(), c.W, c.H, c.Cell);
    for (uint8_t p : kProgress) {
      SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " progress " << int(p));
      f.Compose(kRandomSquares, p);
      ASSERT_TRUE(SameImage(ExpectedFrame(c.W, c.H, model.Shown(p)), f.Screen));
      ASSERT_FALSE(f.Screen.Canvas().HasClip());
      ASSERT_EQ(GetRandSeed(), 31337u) << "the shared generator moved";
    }
  }
}

TEST(RandomSquares, CellsStayWholeAndOnlyGrow) {
  // From the frames alone: 101 × 53 has cells of 4; every pixel is old or new at its own
  // position, all pixels of a cell agree, and a cell once shown stays.
  TFrame f(101, 53);
  const int32_t cell = 4, columns = 26, rows = 14;
  std::vector<bool> shown(size_t(columns) * rows, false);
  for (int p = 1; p <= 99; ++p) {
    f.Compose(kRandomSquares, uint8_t(p));
    for (int32_t c = 0; c < columns; ++c)
      for (int32_t r = 0; r < rows; ++r) {
        int news = 0, pixels = 0;
        for (int32_t y = r * cell; y < std::min(r * cell + cell, f.H); ++y)
          for (int32_t x = c * cell; x < std::min(c * cell + cell, f.W); ++x) {
            const TPixel got = f.Screen.Pixel(x, y);
            const bool isNew = got == f.Picture.Pixel(x, y);
            ASSERT_TRUE(isNew || got == f.Old.Pixel(x, y)) << x << "," << y << " at " << p;
            news += isNew;
            ++pixels;
          }
        ASSERT_TRUE(news == 0 || news == pixels) << "cell " << c << "," << r << " split at " << p;
        const size_t i = size_t(c) * rows + size_t(r);
        ASSERT_TRUE(news > 0 || !shown[i]) << "cell " << c << "," << r << " went back at " << p;
        shown[i] = news > 0;
      }
  }
  EXPECT_GT(std::count(shown.begin(), shown.end(), true), columns * rows * 9 / 10);
}

TEST(RandomSquares, NoCellChosenLeavesTheOldFrame) {
  // A 1 × 1 picture has one cell; find a picture whose cell is not chosen at progress 1.
  for (int tries = 0; tries < 200; ++tries) {
    TFrame f(1, 1);
    if (TSquaresModel(f.Picture.Handle(), 1, 1, 2).Number[0] < 1) continue;
    f.Compose(kRandomSquares, 1);
    EXPECT_EQ(f.Screen.Pixel(0, 0), f.Old.Pixel(0, 0));
    EXPECT_FALSE(f.Screen.Canvas().HasClip());
    return;
  }
  FAIL() << "every picture chose its cell";
}

TEST(RandomSquares, PatternBelongsToThePictureHandle) {
  TFrame a(120, 90), b(120, 90);
  a.Compose(kRandomSquares, 50);
  const TImage first(a.Screen);
  {
    TRandSeedScope other(0xABCDEF01u);
    a.Compose(kRandomSquares, 50);
  }
  EXPECT_TRUE(SameImage(first, a.Screen)) << "same handle, another shared seed";
  b.Compose(kRandomSquares, 50);
  // b's pixels carry the same values as a's; only the handle differs.
  EXPECT_FALSE(SameImage(first, b.Screen)) << "another handle chose the same cells";
}

}  // namespace
