#include "runtime/PeriodicTimer.h"

#include <atomic>
#include <cassert>
#include <chrono>

namespace vx {

namespace {
std::atomic<uint32_t> NextTimerId{1};
}

bool TimeGetDevCaps(TTimeCaps& caps) {
  caps.wPeriodMin = 1;
  caps.wPeriodMax = 1000000;
  return true;
}

TPeriodicTimer::TPeriodicTimer(uint32_t period, uint32_t resolution, TCallback callback)
    : FPeriod(period == 0 ? 1 : period),
      FResolution(resolution),
      FId(NextTimerId.fetch_add(1, std::memory_order_relaxed)),
      FCallback(std::move(callback)),
      FThread([this] { Run(); }) {}

TPeriodicTimer::~TPeriodicTimer() {
  assert(!OnTimerThread());
  Kill();
  if (FThread.joinable()) FThread.join();
}

void TPeriodicTimer::Kill() {
  std::unique_lock lock(FMutex);
  FKilled = true;
  FWake.notify_all();
  // From the callback itself: the loop sees FKilled when the callback returns.
  if (std::this_thread::get_id() == FThreadId) return;
  FWake.wait(lock, [this] { return FFinished; });
}

bool TPeriodicTimer::Killed() const {
  std::lock_guard lock(FMutex);
  return FKilled;
}

bool TPeriodicTimer::OnTimerThread() const {
  std::lock_guard lock(FMutex);
  return std::this_thread::get_id() == FThreadId;
}

std::exception_ptr TPeriodicTimer::Error() const {
  std::lock_guard lock(FMutex);
  return FError;
}

void TPeriodicTimer::Run() {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::milliseconds(FPeriod);
  std::unique_lock lock(FMutex);
  FThreadId = std::this_thread::get_id();
  auto next = Clock::now() + period;
  for (;;) {
    if (FWake.wait_until(lock, next, [this] { return FKilled; })) break;
    lock.unlock();
    std::exception_ptr error;
    try {
      FCallback();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error) {
      FError = error;
      FKilled = true;
    }
    if (FKilled) break;
    // A tick that a late callback delayed by less than a period fires at once and the ones
    // after it keep to the schedule, so that late callbacks do not add up to a slower pace.
    // Ticks missed altogether are dropped rather than fired in a burst.
    next += period;
    const auto now = Clock::now();
    if (next + period <= now) next = now;
  }
  FFinished = true;
  FWake.notify_all();
}

}  // namespace vx
