// Helpers for the control tests: waiting for events, recording them, unique pictures and a
// control with a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/Veloxa.h"
#include "runtime/Application.h"
#include "tests/support/Fixture.h"
#include "tests/support/WaitUntil.h"

namespace vx::test {

// Processes every event posted so far (and whatever those post in turn is left queued).
inline void DrainPostedEvents() {
  struct TMarker : QObject {
    bool Seen = false;
    bool event(QEvent* e) override {
      if (e->type() == QEvent::User) {
        Seen = true;
        return true;
      }
      return QObject::event(e);
    }
  } marker;
  QCoreApplication::postEvent(&marker, new QEvent(QEvent::User));
  ASSERT_TRUE(WaitUntil([&] { return marker.Seen; }));
}

// A control whose animation clock the test may replace.
class TTestVeloxa : public TVeloxa {
 public:
  // The clock below is called on the timer thread: end the run before it goes.
  ~TTestVeloxa() override { BeforeDestruction(); }
  std::function<uint32_t()> Clock;
  using TCustomVeloxa::TimerResolution;

 protected:
  uint32_t TickCount() const override { return Clock ? Clock() : TVeloxa::TickCount(); }
};

// Records the control's events in order, from any thread.
class TEventLog {
 public:
  explicit TEventLog(TVeloxa& control) : FGui(std::this_thread::get_id()) {
    control.OnStart = [this](TCustomVeloxa&, TBitmap&, TBitmap&) { Add("Start"); };
    control.OnProgress = [this](TCustomVeloxa& c) {
      Add("Progress " + std::to_string(c.Progress()));
      if (std::this_thread::get_id() != FGui) FOffGui = true;
    };
    control.OnComplete = [this](TCustomVeloxa&) { Add("Complete"); };
    control.OnStop = [this](TCustomVeloxa&) {
      Add("Stop");
      if (std::this_thread::get_id() != FGui) FOffGui = true;
    };
  }

  void Add(const std::string& s) {
    std::lock_guard lock(FLock);
    FEvents.push_back(s);
  }
  std::vector<std::string> Events() const {
    std::lock_guard lock(FLock);
    return FEvents;
  }
  size_t Count(const std::string& s) const {
    std::lock_guard lock(FLock);
    size_t n = 0;
    for (const std::string& e : FEvents) n += e == s;
    return n;
  }
  bool Has(const std::string& s) const { return Count(s) > 0; }
  // True when OnProgress or OnStop ever fired on another thread than the GUI thread.
  bool FiredOffGuiThread() const { return FOffGui; }

 private:
  mutable std::mutex FLock;
  std::vector<std::string> FEvents;
  std::thread::id FGui;
  std::atomic<bool> FOffGui{false};
};

// The progress of every frame composed, in order, from any thread.
class TFrameLog {
 public:
  explicit TFrameLog(TVeloxa& control) {
    control.OnAfterNewFrame = [this](TCustomVeloxa& c, TBitmap&, TBitmap&) {
      std::lock_guard lock(FLock);
      FFrames.push_back(c.Progress());
      FCount.store(int(FFrames.size()));
    };
  }
  std::vector<int> Frames() const {
    std::lock_guard lock(FLock);
    return FFrames;
  }
  int Count() const { return FCount.load(); }

 private:
  mutable std::mutex FLock;
  std::vector<int> FFrames;
  std::atomic<int> FCount{0};
};

// Collects the errors that reach the application's error report for one test.
class TReportedErrors {
 public:
  TReportedErrors() {
    FPrevious = SetExceptionHook([this](const std::string& message) {
      std::lock_guard lock(FLock);
      FMessages.push_back(message);
    });
  }
  ~TReportedErrors() { SetExceptionHook(std::move(FPrevious)); }
  std::vector<std::string> Messages() const {
    std::lock_guard lock(FLock);
    return FMessages;
  }

 private:
  mutable std::mutex FLock;
  std::vector<std::string> FMessages;
  TExceptionHook FPrevious;
};

// A bitmap graphic whose every pixel has its own value (see Fixture.h).
inline void SetUniquePicture(TPicture& picture, int32_t w, int32_t h, int tag) {
  TBitmap b(w, h);
  FillUnique(b, tag);
  picture.Bitmap().Assign(b);
}

// The part of the surface under the rectangle, as an image.
inline TImage SurfacePart(const TBitmap& surface, const TRect& r) {
  TImage image(r.Width(), r.Height());
  for (int32_t y = 0; y < r.Height(); ++y)
    for (int32_t x = 0; x < r.Width(); ++x) image.At(x, y) = surface.Pixel(r.Left + x, r.Top + y);
  return image;
}

inline ::testing::AssertionResult SameImages(const TImage& expected, const TImage& actual) {
  TBitmap b(actual.W, actual.H);
  for (int32_t y = 0; y < actual.H; ++y)
    for (int32_t x = 0; x < actual.W; ++x) b.SetPixel(x, y, actual.At(x, y));
  return SameImage(expected, b);
}

}  // namespace vx::test
