// TVeloxaAnimator: what moves the Progress of a transition from one end to the other: the
// step rule (Step percent a frame, or Step scaled by the time that really passed with
// ExactTiming), and either a periodic timer on a thread of its own (Threaded) or a loop on
// the GUI thread, inside Start, that steps and keeps the application's events going for
// Delay milliseconds between steps.
//
// The animator knows nothing of frames: writing Progress composes and shows one, which is
// the control's business (TAnimationTarget). On the timer thread it steps only once the
// present of the frame before has begun (TFrameHandOff).
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace vx {

class TFrameHandOff;
class TPeriodicTimer;

// What the animator drives.
class TAnimationTarget {
 public:
  // The millisecond clock that paces the animation.
  virtual uint32_t AnimationTick() const = 0;
  virtual uint8_t AnimatedProgress() const = 0;
  // Writes Progress, which composes and shows the frame on the stepping thread.
  virtual void AnimateProgress(uint8_t value) = 0;
  // GUI thread: true while the transition is under way and nothing but the animation moves
  // it (not stopped, not manual).
  virtual bool AnimationUnderway() const = 0;
  // GUI thread: the loop inside Start reached the end of the run.
  virtual void AnimationEnded() = 0;
  // Timer thread, its timer already stopped: the run reached its end, or a step raised
  // (the error waits in TakeTimerError). Both must reach the GUI thread.
  virtual void TimerEnded() = 0;
  virtual void TimerFailed() = 0;

 protected:
  ~TAnimationTarget() = default;
};

class TVeloxaAnimator {
 public:
  TVeloxaAnimator(TAnimationTarget& target, TFrameHandOff& handOff);
  // Stops the timer.
  ~TVeloxaAnimator();
  TVeloxaAnimator(const TVeloxaAnimator&) = delete;
  TVeloxaAnimator& operator=(const TVeloxaAnimator&) = delete;

  // Settings. The timer thread reads the first four while the GUI thread may write them.
  // Step: 0 is stored as 1 and anything above 100 as 100.
  uint16_t Step() const { return FStep.load(std::memory_order_relaxed); }
  void SetStep(uint16_t value);
  uint16_t Delay() const { return FDelay.load(std::memory_order_relaxed); }
  void SetDelay(uint16_t value) { FDelay.store(value, std::memory_order_relaxed); }
  bool ExactTiming() const { return FExactTiming.load(std::memory_order_relaxed); }
  void SetExactTiming(bool value) { FExactTiming.store(value, std::memory_order_relaxed); }
  bool Reverse() const { return FReverse.load(std::memory_order_relaxed); }
  void SetReverse(bool value) { FReverse.store(value, std::memory_order_relaxed); }
  // GUI thread only.
  bool Threaded() const { return FThreaded; }
  void SetThreaded(bool value) { FThreaded = value; }
  // The resolution the running (or last) timer was asked for, in ms.
  uint32_t TimerResolution() const { return FTimerResolution; }

  // GUI thread: animates the run tagged `run` from the current Progress. Threaded, it starts
  // the timer and returns; otherwise it steps here until the run reaches its end (then
  // AnimationEnded), is stopped or set to manual, or another Animate takes over.
  void Animate(uint32_t run);
  // Stops the timer. From any thread but the timer's own it returns when no step runs any
  // more; from the timer's own callback it returns at once, and the timer calls back no more.
  void StopTimer();
  // GUI thread: the error a step raised on the timer thread, with the tag of the run it
  // ended; null when there is none.
  std::pair<std::exception_ptr, uint32_t> TakeTimerError();

 private:
  // Advances Progress by one step; true while the run has not reached its end.
  bool StepProgress();
  void StartTimer(uint32_t run);
  void TimerProc(uint32_t run);

  TAnimationTarget& FTarget;
  TFrameHandOff& FHandOff;
  std::atomic<uint16_t> FStep{4};
  std::atomic<uint16_t> FDelay{40};
  std::atomic<bool> FExactTiming{false};
  std::atomic<bool> FReverse{false};
  bool FThreaded = true;
  // When the last step was taken; only the thread that steps uses it, and the timer thread
  // only between its start and its end, which order it against the GUI thread.
  uint32_t FLastTick = 0;
  // Counts the calls of Animate (GUI thread), so that a loop notices when another took over.
  uint32_t FGeneration = 0;
  uint32_t FTimerResolution = 0;

  // The timer, and the error its last step raised.
  std::mutex FTimerMutex;
  std::exception_ptr FTimerError;
  uint32_t FTimerErrorRun = 0;
  std::unique_ptr<TPeriodicTimer> FTimer;  // last: goes first
};

}  // namespace vx
