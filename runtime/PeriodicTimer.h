// A periodic timer that calls back on a thread of its own.
//
// The rules the transition control relies on: callbacks of one timer never overlap; Kill
// from any other thread returns only when no callback runs any more; Kill from the timer's
// own callback is allowed and returns at once; once killed, the timer never calls back.
// It keeps to a fixed schedule: a callback that runs late by less than a period delays
// the next one but not the ones after it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vx {

// The range of periods the timer supports, in milliseconds.
struct TTimeCaps {
  uint32_t wPeriodMin;
  uint32_t wPeriodMax;
};

// Fills the capabilities and returns true: our timer waits for absolute deadlines of a
// steady clock, so its smallest period is 1 ms.
bool TimeGetDevCaps(TTimeCaps& caps);

class TPeriodicTimer {
 public:
  using TCallback = std::function<void()>;

  // Starts calling back every `period` ms (at least 1), the first time one period from now.
  // `resolution` is what the caller asked for; the waits are always as exact as the
  // system scheduler allows, so it is only kept. Throws std::system_error when no thread
  // can be started.
  TPeriodicTimer(uint32_t period, uint32_t resolution, TCallback callback);
  // Kills the timer and waits for its thread. Must not run on the timer's own thread.
  ~TPeriodicTimer();
  TPeriodicTimer(const TPeriodicTimer&) = delete;
  TPeriodicTimer& operator=(const TPeriodicTimer&) = delete;

  void Kill();
  bool Killed() const;
  // True on the thread that runs this timer's callbacks.
  bool OnTimerThread() const;

  uint32_t Period() const { return FPeriod; }
  uint32_t Resolution() const { return FResolution; }
  // A serial number, never 0 and never reused in a run.
  uint32_t Id() const { return FId; }
  // A callback that throws kills the timer; the error is kept here.
  std::exception_ptr Error() const;

 private:
  void Run();

  const uint32_t FPeriod;
  const uint32_t FResolution;
  const uint32_t FId;
  TCallback FCallback;
  mutable std::mutex FMutex;
  std::condition_variable FWake;
  bool FKilled = false;
  bool FFinished = false;
  std::thread::id FThreadId;
  std::exception_ptr FError;
  std::thread FThread;  // last: starts once everything above is in place
};

}  // namespace vx
