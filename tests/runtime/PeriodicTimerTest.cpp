// The periodic timer's rules: callbacks never overlap, Kill from another thread waits for a
// running callback, Kill from the own callback is allowed, a killed timer never calls back.
// The suite runs many times under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "runtime/PeriodicTimer.h"

namespace vx {
namespace {

using namespace std::chrono_literals;

// Waits (generously) for a condition set by the timer thread.
template <class F>
bool Eventually(F done) {
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(ThreadedTimer, DeviceCapabilitiesStartAtOneMillisecond) {
  TTimeCaps caps{};
  ASSERT_TRUE(TimeGetDevCaps(caps));
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, 65535u);
}

TEST(ThreadedTimer, CallsBackRepeatedlyOnItsOwnThreadWithoutOverlap) {
  std::atomic<int> calls{0}, inside{0}, overlaps{0};
  std::atomic<bool> onTimerThread{true};
  const auto test = std::this_thread::get_id();
  TPeriodicTimer* self = nullptr;
  std::atomic<bool> ready{false};
  TPeriodicTimer timer(1, 1, [&] {
    if (inside.fetch_add(1) != 0) ++overlaps;
    if (std::this_thread::get_id() == test) onTimerThread = false;
    if (ready && !self->OnTimerThread()) onTimerThread = false;
    std::this_thread::sleep_for(2ms);  // longer than the period
    inside.fetch_sub(1);
    ++calls;
  });
  self = &timer;
  ready = true;
  ASSERT_TRUE(Eventually([&] { return calls.load() >= 10; }));
  timer.Kill();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_TRUE(onTimerThread.load());
  EXPECT_FALSE(timer.OnTimerThread());
  EXPECT_NE(timer.Id(), 0u);
  EXPECT_EQ(timer.Period(), 1u);
}

TEST(ThreadedTimer, KillFromAnotherThreadReturnsOnlyWhenTheCallbackHasEnded) {
  std::mutex lock;
  std::condition_variable cv;
  bool entered = false, release = false;
  std::atomic<int> calls{0};
  TPeriodicTimer timer(1, 1, [&] {
    ++calls;
    std::unique_lock guard(lock);
    entered = true;
    cv.notify_all();
    cv.wait(guard, [&] { return release; });
  });
  {
    std::unique_lock guard(lock);
    ASSERT_TRUE(cv.wait_for(guard, 60s, [&] { return entered; }));
  }
  std::atomic<bool> killReturned{false};
  std::thread killer([&] {
    timer.Kill();
    killReturned = true;
  });
  // However long the callback takes, Kill must still be waiting.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(killReturned.load());
  {
    std::lock_guard guard(lock);
    release = true;
  }
  cv.notify_all();
  killer.join();
  EXPECT_TRUE(killReturned.load());
  EXPECT_TRUE(timer.Killed());
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(calls.load(), 1);
}

TEST(ThreadedTimer, KillFromItsOwnCallbackStopsTheCallbacks) {
  std::atomic<int> calls{0};
  std::unique_ptr<TPeriodicTimer> timer;
  std::atomic<bool> ready{false};
  timer = std::make_unique<TPeriodicTimer>(1, 1, [&] {
    if (!ready) return;
    if (++calls == 3) timer->Kill();  // returns at once
  });
  ready = true;
  ASSERT_TRUE(Eventually([&] { return calls.load() >= 3; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(calls.load(), 3);
  EXPECT_TRUE(timer->Killed());
  timer.reset();  // joins the finished thread
}

TEST(ThreadedTimer, AKilledTimerNeverCallsBack) {
  std::atomic<int> calls{0};
  TPeriodicTimer timer(1, 1, [&] { ++calls; });
  timer.Kill();
  const int atKill = calls.load();
  std::this_thread::sleep_for(50ms);  // fifty periods
  EXPECT_EQ(calls.load(), atKill);
  timer.Kill();  // again: nothing
  EXPECT_TRUE(timer.Killed());
}

TEST(ThreadedTimer, ACallbackThatThrowsEndsTheTimer) {
  std::atomic<int> calls{0};
  TPeriodicTimer timer(1, 1, [&] {
    ++calls;
    throw std::runtime_error("tick failed");
  });
  ASSERT_TRUE(Eventually([&] { return timer.Killed(); }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(calls.load(), 1);
  ASSERT_TRUE(timer.Error());
  EXPECT_THROW(std::rethrow_exception(timer.Error()), std::runtime_error);
}

}  // namespace
}  // namespace vx
