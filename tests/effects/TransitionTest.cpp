// The transition: one frame for every style, whichever way it is made. With a hook that
// must see the old frame the frame is built by copying first; without, a style may make it
// in one pass; the bytes are the same, and the hooks come in their order.
#include "effects/Transition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/VXEffect.h"
#include "raster/Random.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::kNewTag;
using test::kOldTag;
using test::SameImage;
using test::TImage;

constexpr int kFade = 119, kChannelMix = 172;

// Records the hooks it is called for, and what the screen held when each was called.
class TRecordingHooks final : public TFrameHooks {
 public:
  explicit TRecordingHooks(bool before) : FBefore(before) {}
  bool HasBeforeNewFrame() const override { return FBefore; }
  void BeforeNewFrame(TBitmap&, TBitmap& Screen) override { Note("before", Screen); }
  void CustomDraw(TBitmap&, TBitmap& Screen) override { Note("custom", Screen); }
  void AfterNewFrame(TBitmap&, TBitmap& Screen) override { Note("after", Screen); }

  std::vector<std::string> Calls;
  std::vector<TImage> Screens;

 private:
  void Note(const char* what, const TBitmap& Screen) {
    Calls.emplace_back(what);
    Screens.emplace_back(Screen);
  }
  bool FBefore;
};

// A value no pixel of the unique fixtures has, in every pixel.
void FillJunk(TBitmap& b) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) b.SetPixel(x, y, 0xDEADBEEF);
}

// A transition between two pictures whose every pixel has its own value.
void PrepareUnique(TTransition& t, int32_t W, int32_t H) {
  t.Prepare(W, H);
  FillUnique(t.OldFrame(), kOldTag);
  FillUnique(t.Picture(), kNewTag);
}

TEST(Transition, EveryStyleMakesTheSameFrameWithAndWithoutAHookThatSeesTheOldFrame) {
  // Odd sizes, wide and tall, down to a single pixel, a single row and a single column:
  // every style, also the one-pass ones, at both ends and between.
  const std::pair<int32_t, int32_t> sizes[] = {{37, 23}, {9, 41}, {1, 1}, {2, 1},
                                               {1, 64},  {97, 3}, {3, 2}};
  const uint8_t progresses[] = {0, 1, 2, 33, 50, 67, 98, 99, 100};
  for (auto [W, H] : sizes) {
    TTransition t;
    PrepareUnique(t, W, H);
    TBitmap screen(W, H);
    for (int style = 0; style <= kStyleCount; ++style) {
      t.SetStyle(style);
      ASSERT_EQ(t.Style(), style);
      for (uint8_t p : progresses) {
        SCOPED_TRACE(testing::Message()
                     << "style " << style << ", " << W << "x" << H << ", progress " << int(p));
        // Some styles draw from the shared generator: each way starts from one seed.
        TRecordingHooks seeing(true), blind(false);
        // Each way starts from a screen of junk, so a pixel it does not write shows, and
        // draws as many numbers as the others.
        SetRandSeed(0x5EED);
        t.Compose(p, &seeing);
        const TImage copied(t.Screen());
        const uint32_t drawn = GetRandSeed();
        FillJunk(t.Screen());
        SetRandSeed(0x5EED);
        t.Compose(p, &blind);
        ASSERT_TRUE(SameImage(copied, t.Screen()));
        EXPECT_EQ(GetRandSeed(), drawn);
        FillJunk(t.Screen());
        SetRandSeed(0x5EED);
        t.Compose(p);
        ASSERT_TRUE(SameImage(copied, t.Screen()));
        EXPECT_EQ(GetRandSeed(), drawn);
        // The same bytes as the frame of bitmaps held elsewhere.
        FillJunk(screen);
        SetRandSeed(0x5EED);
        ComposeFrame(style, screen, t.OldFrame(), t.Picture(), p);
        ASSERT_TRUE(SameImage(copied, screen));
        EXPECT_EQ(GetRandSeed(), drawn);
        // The hook that sees the old frame saw it, the one that does not was not called.
        ASSERT_FALSE(seeing.Calls.empty());
        EXPECT_EQ(seeing.Calls.front(), "before");
        EXPECT_TRUE(SameImage(seeing.Screens.front(), t.OldFrame()));
        EXPECT_EQ(blind.Calls.front(), style == 0 && p > 0 && p < 100 ? "custom" : "after");
      }
    }
  }
}

