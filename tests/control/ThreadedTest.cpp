// Threaded transitions: the timer thread steps, composes and blits; everything else comes
// back to the GUI thread by message. These tests run many times under ThreadSanitizer.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/TickCount.h"
#include "tests/control/Harness.h"

namespace vx::test {
namespace {

constexpr int32_t W = 24, H = 16;

// Spins without processing events, so that the timer thread's messages pile up.
bool SpinUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Threaded(TVeloxa& c, int step, int delay = 1) {
  c.SetThreaded(true);
  c.SetStep(uint16_t(step));
  c.SetDelay(uint16_t(delay));
  SetUniquePicture(c.Picture(), W, H, kNewTag);
}

TEST(ThreadedRun, EventOrder) {
  TVeloxa c;
  Threaded(c, 25);
  TEventLog log(c);
  TFrameLog frames(c);
  c.Start();
  EXPECT_TRUE(c.Busy());
  ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
  EXPECT_EQ(frames.Frames(), (std::vector<int>{25, 50, 75, 100}));
  // OnProgress reads the current Progress, which the timer thread may have moved on since
  // the message was posted; one message per step, the last for 100.
  const std::vector<std::string> events = log.Events();
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0], "Start");
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(events[i].rfind("Progress ", 0), 0u) << events[i];
  EXPECT_EQ(events[4], "Progress 100");
  EXPECT_EQ(events[5], "Complete");
  EXPECT_EQ(events[6], "Stop");
  EXPECT_FALSE(log.FiredOffGuiThread());
  EXPECT_FALSE(c.Busy());
  // The last frame, blitted on the timer thread, is the new picture.
  EXPECT_TRUE(
      SameImages(TImage(c.Picture().Bitmap().Bitmap()), SurfacePart(c.Surface(), {0, 0, W, H})));
}

TEST(ThreadedRun, ProgressSequences) {
  struct TCase {
    int Step;
    bool Reverse;
    std::vector<int> Expected;
  };
  std::vector<int> by3, by6;
  for (int p = 3; p <= 99; p += 3) by3.push_back(p);
  by3.push_back(100);
  for (int p = 6; p <= 96; p += 6) by6.push_back(p);
  by6.push_back(100);
  const TCase cases[] = {{3, false, by3},
                         {6, false, by6},
                         {25, false, {25, 50, 75, 100}},
                         {30, true, {70, 40, 10, 0}}};
  for (const TCase& k : cases) {
    SCOPED_TRACE("step " + std::to_string(k.Step) + (k.Reverse ? ", reverse" : ""));
    TVeloxa c;
    Threaded(c, k.Step);
    c.SetReverse(k.Reverse);
    TEventLog log(c);
    TFrameLog frames(c);
    c.Start();
    ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
    EXPECT_EQ(frames.Frames(), k.Expected);
    EXPECT_EQ(log.Count("Complete"), 1u);
    EXPECT_EQ(c.Progress(), k.Expected.back());
  }
}

TEST(ThreadedRun, StartTwiceDoesNothingTheSecondTime) {
  TVeloxa c;
  Threaded(c, 10);
  TEventLog log(c);
  c.Start();
  c.Start();
  ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
  EXPECT_EQ(log.Count("Start"), 1u);
  EXPECT_EQ(log.Count("Complete"), 1u);
}

TEST(ThreadedRun, StopFiresOnStopOnlyAndLateMessagesAreIgnored) {
  TVeloxa c;
  Threaded(c, 1, 20);
  TEventLog log(c);
  TFrameLog frames(c);
  c.Start();
  // Let the timer thread post progress messages that nobody handles yet.
  ASSERT_TRUE(SpinUntil([&] { return frames.Count() >= 5; }));
  c.Stop();
  EXPECT_FALSE(c.Busy());
  const int framesAtStop = frames.Count();
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"Start", "Stop"}));
  DrainPostedEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DrainPostedEvents();
  // Nothing after OnStop: no late OnProgress, no OnComplete, no further frame.
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"Start", "Stop"}));
  EXPECT_EQ(frames.Count(), framesAtStop);
}

TEST(ThreadedRun, MessagesWithoutATransitionAreIgnored) {
  TVeloxa c;
  Threaded(c, 50);
  TEventLog log(c);
  QCoreApplication::postEvent(&c, new QEvent(QEvent::Type(WM_TRANSITIONPROGRESS)));
  QCoreApplication::postEvent(&c, new QEvent(QEvent::Type(WM_TRANSITIONEND)));
  DrainPostedEvents();
  EXPECT_TRUE(log.Events().empty());
  EXPECT_FALSE(c.Busy());
}

