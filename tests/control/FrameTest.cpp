// Frame composition: the old frame and the new picture, the frames of each progress as the
// surface shows them, and the frame events.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "effects/VXEffect.h"
#include "raster/Raster.h"
#include "tests/control/Harness.h"

namespace vx::test {
namespace {

constexpr TColor kColor = 0x00302010;  // the control's colour in these tests
constexpr int32_t W = 40, H = 30;

TImage Unique(int32_t w, int32_t h, int tag) {
  TBitmap b(w, h);
  FillUnique(b, tag);
  return TImage(b);
}

void ToBitmap(const TImage& image, TBitmap& b) {
  b.SetSize(image.W, image.H);
  for (int32_t y = 0; y < image.H; ++y)
    for (int32_t x = 0; x < image.W; ++x) b.SetPixel(x, y, image.At(x, y));
}

// The frame the effects layer composes for these bitmaps: the model for what the control
// must show.
TImage ModelFrame(int style, const TImage& oldFrame, const TImage& picture, uint8_t progress) {
  TBitmap screen(oldFrame.W, oldFrame.H);
  TBitmap o, p;
  ToBitmap(oldFrame, o);
  ToBitmap(picture, p);
  ComposeFrame(style, screen, o, p, progress);
  return TImage(screen);
}

// Brings the surface up to date through Qt's paint path and returns what Qt was given.
QImage Present(TVeloxa& c) {
  return c.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A control that shows a unique W × H picture (the old frame) and has begun a manual
// transition to another unique picture of the same size.
class ManualFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    C.SetColor(kColor);
    C.SetThreaded(false);
    C.SetStep(100);
    SetUniquePicture(C.Picture(), W, H, kOldTag);
    C.Start();  // one step to 100: the display now holds the old picture
    ASSERT_FALSE(C.Busy());
    SetUniquePicture(C.Picture(), W, H, kNewTag);
    C.SetManual(true);
    C.Start();
    ASSERT_TRUE(C.Busy());
    ASSERT_EQ(C.DisplayRect(), (TRect{0, 0, W, H}));
  }

  TImage Shown() const { return SurfacePart(C.Surface(), C.DisplayRect()); }

