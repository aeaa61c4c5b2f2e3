/*
 * Turns exceptions into messages shown on the GUI thread. An error raised there is shown at once;
 * one from another thread is queued in Pending as text, and a posted event makes the application
 * object drain the queue. The hook and the queue have a mutex each, and neither is held while a
 * message is shown.
 */
#include "runtime/Application.h"

#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <deque>
#include <mutex>

#include "runtime/GuiPost.h"

namespace vx {

namespace {

std::mutex HookLock;
TExceptionHook Hook;
bool BoxOpen = false;  // GUI thread only

// Errors reported on other threads, waiting for the GUI thread.
std::mutex PendingLock;
std::deque<std::string> Pending;
TGuiPost PendingPost;
const QEvent::Type kPendingErrors = RegisterGuiEvent();

void Show(const std::string& message) {
  TExceptionHook hook;
  {
    std::lock_guard lock(HookLock);
    // Copied so that the hook runs unlocked and may itself call SetExceptionHook; HookLock is not
    // recursive.
    hook = Hook;
  }
  if (hook) {
    hook(message);
    return;
  }
  if (BoxOpen || QApplication::instance() == nullptr) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return;
  }
  BoxOpen = true;
  // The box runs a nested event loop, so another error can arrive here while it is open; the
  // destructor clears the flag even when something below throws.
  struct TReset {
    ~TReset() { BoxOpen = false; }
  } reset;
  const QString title = QApplication::applicationDisplayName().isEmpty()
                            ? QStringLiteral("Error")
                            : QApplication::applicationDisplayName();
  QMessageBox::critical(QApplication::activeWindow(), title, QString::fromStdString(message));
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::event(QEvent* e) {
  if (e->type() != kPendingErrors) return QApplication::event(e);
  PendingPost.Received();
  for (;;) {
    std::string message;
    {
      std::lock_guard lock(PendingLock);
      // Empty also when an earlier event has drained this one's message: two errors queued before
      // the first event is handled are both shown by it.
      if (Pending.empty()) break;
      message = std::move(Pending.front());
      Pending.pop_front();
    }
    // A hook that throws must not keep the remaining messages from being shown.
    Guarded([&] { Show(message); });
  }
  return true;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

std::string ExceptionMessage(std::exception_ptr error) {
  try {
    // Rethrowing a null pointer is undefined, so null falls through to the generic text.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "An unknown error occurred.";
}

TExceptionHook SetExceptionHook(TExceptionHook hook) {
  std::lock_guard lock(HookLock);
  std::swap(Hook, hook);
  return hook;
}

void HandleException(std::exception_ptr error) noexcept {
  try {
    std::string message = ExceptionMessage(error);
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() != app->thread()) {
      // Only TApplication::event empties Pending.
      if (dynamic_cast<TApplication*>(app) == nullptr) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
      }
      {
        std::lock_guard lock(PendingLock);
        // Queued before the post, so that the event finds it.
        Pending.push_back(std::move(message));
      }
      PendingPost.Post(app, kPendingErrors);
      return;
    }
    Show(message);
  } catch (...) {
    // Reporting failed (out of memory, a hook that throws): the last resort is stderr.
    std::fputs("An error occurred and could not be reported.\n", stderr);
  }
}

}  // namespace vx