TEST(Transition, HooksComeInTheirOrder) {
  const struct {
    int Style;
    uint8_t Progress;
    std::vector<std::string> Calls;
  } cases[] = {
      {0, 50, {"before", "custom", "after"}}, {0, 0, {"before", "after"}},
      {0, 100, {"before", "after"}},          {51, 50, {"before", "after"}},
      {kFade, 50, {"before", "after"}},       {kFade, 100, {"before", "after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.Style << ", progress " << int(c.Progress));
    TTransition t;
    PrepareUnique(t, 12, 8);
    t.SetStyle(c.Style);
    TRecordingHooks hooks(true);
    t.Compose(c.Progress, &hooks);
    EXPECT_EQ(hooks.Calls, c.Calls);
    // AfterNewFrame sees the finished frame.
    EXPECT_TRUE(SameImage(hooks.Screens.back(), t.Screen()));
  }
}

TEST(Transition, WhatBeforeNewFrameDrawsLiesUnderTheStyle) {
  // A hook that paints a band over the copy of the old frame: the blend styles then blend
  // from the band, as they would if the band had been part of the old frame.
  class TBand final : public TFrameHooks {
   public:
    bool HasBeforeNewFrame() const override { return true; }
    void BeforeNewFrame(TBitmap&, TBitmap& Screen) override {
      FillRect(Screen.Canvas(), {2, 1, 9, 5}, 0x00A0B0C0);
    }
    void CustomDraw(TBitmap&, TBitmap&) override {}
    void AfterNewFrame(TBitmap&, TBitmap&) override {}
  } band;
  for (int style : {kFade, kChannelMix, 51}) {
    SCOPED_TRACE(style);
    TTransition t;
    PrepareUnique(t, 14, 9);
    t.SetStyle(style);
    t.Compose(40, &band);
    TBitmap banded(14, 9), want(14, 9);
    banded.Assign(t.OldFrame());
    FillRect(banded.Canvas(), {2, 1, 9, 5}, 0x00A0B0C0);
    ComposeFrame(style, want, banded, t.Picture(), 40);
    EXPECT_TRUE(SameImage(TImage(want), t.Screen()));
  }
}

TEST(Transition, StylesOutsideTheTableAreIgnored) {
  TTransition t;
  PrepareUnique(t, 6, 4);
  t.SetStyle(kFade);
  for (int style : {-1, kStyleCount + 1, 255}) {
    t.SetStyle(style);
    EXPECT_EQ(t.Style(), kFade);
  }
  // Still the fade: half way, no pixel is the old one or the new one.
  t.Compose(50);
  int unchanged = 0;
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x)
      unchanged += t.Screen().Pixel(x, y) == t.OldFrame().Pixel(x, y) ||
                   t.Screen().Pixel(x, y) == t.Picture().Pixel(x, y);
  EXPECT_EQ(unchanged, 0);
}

TEST(Transition, PrepareSizesTheBitmapsAndReleaseEmptiesThem) {
  TTransition t;
  EXPECT_FALSE(t.Prepared());
  PrepareUnique(t, 10, 7);
  EXPECT_TRUE(t.Prepared());
  EXPECT_EQ(t.Width(), 10);
  EXPECT_EQ(t.Height(), 7);
  EXPECT_EQ(t.Screen().Width(), 10);
  EXPECT_EQ(t.Screen().Height(), 7);
  // Prepared again at the same size, the pictures keep what they hold.
  const TImage picture(t.Picture());
  t.Prepare(10, 7);
  EXPECT_TRUE(SameImage(picture, t.Picture()));
  t.Release();
  EXPECT_FALSE(t.Prepared());
  for (const TBitmap* b : {&t.OldFrame(), &t.Picture(), &t.Screen()}) EXPECT_TRUE(b->Empty());
}

// Transitions of one size one after the other take no new storage: each bitmap gets back
// the block it had. Another size takes new blocks and keeps none of the old size; nothing is
// left once the transition is gone. Small bitmaps come from the heap, large ones (2 MiB and
// more) are mapped from the system.
TEST(Transition, ReleaseKeepsTheStorageForTheNextTransitionOfItsSize) {
  const struct { int32_t W1, H1, W2, H2; } cases[] = {{40, 30, 31, 17}, {1024, 600, 1000, 700}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.W1 << "x" << k.H1 << ", then " << k.W2 << "x" << k.H2);
    const uint64_t bytes1 = uint64_t(k.W1) * uint64_t(k.H1) * 4;
    const uint64_t bytes2 = uint64_t(k.W2) * uint64_t(k.H2) * 4;
    const TBitmapStorageStats start = BitmapStorageStats();
    auto taken = [&] { return BitmapStorageStats().Allocations - start.Allocations; };
    auto live = [&] { return BitmapStorageStats().LiveBytes - start.LiveBytes; };
    {
      TTransition t;
      t.Prepare(k.W1, k.H1);
      EXPECT_EQ(taken(), 3u);
      const TPixel* const bits[] = {t.OldFrame().Bits(), t.Picture().Bits(), t.Screen().Bits()};
      t.Release();
      for (const TBitmap* b : {&t.OldFrame(), &t.Picture(), &t.Screen()}) EXPECT_TRUE(b->Empty());
      EXPECT_EQ(live(), 3 * bytes1);

      t.Prepare(k.W1, k.H1);
      EXPECT_EQ(taken(), 3u);
      EXPECT_EQ(t.OldFrame().Bits(), bits[0]);
      EXPECT_EQ(t.Picture().Bits(), bits[1]);
      EXPECT_EQ(t.Screen().Bits(), bits[2]);
      for (const TBitmap* b : {&t.OldFrame(), &t.Picture(), &t.Screen()}) {
        EXPECT_EQ(b->Width(), k.W1);
        EXPECT_EQ(b->Height(), k.H1);
      }
      EXPECT_EQ(live(), 3 * bytes1);
      t.Release();

      t.Prepare(k.W2, k.H2);
      EXPECT_EQ(taken(), 6u);
      EXPECT_EQ(live(), 3 * bytes2);
      EXPECT_EQ(t.Screen().Width(), k.W2);
      t.Release();
      t.FreeStorage();
      EXPECT_EQ(live(), 0u);

      t.Prepare(k.W2, k.H2);
      EXPECT_EQ(taken(), 9u);
      t.Release();
    }
    EXPECT_EQ(live(), 0u);
  }
}

TEST(Transition, OnePassAloneRefusesWhatItCannotMake) {
  TBitmap old(9, 5), picture(9, 5), screen(9, 5), small(4, 5);
  FillUnique(old, kOldTag);
  FillUnique(picture, kNewTag);
  const TImage before(screen);
  for (int style : {0, 173})
    EXPECT_FALSE(ComposeInOnePass(style, screen, old, picture, 50)) << style;
  EXPECT_FALSE(ComposeInOnePass(kFade, screen, old, small, 50));
  EXPECT_FALSE(ComposeInOnePass(kFade, old, old, picture, 50));
  EXPECT_FALSE(ComposeInOnePass(kFade, screen, old, picture, 0));
  EXPECT_FALSE(ComposeInOnePass(kFade, screen, old, picture, 100));
  EXPECT_TRUE(SameImage(before, screen));
  EXPECT_TRUE(ComposeInOnePass(kFade, screen, old, picture, 50));
}

}  // namespace
}  // namespace vx