  TTestVeloxa C;
  const TImage Old = Unique(W, H, kOldTag);
  const TImage New = Unique(W, H, kNewTag);
};

TEST_F(ManualFrames, FramesZeroAndHundredAreTheOldFrameAndTheNewPicture) {
  for (int style : {0, 1, 35, 38, 41, 44, 47, 50, 51, 52, 53, 54, 55, 56, 57, 172}) {
    SCOPED_TRACE("style " + std::to_string(style));
    C.SetStyle(style);
    C.SetProgress(100);
    EXPECT_TRUE(SameImages(New, Shown()));
    C.SetProgress(0);
    EXPECT_TRUE(SameImages(Old, Shown()));
  }
}

TEST_F(ManualFrames, EveryFrameIsTheEffectOverTheOldFrame) {
  for (int style : {0, 35, 39, 43, 47, 51, 52, 55, 57}) {
    C.SetStyle(style);
    for (int p : {1, 13, 50, 77, 99}) {
      C.SetProgress(uint8_t(p));
      EXPECT_TRUE(SameImages(ModelFrame(style, Old, New, uint8_t(p)), Shown()))
          << "style " << style << ", progress " << p;
    }
  }
}

TEST_F(ManualFrames, ProgressWritesAreClampedAndEqualValuesComposeNothing) {
  TFrameLog frames(C);
  int progress = 0;
  C.OnProgress = [&](TCustomVeloxa&) { ++progress; };
  C.SetProgress(200);
  EXPECT_EQ(C.Progress(), 100);
  EXPECT_TRUE(SameImages(New, Shown()));
  EXPECT_EQ(frames.Count(), 1);
  EXPECT_EQ(progress, 1);  // fired at once, on this thread
  C.SetProgress(101);
  C.SetProgress(100);
  EXPECT_EQ(frames.Count(), 1);
  EXPECT_EQ(progress, 1);
}

TEST_F(ManualFrames, StyleWrittenInManualModeRecomposesTheFrame) {
  C.SetStyle(51);
  C.SetProgress(40);
  TFrameLog frames(C);
  C.SetStyle(52);
  EXPECT_EQ(frames.Count(), 1);
  Present(C);
  EXPECT_TRUE(SameImages(ModelFrame(52, Old, New, 40), Shown()));
}

TEST_F(ManualFrames, ManualTransitionEndsOnlyByStop) {
  TEventLog log(C);
  C.SetProgress(100);
  C.SetProgress(0);
  C.SetProgress(100);
  EXPECT_TRUE(C.Busy());
  C.Stop();
  EXPECT_FALSE(C.Busy());
  EXPECT_EQ(log.Events(),
            (std::vector<std::string>{"Progress 100", "Progress 0", "Progress 100", "Stop"}));
  // The display keeps the frame reached.
  EXPECT_TRUE(SameImages(New, Shown()));
}

TEST_F(ManualFrames, CustomStyleDrawsThroughOnCustomDraw) {
  C.SetStyle(0);
  std::vector<int> calls;
  // Draws the left X columns of the new picture.
  C.OnCustomDraw = [&](TCustomVeloxa& sender, TBitmap& picture, TBitmap& screen) {
    calls.push_back(sender.Progress());
    const int32_t x = ScaleProgress(W, H, sender.Progress()).X;
    BitBlt(screen, 0, 0, x, H, picture, 0, 0);
  };
  for (int p : {1, 50, 99, 100, 0}) C.SetProgress(uint8_t(p));
  EXPECT_EQ(calls, (std::vector<int>{1, 50, 99}));
  C.SetProgress(50);
  TImage expected = Old;
  ModelCopy(expected, New, 0, 0, ScaleProgress(W, H, 50).X, H, 0, 0);
  EXPECT_TRUE(SameImages(expected, Shown()));
}

TEST_F(ManualFrames, FrameEventsSeeTheDisplayBufferAndTheNewPicture) {
  std::vector<std::string> order;
  C.SetStyle(0);
  TBitmap* before = nullptr;
  C.OnBeforeNewFrame = [&](TCustomVeloxa&, TBitmap& picture, TBitmap& screen) {
    order.push_back("before");
    before = &screen;
    EXPECT_TRUE(SameImage(Old, screen));  // the old frame was copied in first
    EXPECT_TRUE(SameImage(New, picture));
  };
  C.OnCustomDraw = [&](TCustomVeloxa&, TBitmap&, TBitmap& screen) {
    order.push_back("custom");
    EXPECT_EQ(&screen, before);
  };
  C.OnAfterNewFrame = [&](TCustomVeloxa&, TBitmap& picture, TBitmap& screen) {
    order.push_back("after");
    EXPECT_EQ(&screen, before);
    EXPECT_TRUE(SameImage(New, picture));
  };
  C.SetProgress(30);
  EXPECT_EQ(order, (std::vector<std::string>{"before", "custom", "after"}));
}

TEST_F(ManualFrames, BlendStylesGiveTheSameFramesWithAndWithoutOnBeforeNewFrame) {
  // Without a handler that must see the copy of the old frame, these styles make their
  // frames in one pass; with one that draws nothing, by copying first. Same frames. (The
  // channel mix takes its order of channels from the control's own picture bitmap, so only
  // the fade has a model here.)
  int before = 0;
  for (int style : {119, 172}) {
    C.SetStyle(style);
    for (int p : {1, 30, 50, 67, 99}) {
      SCOPED_TRACE("style " + std::to_string(style) + ", progress " + std::to_string(p));
      C.SetProgress(uint8_t(p));
      const TImage onePass = Shown();
      if (style == 119) {
        EXPECT_TRUE(SameImages(ModelFrame(style, Old, New, uint8_t(p)), onePass));
      }
      C.SetProgress(0);
      C.OnBeforeNewFrame = [&](TCustomVeloxa&, TBitmap&, TBitmap&) { ++before; };
      C.SetProgress(uint8_t(p));
      EXPECT_TRUE(SameImages(onePass, Shown()));
      C.SetProgress(0);
      C.OnBeforeNewFrame = nullptr;
    }
  }
  EXPECT_EQ(before, 20);  // once for each frame composed with the handler, 0 included
}

TEST_F(ManualFrames, AFrameEventMayStopTheTransition) {
  // The frame under way is finished from the bitmaps it began with, and shown; a Start
  // from within it is refused, as those bitmaps are still in use.
  TEventLog log(C);
  C.SetStyle(51);
  bool restarted = false;
  C.OnBeforeNewFrame = [&](TCustomVeloxa& sender, TBitmap&, TBitmap&) {
    sender.Stop();
    sender.Start();
    restarted = sender.Busy();
  };
  C.SetProgress(40);
  EXPECT_FALSE(C.Busy());
  EXPECT_FALSE(restarted);
  // Nothing follows OnStop, not even the progress of the frame that stopped it.
  EXPECT_EQ(log.Events(), std::vector<std::string>{"Stop"});
  EXPECT_TRUE(SameImages(ModelFrame(51, Old, New, 40), Shown()));
  // The next Start begins a transition as ever.
  C.OnBeforeNewFrame = nullptr;
  C.Start();
  EXPECT_TRUE(C.Busy());
  C.Stop();
}

TEST(ControlFrames, AFrameEventOfARunInsideStartMayStopIt) {
  TVeloxa c;
  c.SetThreaded(false);
  c.SetDelay(0);
  c.SetStep(10);
  c.SetStyle(52);
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  c.SetColor(kColor);
  TEventLog log(c);
  c.OnAfterNewFrame = [&](TCustomVeloxa& sender, TBitmap&, TBitmap&) {
    if (sender.Progress() == 50) sender.Stop();
  };
  c.Start();
  EXPECT_FALSE(c.Busy());
  EXPECT_EQ(c.Progress(), 50);
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"Start", "Progress 10", "Progress 20",
                                                    "Progress 30", "Progress 40", "Stop"}));
  // Nothing was shown before: the transition began from the control's colour.
  EXPECT_TRUE(
      SameImages(ModelFrame(52, TImage(W, H, ColorToPixel(kColor)), Unique(W, H, kNewTag), 50),
                 SurfacePart(c.Surface(), c.DisplayRect())));
}