TEST(ThreadedRun, ManualSetAndClearedMidRun) {
  TVeloxa c;
  Threaded(c, 1, 20);
  TEventLog log(c);
  TFrameLog frames(c);
  c.Start();
  ASSERT_TRUE(WaitUntil([&] { return frames.Count() >= 10; }));
  c.SetManual(true);
  // The timer is gone: no frame comes any more, the transition waits at its progress.
  const int held = c.Progress();
  const int framesHeld = frames.Count();
  EXPECT_TRUE(c.Busy());
  DrainPostedEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DrainPostedEvents();
  EXPECT_EQ(frames.Count(), framesHeld);
  EXPECT_EQ(c.Progress(), held);
  EXPECT_FALSE(log.Has("Stop"));

  // Written by hand: composed at once, OnProgress at once on this thread.
  const int written = held < 90 ? held + 5 : held - 5;
  c.SetProgress(uint8_t(written));
  EXPECT_EQ(frames.Frames().back(), written);
  EXPECT_EQ(log.Events().back(), "Progress " + std::to_string(written));

  c.SetManual(false);  // resumes from there on the timer thread
  ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
  const std::vector<int> all = frames.Frames();
  ASSERT_GT(all.size(), size_t(framesHeld + 1));
  EXPECT_EQ(all[size_t(framesHeld) + 1], written + 1);
  EXPECT_EQ(all.back(), 100);
  EXPECT_EQ(log.Count("Complete"), 1u);
}

TEST(ThreadedRun, PictureChangedDuringARunLeavesTheRunAlone) {
  TVeloxa c;
  Threaded(c, 2, 10);
  TEventLog log(c);
  std::mutex sizesLock;
  std::vector<std::pair<int, int>> sizes;
  c.OnAfterNewFrame = [&](TCustomVeloxa&, TBitmap& picture, TBitmap& screen) {
    std::lock_guard lock(sizesLock);
    sizes.push_back({picture.Width(), screen.Height()});
  };
  int changes = 0;
  c.OnChange = [&](TCustomVeloxa&) { ++changes; };
  c.Start();
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(sizesLock);
    return sizes.size() >= 3;
  }));
  SetUniquePicture(c.Picture(), 9, 7, kOldTag);  // another picture, another size
  EXPECT_GE(changes, 1);
  ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
  {
    std::lock_guard lock(sizesLock);
    for (const auto& s : sizes) EXPECT_EQ(s, std::make_pair(int(W), int(H)));
  }
  // The run ended on the picture it started with.
  TImage started(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) started.At(x, y) = UniquePixel(kNewTag, W, x, y);
  EXPECT_TRUE(SameImages(started, SurfacePart(c.Surface(), {0, 0, W, H})));

  // The next Start takes the new one.
  int startedW = 0;
  c.OnStart = [&](TCustomVeloxa&, TBitmap& picture, TBitmap&) { startedW = picture.Width(); };
  c.SetManual(true);
  c.Start();
  EXPECT_EQ(startedW, 9);
  c.Stop();
}

TEST(ThreadedRun, AnErrorOnTheTimerThreadEndsTheTransitionAndIsReported) {
  TReportedErrors errors;
  TVeloxa c;
  Threaded(c, 10);
  TEventLog log(c);
  std::atomic<int> frames{0};
  c.OnAfterNewFrame = [&](TCustomVeloxa& sender, TBitmap&, TBitmap&) {
    ++frames;
    if (sender.Progress() == 50) throw std::runtime_error("frame 50 failed");
  };
  c.Start();
  ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop") && !errors.Messages().empty(); }));
  EXPECT_FALSE(c.Busy());
  EXPECT_FALSE(log.Has("Complete"));
  EXPECT_EQ(log.Count("Stop"), 1u);
  EXPECT_FALSE(log.FiredOffGuiThread());
  EXPECT_EQ(errors.Messages(), std::vector<std::string>{"frame 50 failed"});
  DrainPostedEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DrainPostedEvents();
  EXPECT_EQ(frames.load(), 5);
  EXPECT_EQ(log.Count("Stop"), 1u);
  // The control is usable again.
  c.OnAfterNewFrame = nullptr;
  c.Start();
  ASSERT_TRUE(WaitUntil([&] { return log.Count("Stop") == 2; }));
  EXPECT_EQ(log.Count("Complete"), 1u);
}

TEST(ThreadedRun, TheGuiThreadPaintsWhileAFrameEventRuns) {
  // A frame event on the timer thread holds its frame until the GUI thread has painted,
  // resized and laid out the control: none of that waits for the frame.
  TVeloxa c;
  Threaded(c, 10);
  std::atomic<bool> inEvent{false}, guiDone{false}, releasedByGui{false};
  c.OnAfterNewFrame = [&](TCustomVeloxa& sender, TBitmap&, TBitmap&) {
    if (sender.Progress() != 50) return;
    inEvent = true;
    SpinUntil([&] { return guiDone.load(); });
    releasedByGui = guiDone.load();
  };
  TEventLog log(c);
  c.Start();
  ASSERT_TRUE(SpinUntil([&] { return inEvent.load(); }));
  c.grab();
  c.resize(60, 50);
  c.SetCenter(true);
  c.SetFrameWidth(2);
  c.grab();
  guiDone = true;
  ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
  EXPECT_TRUE(releasedByGui);
  EXPECT_EQ(log.Count("Complete"), 1u);
}

