// Animation timing: the step rule, the timer thread and the loop inside Start.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "control/CustomVeloxa.h"
#include "control/VeloxaMessages.h"
#include "raster/MulDiv.h"
#include "runtime/PeriodicTimer.h"

namespace vx {

bool TCustomVeloxa::StepProgress() {
  const uint32_t now = TickCount();
  int32_t step = Step();
  if (ExactTiming()) {
    // Scale the step by the time that really passed. Without a delay there is nothing to
    // scale by, and the plain step is taken.
    const int32_t delay = Delay();
    if (delay > 0) {
      const uint32_t elapsed = now - FLastTick.load(std::memory_order_relaxed);
      step = elapsed > uint32_t(INT32_MAX) ? -1 : MulDiv(step, int32_t(elapsed), delay);
      // MulDiv fails only on overflow, i.e. after a very long pause: that covers the rest.
      if (step < 0 || step > 100) step = 100;
    }
  }
  FLastTick.store(now, std::memory_order_relaxed);
  const int32_t p = Progress();
  if (!Reverse())
    SetProgress(uint8_t(p < 100 - step ? p + step : 100));
  else
    SetProgress(uint8_t(step < p ? p - step : 0));
  return Reverse() ? Progress() != 0 : Progress() != 100;
}

void TCustomVeloxa::Animate() {
  FLastTick.store(TickCount(), std::memory_order_relaxed);
  if (Threaded()) {
    StartTimer();
    return;
  }
  // The loop runs on the GUI thread and keeps the application's events going between
  // steps, so anything may happen inside it: Stop, Manual, even a new Start after a Stop.
  // It steps only the transition it began with, and only while no timer has taken over.
  const uint32_t run = FRun.load(std::memory_order_relaxed);
  auto underway = [this, run] {
    return Busy() && !FStopping.load(std::memory_order_relaxed) &&
           FRun.load(std::memory_order_relaxed) == run && !Manual() &&
           FTimerID.load(std::memory_order_relaxed) == 0;
  };
  bool more = StepProgress();
  while (more && underway()) {
    const uint32_t deadline = TickCount() + Delay();
    // Process what is pending at least once per step, then sleep in the event loop until
    // an event arrives or the delay has passed.
    for (;;) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (!underway()) break;
      const int32_t remaining = int32_t(deadline - TickCount());
      if (remaining <= 0) break;
      FWakeTimer->start(remaining);
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    FWakeTimer->stop();
    if (!underway()) break;
    more = StepProgress();
  }
  // The run reached its end: finish it, unless it was stopped or handed over meanwhile.
  if (!more && Busy() && !FStopping.load(std::memory_order_relaxed) &&
      FRun.load(std::memory_order_relaxed) == run && !Manual())
    FinishTransition();
}

void TCustomVeloxa::StartTimer() {
  // A timer that killed itself at the end of a run waits here to be reaped; it is
  // destroyed (its thread joined) after FTimerMutex is released, because its callback
  // may still be taking that mutex on its way out.
  std::unique_ptr<TPeriodicTimer> retired;
  std::lock_guard lock(FTimerMutex);
  if (FTimerID.load(std::memory_order_relaxed) != 0) return;
  retired = std::move(FTimer);

  TTimeCaps caps{};
  if (!TimeGetDevCaps(caps)) caps = {0, 0};
  uint32_t delay = Delay();
  if (delay > caps.wPeriodMax) delay = caps.wPeriodMax;
  uint32_t resolution = delay / 10;
  if (resolution < caps.wPeriodMin) {
    resolution = caps.wPeriodMin;
    if (caps.wPeriodMin > delay) delay = caps.wPeriodMin;
  }
  FDelay.store(uint16_t(std::min<uint32_t>(delay, UINT16_MAX)), std::memory_order_relaxed);
  FTimerResolution = resolution;
  if (delay == 0) return;
  FTimer = std::make_unique<TPeriodicTimer>(delay, resolution, [this] { TimerProc(); });
  FTimerID.store(FTimer->Id(), std::memory_order_relaxed);
}

void TCustomVeloxa::StopTimer() {
  std::unique_ptr<TPeriodicTimer> timer;
  {
    std::lock_guard lock(FTimerMutex);
    if (!FTimer) return;
    {
      // Wakes a callback that waits for a paint: it returns without a step.
      std::lock_guard present(FPresentLock);
      FTimerID.store(0, std::memory_order_relaxed);
    }
    FPresentDone.notify_all();
    if (FTimer->OnTimerThread()) {
      // From the timer's own callback: it calls back no more, and the GUI thread reaps it.
      FTimer->Kill();
      return;
    }
    timer = std::move(FTimer);
  }
  // Returns when no callback runs any more: a step that had begun has finished, so the
  // caller may free the transition bitmaps.
  timer->Kill();
}

bool TCustomVeloxa::AwaitPresent() {
  if (!FPresentPending.load(std::memory_order_relaxed)) return true;
  // Waits one period at most, so that a GUI thread that is busy for long costs ticks
  // rather than a blocked timer; with ExactTiming the next step makes up for the time.
  // StopTimer wakes the wait, and then no step follows.
  auto settled = [this] {
    return !FPresentPending.load(std::memory_order_relaxed) ||
           !FShown.load(std::memory_order_relaxed) || FTimerID.load(std::memory_order_relaxed) == 0;
  };
  std::unique_lock lock(FPresentLock);
  FPresentDone.wait_for(lock, std::chrono::milliseconds(std::max<uint16_t>(Delay(), 1)), settled);
  return settled() && FTimerID.load(std::memory_order_relaxed) != 0;
}

void TCustomVeloxa::TimerProc() {
  try {
    // The frame blitted last has not been painted yet: composing the next one now would
    // overwrite it unseen.
    if (!AwaitPresent()) return;
    if (StepProgress()) return;
    StopTimer();
    PostMessage(WM_TRANSITIONEND);
  } catch (...) {
    // Nothing on this thread can report it: the transition ends on the GUI thread, which
    // shows the error like any other that reaches the event loop.
    StopTimer();
    {
      std::lock_guard lock(FErrorLock);
      FTimerError = std::current_exception();
      FTimerErrorRun = FRun.load(std::memory_order_relaxed);
    }
    PostMessage(WM_TRANSITIONERROR);
  }
}

bool TCustomVeloxa::OnTimerThread() const {
  return std::this_thread::get_id() != FGuiThread;
}

void TCustomVeloxa::PostMessage(int type) {
  FPost.Post(this, QEvent::Type(type));
}

}  // namespace vx