TEST(ControlFrames, OnStartGetsTheOldFrameAndWhatItDrawsStartsEveryFrame) {
  TVeloxa c;
  c.SetColor(kColor);
  c.SetThreaded(false);
  c.SetStep(100);
  SetUniquePicture(c.Picture(), W, H, kOldTag);
  c.Start();
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  c.SetManual(true);
  TImage started;
  const TBitmap* startScreen = nullptr;
  c.OnStart = [&](TCustomVeloxa&, TBitmap& picture, TBitmap& screen) {
    EXPECT_TRUE(SameImage(Unique(W, H, kNewTag), picture));
    startScreen = &screen;
    // Paint the top ten rows of the old frame.
    FillRect(screen.Canvas(), {0, 0, W, 10}, 0x00ABCDEF);
    started = TImage(screen);
  };
  const TBitmap* frameScreen = nullptr;
  c.OnAfterNewFrame = [&](TCustomVeloxa&, TBitmap&, TBitmap& screen) { frameScreen = &screen; };
  c.Start();
  TImage expectedOld = Unique(W, H, kOldTag);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < W; ++x) expectedOld.At(x, y) = 0x00ABCDEF;
  EXPECT_TRUE(SameImages(expectedOld, started));
  c.SetStyle(47);
  c.SetProgress(60);
  EXPECT_NE(startScreen, frameScreen);  // the old frame, not the display buffer
  EXPECT_TRUE(SameImages(ModelFrame(47, expectedOld, Unique(W, H, kNewTag), 60),
                         SurfacePart(c.Surface(), c.DisplayRect())));
  c.SetProgress(0);
  EXPECT_TRUE(SameImages(expectedOld, SurfacePart(c.Surface(), c.DisplayRect())));
}

// Where the old frame comes from when the display cannot give it.
TEST(ControlFrames, OldFrameComesFromTheBackgroundUnlessTheDisplayCanGiveIt) {
  const struct {
    const char* Case;
    bool ShowFirst;
    bool OverDraw;
    int32_t FirstW, FirstH;
    bool FromDisplay;
  } cases[] = {
      {"nothing shown yet", false, true, W, H, false},
      {"same size, OverDraw", true, true, W, H, true},
      {"same size, no OverDraw", true, false, W, H, false},
      {"another size", true, true, W + 1, H, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Case);
    TVeloxa c;
    c.SetColor(kColor);
    c.SetThreaded(false);
    c.SetStep(100);
    c.SetOverDraw(k.OverDraw);
    if (k.ShowFirst) {
      SetUniquePicture(c.Picture(), k.FirstW, k.FirstH, kOldTag);
      c.Start();
    }
    SetUniquePicture(c.Picture(), W, H, kNewTag);
    TImage old;
    c.OnStart = [&](TCustomVeloxa&, TBitmap&, TBitmap& screen) { old = TImage(screen); };
    c.SetManual(true);
    c.Start();
    const TImage expected =
        k.FromDisplay ? Unique(W, H, kOldTag) : TImage(W, H, ColorToPixel(kColor));
    EXPECT_TRUE(SameImages(expected, old));
    c.SetProgress(100);
    c.SetProgress(0);
    EXPECT_TRUE(SameImages(expected, SurfacePart(c.Surface(), c.DisplayRect())));
  }
}