// PrepareAhead writes the storage it maps on a thread of its own; whatever uses that storage
// next waits for it: a Start at once, FreeKeptBitmaps, the next picture, the control's end.
TEST(ThreadedRun, WhatUsesTheStoragePreparedAheadWaitsForItsThread) {
  for (int next = 0; next < 4; ++next) {
    SCOPED_TRACE(next);
    TVeloxa c;
    c.SetThreaded(false);
    c.SetStep(100);
    c.SetDelay(0);
    c.SetPrepareAhead(true);
    c.resize(320, 200);
    SetUniquePicture(c.Picture(), 320, 200, kOldTag);
    if (next == 0) {
      c.Start();
      EXPECT_FALSE(c.Busy());
      EXPECT_TRUE(SameImages(TImage(c.Picture().Bitmap().Bitmap()),
                             SurfacePart(c.Surface(), {0, 0, 320, 200})));
    } else if (next == 1) {
      c.FreeKeptBitmaps();
    } else if (next == 2) {
      SetUniquePicture(c.Picture(), 200, 320, kNewTag);
    }
  }
}

TEST(ThreadedRun, DestroyingARunningControlFiresNothing) {
  // The plain control, and one whose clock (called on the timer thread) is its own member.
  for (bool ownClock : {false, true}) {
    SCOPED_TRACE(ownClock ? "own clock" : "plain");
    std::unique_ptr<TEventLog> log;
    std::atomic<int> frames{0};
    {
      std::unique_ptr<TVeloxa> c;
      if (ownClock) {
        auto t = std::make_unique<TTestVeloxa>();
        t->Clock = [] { return GetTickCount(); };
        c = std::move(t);
      } else {
        c = std::make_unique<TVeloxa>();
      }
      Threaded(*c, 1);
      log = std::make_unique<TEventLog>(*c);
      c->OnAfterNewFrame = [&](TCustomVeloxa&, TBitmap&, TBitmap&) { ++frames; };
      c->Start();
      ASSERT_TRUE(SpinUntil([&] { return frames.load() >= 3; }));
    }
    const int framesAtEnd = frames.load();
    DrainPostedEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(frames.load(), framesAtEnd);
    EXPECT_EQ(log->Events(), std::vector<std::string>{"Start"});
  }
}

TEST(ThreadedRun, OnStartThatStopsLeavesNoTimerRunning) {
  TVeloxa c;
  Threaded(c, 1);
  TEventLog log(c);
  TFrameLog frames(c);
  c.OnStart = [&](TCustomVeloxa& sender, TBitmap&, TBitmap&) {
    log.Add("Start");
    sender.Stop();
  };
  c.Start();
  EXPECT_FALSE(c.Busy());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DrainPostedEvents();
  EXPECT_EQ(frames.Count(), 0);
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"Start", "Stop"}));
}

TEST(ThreadedRun, TimerPeriodAndResolutionFollowTheDelay) {
  const struct {
    int Delay;
    int Period;  // Delay afterwards
    unsigned Resolution;
  } cases[] = {{30, 30, 3}, {40, 40, 4}, {5, 5, 1}, {1, 1, 1}, {0, 1, 1}, {65535, 65535, 6553}};
  for (const auto& k : cases) {
    SCOPED_TRACE("delay " + std::to_string(k.Delay));
    TTestVeloxa c;
    Threaded(c, 1, k.Delay);
    c.Start();
    EXPECT_EQ(c.Delay(), k.Period);
    EXPECT_EQ(c.TimerResolution(), k.Resolution);
    c.Stop();
  }
}

TEST(ThreadedRun, ExactTimingNeverPassesTheEnd) {
  for (bool reverse : {false, true}) {
    TTestVeloxa c;
    // Every reading is a second later than the one before: far more than a whole run.
    std::atomic<uint32_t> readings{0};
    c.Clock = [&] { return 1000u * readings.fetch_add(1); };
    Threaded(c, 4);
    c.SetExactTiming(true);
    c.SetReverse(reverse);
    TEventLog log(c);
    TFrameLog frames(c);
    c.Start();
    ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
    EXPECT_EQ(frames.Frames(), std::vector<int>{reverse ? 0 : 100});
  }
}

}  // namespace
}  // namespace vx::test
