// The application's error report: errors that reach the event loop are shown and the
// program goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <stdexcept>
#include <thread>

#include "tests/control/Harness.h"

namespace vx::test {
namespace {

// Raises errors inside event handlers and on a worker thread, and checks the messages that come
// out. The event type selects what the receiver does: throw a standard exception, throw something
// else, or count. Waiting runs the event loop, which delivers the posted events and the worker's
// report.
constexpr QEvent::Type kThrowStd = QEvent::Type(QEvent::User + 11);
constexpr QEvent::Type kThrowOther = QEvent::Type(QEvent::User + 12);
constexpr QEvent::Type kCount = QEvent::Type(QEvent::User + 13);

class TThrower : public QObject {
 public:
  int Counted = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == kThrowStd) throw std::runtime_error("the handler failed");
    // An int has no what(), so the report falls back on a general text.
    if (e->type() == kThrowOther) throw 42;
    if (e->type() == kCount) {
      ++Counted;
      return true;
    }
    return QObject::event(e);
  }
};

TEST(ApplicationErrors, AnErrorEscapingAnEventHandlerIsReportedAndTheLoopGoesOn) {
  ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
  TReportedErrors errors;
  TThrower thrower;
  QCoreApplication::postEvent(&thrower, new QEvent(kThrowStd));
  QCoreApplication::postEvent(&thrower, new QEvent(kThrowOther));
  // Events posted to one receiver with equal priority arrive in order, so a count of 1 proves that
  // the loop outlived both throws.
  QCoreApplication::postEvent(&thrower, new QEvent(kCount));
  ASSERT_TRUE(WaitUntil([&] { return thrower.Counted == 1; }));
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{"the handler failed", "An unknown error occurred."}));
}

TEST(ApplicationErrors, AnErrorReportedOnAnotherThreadIsShownOnTheGuiThread) {
  TReportedErrors errors;
  std::thread::id shownOn;
  std::mutex lock;
  SetExceptionHook([&](const std::string& message) {
    std::lock_guard guard(lock);
    shownOn = std::this_thread::get_id();
    EXPECT_EQ(message, "from a worker");
  });
  std::thread worker([] {
    try {
      throw std::runtime_error("from a worker");
    } catch (...) {
      HandleException(std::current_exception());
    }
  });
  // The GUI thread is blocked here, so HandleException must return without waiting for the message
  // to be shown; the loop in WaitUntil shows it.
  worker.join();
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard guard(lock);
    // A default thread id belongs to no thread and stands for "not shown yet".
    return shownOn != std::thread::id();
  }));
  std::lock_guard guard(lock);
  EXPECT_EQ(shownOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace vx::test