// A picture graphic that leaves its right half transparent, as icons and metafiles do.
class THalfGraphic : public TBitmapGraphic {
 public:
  void Draw(TCanvas& canvas, const TRect& rect) const override {
    BitBlt(canvas, rect.Left, rect.Top, Width() / 2, Height(), Bitmap().Canvas(), 0, 0);
  }
  std::unique_ptr<TGraphic> Clone() const override {
    auto g = std::make_unique<THalfGraphic>();
    g->Assign(Bitmap());
    return g;
  }
};

TEST(ControlFrames, TheNewPictureLiesOverTheControlsColour) {
  TVeloxa c;
  c.SetColor(kColor);
  c.SetManual(true);
  auto graphic = std::make_unique<THalfGraphic>();
  graphic->SetSize(W, H);
  FillUnique(graphic->Bitmap(), kNewTag);
  c.Picture().SetGraphic(std::move(graphic));
  TImage picture;
  c.OnStart = [&](TCustomVeloxa&, TBitmap& p, TBitmap&) { picture = TImage(p); };
  c.Start();
  TImage expected(W, H, ColorToPixel(kColor));
  ModelCopy(expected, Unique(W, H, kNewTag), 0, 0, W / 2, H, 0, 0);
  EXPECT_TRUE(SameImages(expected, picture));
}

// Transitions one after the other reuse their bitmaps' storage: each must start from its
// own old frame and picture, never from pixels an earlier one left there. The first leaves
// junk in both; what a canvas keeps (a clip a handler set) lasts into the second.
TEST(ControlFrames, ATransitionStartsFromNothingAnEarlierOneLeft) {
  const struct {
    const char* Case;
    bool NoDisplay, ClipOld, ClipPicture, HalfGraphic;
  } cases[] = {
      {"no display rectangle", true, false, false, false},
      {"a clip left on the old frame", false, true, false, false},
      {"a clip left on the picture", false, false, true, false},
      {"a graphic that leaves pixels out", false, false, false, true},
      {"nothing in the way", false, false, false, false},
  };
  const TPixel color = ColorToPixel(kColor), junk = 0x00DEADBE;
  const TRect leftHalf{0, 0, W / 2, H};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Case);
    TVeloxa c;
    c.SetColor(kColor);
    c.SetManual(true);
    c.SetOverDraw(false);
    SetUniquePicture(c.Picture(), W, H, kOldTag);
    c.OnStart = [&](TCustomVeloxa&, TBitmap& picture, TBitmap& screen) {
      picture.Fill(junk);
      screen.Fill(junk);
      if (k.ClipOld) screen.Canvas().SetClip(TRegion::FromRect(leftHalf));
      if (k.ClipPicture) picture.Canvas().SetClip(TRegion::FromRect(leftHalf));
    };
    c.Start();
    c.SetProgress(50);
    c.Stop();

    if (k.NoDisplay) {
      c.SetStretch(true);
      c.SetFrameWidth(60);  // wider than half the client: no room inside the frame
    }
    if (k.HalfGraphic) {
      auto graphic = std::make_unique<THalfGraphic>();
      graphic->SetSize(W, H);
      FillUnique(graphic->Bitmap(), kNewTag);
      c.Picture().SetGraphic(std::move(graphic));
    } else {
      SetUniquePicture(c.Picture(), W, H, kNewTag);
    }
    TImage old, picture;
    c.OnStart = [&](TCustomVeloxa&, TBitmap& p, TBitmap& screen) {
      picture = TImage(p);
      old = TImage(screen);
    };
    c.Start();
    ASSERT_EQ(c.DisplayRect().IsEmpty(), k.NoDisplay);

    // The old frame: the background (the control's colour) under the display rectangle,
    // black where nothing may paint it.
    TImage expectedOld(W, H, k.NoDisplay ? 0 : color);
    if (k.ClipOld)
      for (int32_t y = 0; y < H; ++y)
        for (int32_t x = W / 2; x < W; ++x) expectedOld.At(x, y) = 0;
    EXPECT_TRUE(SameImages(expectedOld, old));
    // The picture over the control's colour, as far as the graphic and the clip let it.
    TImage expectedPicture(W, H, color);
    const bool half = k.ClipPicture || k.HalfGraphic;
    ModelCopy(expectedPicture, Unique(W, H, kNewTag), 0, 0, half ? W / 2 : W, H, 0, 0);
    EXPECT_TRUE(SameImages(expectedPicture, picture));
    c.Stop();
  }
}

