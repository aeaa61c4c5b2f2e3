// Random bars: whole rows (170) or columns (171) of the new picture, chosen by the numbers
// the shared generator gives once seeded with the picture's handle, without the shared
// generator being touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "effects/VXEffect.h"
#include "raster/Random.h"
#include "tests/effects/RegionModel.h"
#include "tests/support/Fixture.h"
#include "tests/support/StyleFrame.h"

using namespace vx;
using namespace vx::test;

namespace {

// Which bars show the new picture at `progress`, by row (170) or column (171) index: the
// shared generator seeded with the picture's handle gives one number per bar, rows from the
// bottom row up and columns from left to right, and a bar shows when its number is below
// the progress.
std::vector<bool> ChosenBars(int style, const TBitmap& picture, uint8_t progress) {
  const bool rows = style == 170;
  const int32_t n = rows ? picture.Height() : picture.Width();
  std::vector<bool> chosen(size_t(n), false);
  const TRandSeedScope seeded(picture.Handle());
  for (int32_t k = 0; k < n; ++k) chosen[size_t(rows ? n - 1 - k : k)] = Random(100) < progress;
  return chosen;
}

struct TFrame : TStyleFrame {
  using TStyleFrame::TStyleFrame;
  // Whether each bar shows the new picture, each pixel at its own place; fails when a bar
  // is split or a pixel comes from anywhere else.
  std::vector<bool> BarsShown(int style) const {
    const bool rows = style == 170;
    std::vector<bool> shown(size_t(rows ? H : W), false);
    for (size_t i = 0; i < shown.size(); ++i) {
      const int32_t n = rows ? W : H;
      int newCount = 0;
      for (int32_t j = 0; j < n; ++j) {
        const int32_t x = rows ? j : int32_t(i), y = rows ? int32_t(i) : j;
        const TPixel v = Screen.Pixel(x, y);
        if (v == Picture.Pixel(x, y))
          ++newCount;
        else
          EXPECT_EQ(v, Old.Pixel(x, y)) << "pixel " << x << "," << y;
      }
      EXPECT_TRUE(newCount == 0 || newCount == n) << (rows ? "row " : "column ") << i << " split";
      shown[i] = newCount == n;
    }
    return shown;
  }
};

const TSize kSizes[] = {{37, 23}, {9, 41}, {61, 7}, {1, 1}, {2, 3}, {3, 2}, {5, 120}, {130, 4}};
const int kStyles[] = {170, 171};

TEST(RandomBars, FramesShowTheBarsTheSeededNumbersChoose) {
  const uint8_t progress[] = {1, 2, 10, 25, 50, 51, 75, 98, 99};
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (int style : kStyles)
      for (uint8_t p : progress) {
        SCOPED_TRACE(testing::Message()
                     << "style " << style << " " << s.W << "x" << s.H << " progress " << int(p));
        const std::vector<bool> chosen = ChosenBars(style, f.Picture, p);
        const TRandSeedScope keep(0x1234567u);
        f.Compose(style, p);
        EXPECT_EQ(GetRandSeed(), 0x1234567u) << "the shared generator was used";
        ASSERT_TRUE(SameImage(ExpectedFrame(s.W, s.H,
                                            [&](int32_t x, int32_t y) {
                                              return chosen[size_t(style == 170 ? y : x)];
                                            }),
                              f.Screen));
        ASSERT_FALSE(f.Screen.Canvas().HasClip());
      }
  }
}

// Seed-free: at every progress each bar is whole, and a bar once shown stays shown.
TEST(RandomBars, BarsStayWholeAndTheSetOnlyGrows) {
  for (int style : kStyles) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    TFrame f(97, 61);
    std::vector<bool> before(size_t(style == 170 ? 61 : 97), false);
    for (int p = 1; p <= 99; ++p) {
      f.Compose(style, uint8_t(p));
      const std::vector<bool> now = f.BarsShown(style);
      for (size_t i = 0; i < now.size(); ++i)
        ASSERT_TRUE(!before[i] || now[i]) << "bar " << i << " went back at progress " << p;
      before = now;
    }
    // By the last step nearly all bars show; every one of 61 and more is unlikely to be
    // left out by numbers spread over 0…99.
    EXPECT_GT(std::count(before.begin(), before.end(), true), int(before.size()) * 9 / 10);
  }
}

TEST(RandomBars, AnotherPictureGivesAnotherOrderAndOneSameOnEveryFrame) {
  for (int style : kStyles) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    TFrame a(200, 200), b(200, 200);  // same pixels, different handles
    ASSERT_NE(a.Picture.Handle(), b.Picture.Handle());
    a.Compose(style, 50);
    b.Compose(style, 50);
    const std::vector<bool> first = a.BarsShown(style);
    EXPECT_NE(first, b.BarsShown(style));
    a.Compose(style, 50);
    EXPECT_EQ(first, a.BarsShown(style));
  }
}

TEST(RandomBars, WholePixelsAreCopiedReservedByteIncluded) {
  for (int style : kStyles) {
    SCOPED_TRACE(testing::Message() << "style " << style);
    TFrame f(40, 30);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        f.Picture.SetPixel(x, y, f.Picture.Pixel(x, y) | 0xA5000000u);
        f.Old.SetPixel(x, y, f.Old.Pixel(x, y) | 0x5A000000u);
      }
    f.Compose(style, 60);
    const std::vector<bool> chosen = ChosenBars(style, f.Picture, 60);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        const TBitmap& from = chosen[size_t(style == 170 ? y : x)] ? f.Picture : f.Old;
        ASSERT_EQ(f.Screen.Pixel(x, y), from.Pixel(x, y)) << x << "," << y;
      }
  }
}

// Frames built on another thread, as on the timer thread, must not disturb the numbers the
// GUI thread draws from the shared generator meanwhile: reseeding the shared generator for
// the length of a frame would hand the GUI thread numbers from the picture's sequence.
TEST(RandomBars, SharedSequenceUndisturbedByFramesOnAnotherThread) {
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread timer([&] {
    // One pixel across, many bars: a frame spends most of its time drawing numbers.
    TFrame rows(1, 4000), columns(4000, 1);
    for (int p = 1; !stop.load(); p = p % 99 + 1) {
      rows.Compose(170, uint8_t(p));
      columns.Compose(171, uint8_t(p));
      frames.fetch_add(1);
    }
  });
  const uint32_t start = 0xC0FFEEu;
  const TRandSeedScope keep(start);
  TRandomSequence expected(start);
  int mismatches = 0;
  // Keep drawing until the other thread has built a good number of frames meanwhile.
  const int before = frames.load();
  for (int64_t i = 0; i < 200000 || frames.load() - before < 500; ++i)
    if (Random(1000000) != expected.Random(1000000)) ++mismatches;
  stop = true;
  timer.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
