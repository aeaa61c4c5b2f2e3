#include "control/VeloxaAnimator.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdint>

#include "control/FrameHandOff.h"
#include "raster/MulDiv.h"
#include "runtime/PeriodicTimer.h"

namespace vx {

TVeloxaAnimator::TVeloxaAnimator(TAnimationTarget& target, TFrameHandOff& handOff)
    : FTarget(target), FHandOff(handOff) {}

TVeloxaAnimator::~TVeloxaAnimator() {
  StopTimer();
}

void TVeloxaAnimator::SetStep(uint16_t value) {
  if (value == 0) value = 1;
  if (value > 100) value = 100;
  FStep.store(value, std::memory_order_relaxed);
}

bool TVeloxaAnimator::StepProgress() {
  const uint32_t now = FTarget.AnimationTick();
  int32_t step = Step();
  if (ExactTiming()) {
    // Scale the step by the time that really passed. Without a delay there is nothing to
    // scale by, and the plain step is taken.
    const int32_t delay = Delay();
    if (delay > 0) {
      const uint32_t elapsed = now - FLastTick;
      step = elapsed > uint32_t(INT32_MAX) ? -1 : MulDiv(step, int32_t(elapsed), delay);
      // MulDiv fails only on overflow, i.e. after a very long pause: that covers the rest.
      if (step < 0 || step > 100) step = 100;
    }
  }
  FLastTick = now;
  const int32_t p = FTarget.AnimatedProgress();
  if (!Reverse())
    FTarget.AnimateProgress(uint8_t(p < 100 - step ? p + step : 100));
  else
    FTarget.AnimateProgress(uint8_t(step < p ? p - step : 0));
  return Reverse() ? FTarget.AnimatedProgress() != 0 : FTarget.AnimatedProgress() != 100;
}

void TVeloxaAnimator::Animate(uint32_t run) {
  FLastTick = FTarget.AnimationTick();
  const uint32_t generation = ++FGeneration;
  if (Threaded()) {
    StartTimer(run);
    return;
  }
  // The loop runs on the GUI thread and keeps the application's events going between
  // steps, so anything may happen inside it: Stop, Manual, even a new Start after a Stop,
  // whose own animation then takes over. It steps only while none has.
  auto underway = [this, generation] {
    return FGeneration == generation && FTarget.AnimationUnderway();
  };
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  bool more = StepProgress();
  while (more && underway()) {
    const uint32_t deadline = FTarget.AnimationTick() + Delay();
    // Process what is pending at least once per step, then sleep in the event loop until
    // an event arrives or the delay has passed.
    for (;;) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (!underway()) break;
      const int32_t remaining = int32_t(deadline - FTarget.AnimationTick());
      if (remaining <= 0) break;
      wake.start(remaining);
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    wake.stop();
    if (!underway()) break;
    more = StepProgress();
  }
  // The run reached its end: finish it, unless it was stopped or handed over meanwhile.
  if (!more && underway()) FTarget.AnimationEnded();
}

void TVeloxaAnimator::StartTimer(uint32_t run) {
  // A timer that killed itself at the end of a run waits here to be reaped; it is
  // destroyed (its thread joined) after FTimerMutex is released, because its callback
  // may still be taking that mutex on its way out.
  std::unique_ptr<TPeriodicTimer> retired;
  std::lock_guard lock(FTimerMutex);
  if (FTimer && !FTimer->Killed()) return;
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
  FHandOff.Arm();
  FTimer = std::make_unique<TPeriodicTimer>(delay, resolution, [this, run] { TimerProc(run); });
}

void TVeloxaAnimator::StopTimer() {
  std::unique_ptr<TPeriodicTimer> timer;
  {
    std::lock_guard lock(FTimerMutex);
    if (!FTimer) return;
    // Wakes a step that waits for a present: it returns without stepping.
    FHandOff.Cancel();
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

std::pair<std::exception_ptr, uint32_t> TVeloxaAnimator::TakeTimerError() {
  std::lock_guard lock(FTimerMutex);
  std::exception_ptr error;
  std::swap(error, FTimerError);
  return {error, FTimerErrorRun};
}

void TVeloxaAnimator::TimerProc(uint32_t run) {
  try {
    // One frame in flight: the next is composed once the GUI thread has begun to present
    // the one handed over last, and handed over once that present is done (HandOverFrame).
    // A GUI thread that is late delays this step rather than costing it; with ExactTiming
    // the step makes up for the time.
    if (!FHandOff.AwaitPresentBegun()) return;
    if (StepProgress()) return;
    StopTimer();
    FTarget.TimerEnded();
  } catch (...) {
    // Nothing on this thread can report it: the transition ends on the GUI thread, which
    // shows the error like any other that reaches the event loop.
    StopTimer();
    {
      std::lock_guard lock(FTimerMutex);
      FTimerError = std::current_exception();
      FTimerErrorRun = run;
    }
    FTarget.TimerFailed();
  }
}

}  // namespace vx