// The storage of a transition's bitmaps is kept for the next one of its size, which maps
// nothing new, whether it starts from the display or the background; all of it goes with
// the control.
TEST(ControlFrames, ASecondTransitionOfOneSizeTakesNoNewStorage) {
  for (bool overDraw : {true, false}) {
    SCOPED_TRACE(overDraw ? "from the display" : "from the background");
    const uint64_t liveBefore = BitmapStorageStats().LiveBytes;
    {
      TVeloxa c;
      c.SetColor(kColor);
      c.SetThreaded(false);
      c.SetStep(25);
      c.SetDelay(0);
      c.SetOverDraw(overDraw);
      SetUniquePicture(c.Picture(), W, H, kOldTag);
      c.Start();
      ASSERT_FALSE(c.Busy());
      SetUniquePicture(c.Picture(), W, H, kNewTag);
      const uint64_t taken = BitmapStorageStats().Allocations;
      c.Start();
      ASSERT_FALSE(c.Busy());
      EXPECT_EQ(BitmapStorageStats().Allocations, taken);
      EXPECT_TRUE(SameImages(Unique(W, H, kNewTag), SurfacePart(c.Surface(), c.DisplayRect())));
    }
    EXPECT_EQ(BitmapStorageStats().LiveBytes, liveBefore);
  }
}

// What a program frees through FreeKeptBitmaps is the three bitmaps' storage, no more: the
// display still shows the last frame, and the next transition maps three new ones.
TEST(ControlFrames, FreeKeptBitmapsFreesTheStorageKeptForTheNextTransition) {
  TVeloxa c;
  c.SetColor(kColor);
  c.SetThreaded(false);
  c.SetStep(50);
  c.SetDelay(0);
  SetUniquePicture(c.Picture(), W, H, kOldTag);
  c.Start();
  ASSERT_FALSE(c.Busy());
  const TBitmapStorageStats kept = BitmapStorageStats();
  c.FreeKeptBitmaps();
  EXPECT_EQ(kept.LiveBytes - BitmapStorageStats().LiveBytes, 3u * W * H * 4);
  EXPECT_TRUE(SameImages(Unique(W, H, kOldTag), SurfacePart(c.Surface(), c.DisplayRect())));
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  const uint64_t taken = BitmapStorageStats().Allocations;
  c.Start();
  EXPECT_EQ(BitmapStorageStats().Allocations - taken, 3u);
  EXPECT_TRUE(SameImages(Unique(W, H, kNewTag), SurfacePart(c.Surface(), c.DisplayRect())));
}

// With PrepareAhead a picture set while the display is idle has the storage of the
// transition to it mapped at once (its three bitmaps, and the display's frame where that has
// another size), so the Start that follows maps four bitmaps fewer; one set during a
// transition maps nothing ahead; the frames are the same either way.
TEST(ControlFrames, PrepareAheadMapsTheNextTransitionsStorageWhenThePictureIsSet) {
  constexpr int32_t W2 = 37, H2 = 23;  // another size than the first transition's
  uint64_t setTook[2] = {}, startTook[2] = {}, duringTook[2] = {};
  TImage middle[2];
  for (int ahead = 0; ahead < 2; ++ahead) {
    SCOPED_TRACE(ahead ? "prepared ahead" : "prepared by Start");
    TVeloxa c;
    c.SetColor(kColor);
    c.SetThreaded(false);
    c.SetStep(100);
    c.SetDelay(0);
    c.SetPrepareAhead(ahead != 0);
    SetUniquePicture(c.Picture(), W, H, kOldTag);
    c.Start();
    ASSERT_FALSE(c.Busy());
    uint64_t taken = BitmapStorageStats().Allocations;
    SetUniquePicture(c.Picture(), W2, H2, kNewTag);
    setTook[ahead] = BitmapStorageStats().Allocations - taken;
    c.SetManual(true);
    taken = BitmapStorageStats().Allocations;
    c.Start();
    ASSERT_TRUE(c.Busy());
    startTook[ahead] = BitmapStorageStats().Allocations - taken;
    c.SetProgress(50);
    Present(c);
    middle[ahead] = SurfacePart(c.Surface(), c.DisplayRect());
    taken = BitmapStorageStats().Allocations;
    SetUniquePicture(c.Picture(), W, H, kOldTag);
    duringTook[ahead] = BitmapStorageStats().Allocations - taken;
    c.Stop();
  }
  EXPECT_EQ(setTook[1], setTook[0] + 4);
  EXPECT_EQ(startTook[0], startTook[1] + 4);
  EXPECT_EQ(duringTook[1], duringTook[0]);
  EXPECT_EQ(middle[0].W, W2);
  EXPECT_TRUE(SameImages(middle[0], middle[1]));
}

