// Frames on screen: on a shown control every frame the timer thread composes reaches a
// paint before the next one replaces it, however slowly the GUI thread gets round to it.
// These tests run many times under ThreadSanitizer.
#include <gtest/gtest.h>

#include <QWindow>

#include "tests/control/Harness.h"

namespace vx::test {
namespace {

constexpr int32_t W = 40, H = 30;

void ShowAndWaitForExposure(TVeloxa& c) {
  c.resize(64, 48);
  c.show();
  ASSERT_TRUE(WaitUntil([&] { return c.windowHandle() && c.windowHandle()->isExposed(); }));
  DrainPostedEvents();
}

// Handles events only every few milliseconds, far slower than the timer composes frames.
bool SlowlyUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  return true;
}

// Sleeps without handling any event.
void Idle(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(Presentation, EveryFrameComposedIsPresentedInOrder) {
  const struct {
    const char* Name;
    int Step;
    bool Exact;
    bool Reverse;
  } cases[] = {{"step 1", 1, false, false},
               {"step 3, reverse", 3, false, true},
               {"step 2, exact timing", 2, true, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TVeloxa c;
    ShowAndWaitForExposure(c);
    c.SetThreaded(true);
    c.SetDelay(1);
    c.SetStep(uint16_t(k.Step));
    c.SetExactTiming(k.Exact);
    c.SetReverse(k.Reverse);
    SetUniquePicture(c.Picture(), W, H, kNewTag);
    TEventLog log(c);
    TFrameLog frames(c);
    c.ResetPresentStats();
    c.Start();
    ASSERT_TRUE(SlowlyUntil([&] { return log.Has("Stop"); }));
    const TPresentStats s = c.PresentStats();
    EXPECT_EQ(int(s.Composed), frames.Count());
    EXPECT_EQ(frames.Frames().back(), k.Reverse ? 0 : 100);
    // Each paint showed the frame after the one the paint before it showed, up to the last.
    EXPECT_EQ(s.Presented, s.Composed);
    EXPECT_EQ(s.Skipped, 0u);
    EXPECT_EQ(s.OutOfOrder, 0u);
    EXPECT_EQ(s.LastPresented, s.LastComposed);
    EXPECT_EQ(log.Count("Complete"), 1u);
  }
}

TEST(Presentation, NoFrameIsComposedOverOneNotYetPresented) {
  TVeloxa c;
  ShowAndWaitForExposure(c);
  c.SetThreaded(true);
  c.SetDelay(1);
  c.SetStep(1);
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  TEventLog log(c);
  TFrameLog frames(c);
  c.ResetPresentStats();
  c.Start();
  // The GUI thread handles nothing: the first frame waits for its paint, and so does the
  // timer thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (frames.Count() < 1 && std::chrono::steady_clock::now() < deadline) Idle(1);
  Idle(30);
  EXPECT_EQ(frames.Count(), 1);
  EXPECT_EQ(c.PresentStats().Composed, 1u);
  EXPECT_EQ(c.PresentStats().Presented, 0u);
  // Events flow again: the run goes on to its end with every frame shown.
  ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
  EXPECT_EQ(frames.Frames().back(), 100);
  EXPECT_EQ(c.PresentStats().Lost(), 0u);
}

TEST(Presentation, EndingARunWhoseTimerWaitsForAPaint) {
  // The timer thread waits for the paint of its last frame while the GUI thread, which
  // would paint it, ends the run instead.
  enum TEnd { enStop, enManual, enDestroy };
  for (TEnd end : {enStop, enManual, enDestroy}) {
    SCOPED_TRACE(end == enStop ? "Stop" : end == enManual ? "Manual" : "destroy");
    auto c = std::make_unique<TVeloxa>();
    ShowAndWaitForExposure(*c);
    c->SetThreaded(true);
    c->SetDelay(1);
    c->SetStep(1);
    SetUniquePicture(c->Picture(), W, H, kNewTag);
    auto log = std::make_unique<TEventLog>(*c);
    std::atomic<int> frames{0};
    c->OnAfterNewFrame = [&](TCustomVeloxa&, TBitmap&, TBitmap&) { ++frames; };
    c->Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (frames.load() < 1 && std::chrono::steady_clock::now() < deadline) Idle(1);
    ASSERT_EQ(frames.load(), 1);
    Idle(10);
    switch (end) {
      case enStop:
        c->Stop();
        EXPECT_FALSE(c->Busy());
        EXPECT_EQ(log->Events(), (std::vector<std::string>{"Start", "Stop"}));
        break;
      case enManual:
        c->SetManual(true);
        EXPECT_TRUE(c->Busy());
        break;
      case enDestroy:
        c.reset();
        EXPECT_EQ(log->Events(), std::vector<std::string>{"Start"});
        break;
    }
    DrainPostedEvents();
    Idle(20);
    DrainPostedEvents();
    EXPECT_EQ(frames.load(), 1);
    if (end == enManual) {
      // Resumed, the run goes on from where it waited.
      c->SetManual(false);
      ASSERT_TRUE(WaitUntil([&] { return log->Has("Stop"); }));
      EXPECT_EQ(c->Progress(), 100);
      EXPECT_EQ(c->PresentStats().Lost(), 0u);
    }
  }
}

// A control that lets a test act inside each paint that showed a frame composed since the
// paint before.
class TPaintWatchVeloxa : public TVeloxa {
 public:
  // GUI thread, inside such a paint, after the control has painted.
  std::function<void()> InFramePaint;

 protected:
  void paintEvent(QPaintEvent* e) override {
    const uint32_t shown = PresentStats().Presented;
    TVeloxa::paintEvent(e);
    if (InFramePaint && PresentStats().Presented != shown) InFramePaint();
  }
};

TEST(Presentation, TheNextFrameIsComposedWhileThePaintOfTheOneBeforeRuns) {
  // The first paints of the run are held until the timer thread has composed the next frame
  // meanwhile. That frame is shown after the one the paint shows, and none is lost. A Stop
  // from inside such a paint finds the timer thread waiting to hand its frame over; it ends
  // the run at once.
  for (bool stopInPaint : {false, true}) {
    SCOPED_TRACE(stopInPaint ? "Stop inside the paint" : "run to the end");
    TPaintWatchVeloxa c;
    ShowAndWaitForExposure(c);
    c.SetThreaded(true);
    c.SetDelay(1);
    c.SetStep(2);
    SetUniquePicture(c.Picture(), W, H, kNewTag);
    TEventLog log(c);
    std::atomic<int> composed{0};
    c.OnAfterNewFrame = [&](TCustomVeloxa&, TBitmap&, TBitmap&) { ++composed; };
    int held = 0, composedDuringPaint = 0;
    c.InFramePaint = [&] {
      if (!c.Busy() || held == 3) return;
      ++held;
      // The frame after the one this paint shows: every frame is presented, in order, so it
      // is the one composed after as many as have been presented. The timer thread may
      // compose it as soon as this present has begun, before the paint proper, so it may be
      // there already.
      const auto next = [&] { return composed.load() > int(c.PresentStats().Presented); };
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!next() && std::chrono::steady_clock::now() < end) Idle(1);
      if (!next()) return;
      ++composedDuringPaint;
      if (stopInPaint) c.Stop();
    };
    c.ResetPresentStats();
    c.Start();
    ASSERT_TRUE(WaitUntil([&] { return log.Has("Stop"); }));
    DrainPostedEvents();
    EXPECT_GT(composedDuringPaint, 0);
    const TPresentStats s = c.PresentStats();
    if (stopInPaint) {
      EXPECT_FALSE(c.Busy());
      EXPECT_LT(c.Progress(), 100);
      EXPECT_EQ(log.Count("Complete"), 0u);
      continue;
    }
    EXPECT_EQ(int(s.Composed), composed.load());
    EXPECT_EQ(s.Presented, s.Composed);
    EXPECT_EQ(s.Skipped, 0u);
    EXPECT_EQ(s.OutOfOrder, 0u);
    EXPECT_EQ(s.LastPresented, s.LastComposed);
    EXPECT_EQ(c.Progress(), 100);
    EXPECT_EQ(log.Count("Complete"), 1u);
  }
}

TEST(Presentation, CountersStartAfreshOnReset) {
  TVeloxa c;
  ShowAndWaitForExposure(c);
  c.SetThreaded(false);
  c.SetManual(true);
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  c.Start();
  c.SetProgress(10);
  c.SetProgress(20);
  DrainPostedEvents();
  c.repaint();
  TPresentStats s = c.PresentStats();
  // Two frames written by hand without a paint between them: the first was never shown.
  EXPECT_EQ(s.Composed, 2u);
  EXPECT_EQ(s.Presented, 1u);
  EXPECT_EQ(s.Skipped, 1u);
  EXPECT_EQ(s.LastPresented, s.LastComposed);

  c.ResetPresentStats();
  c.repaint();  // the same frame again counts for nothing
  s = c.PresentStats();
  EXPECT_EQ(s.Composed, 0u);
  EXPECT_EQ(s.Presented, 0u);
  c.SetProgress(30);
  c.repaint();
  s = c.PresentStats();
  EXPECT_EQ(s.Composed, 1u);
  EXPECT_EQ(s.Presented, 1u);
  EXPECT_EQ(s.Skipped, 0u);
  // One lag: the median is the centre of its bucket.
  EXPECT_NEAR(s.LagMedianMs, s.LagMaxMs, 0.013);
  c.Stop();
}

}  // namespace
}  // namespace vx::test