TEST(ControlFrames, ReverseStartsFromTheOldFrameAtHundredAndEndsOnIt) {
  TVeloxa c;
  c.SetColor(kColor);
  c.SetThreaded(false);
  c.SetStep(100);
  SetUniquePicture(c.Picture(), W, H, kOldTag);
  c.Start();
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  c.SetReverse(true);
  c.SetManual(true);
  c.Start();
  EXPECT_EQ(c.Progress(), 100);
  Present(c);
  EXPECT_TRUE(SameImages(Unique(W, H, kOldTag), SurfacePart(c.Surface(), c.DisplayRect())));
  c.SetManual(false);  // runs the rest here: one step of 100 down to 0
  EXPECT_FALSE(c.Busy());
  EXPECT_EQ(c.Progress(), 0);
  EXPECT_TRUE(SameImages(Unique(W, H, kOldTag), SurfacePart(c.Surface(), c.DisplayRect())));
}

TEST(ControlFrames, QtPresentsTheSurfaceUnchanged) {
  TVeloxa c;
  c.resize(70, 50);
  c.SetColor(kColor);
  c.SetFrameColor(0x000000FF);
  c.SetFrameWidth(2);
  c.SetThreaded(false);
  c.SetStep(50);
  c.SetDelay(0);
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  c.Start();
  const QImage shown = Present(c);
  const TBitmap& s = c.Surface();
  ASSERT_EQ(shown.width(), s.Width());
  ASSERT_EQ(shown.height(), s.Height());
  int differ = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) differ += (shown.pixel(x, y) & 0xFFFFFF) != s.Pixel(x, y);
  EXPECT_EQ(differ, 0);
  // The three zones: the picture inside the frame, the frame, the background.
  EXPECT_EQ(c.DisplayRect(), (TRect{2, 2, 2 + W, 2 + H}));
  EXPECT_TRUE(SameImages(Unique(W, H, kNewTag), SurfacePart(s, c.DisplayRect())));
  EXPECT_EQ(s.Pixel(0, 0), ColorToPixel(0x000000FF));
  EXPECT_EQ(s.Pixel(2 + W + 1, 2 + H + 1), ColorToPixel(0x000000FF));
  EXPECT_EQ(s.Pixel(2 + W + 2, 5), ColorToPixel(kColor));
  EXPECT_EQ(s.Pixel(69, 49), ColorToPixel(kColor));
}

TEST(ControlFrames, ClearLeavesOnlyTheBackgroundAndDoesNothingDuringATransition) {
  TVeloxa c;
  c.SetColor(kColor);
  c.SetThreaded(false);
  c.SetStep(100);
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  c.Start();
  Present(c);
  ASSERT_TRUE(SameImages(Unique(W, H, kNewTag), SurfacePart(c.Surface(), {0, 0, W, H})));

  c.SetManual(true);
  c.Start();
  c.Clear();  // during a transition: nothing
  Present(c);
  EXPECT_TRUE(SameImages(Unique(W, H, kNewTag), SurfacePart(c.Surface(), {0, 0, W, H})));
  c.Stop();

  c.Clear();
  EXPECT_EQ(c.DisplayRect(), TRect{});
  Present(c);
  EXPECT_TRUE(SameImages(TImage(100, 100, ColorToPixel(kColor)),
                         SurfacePart(c.Surface(), {0, 0, 100, 100})));
}

}  // namespace
}  // namespace vx::test
