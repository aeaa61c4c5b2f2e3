// The application object and the one place where errors that reach the event loop are
// reported: in a message box, after which the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <string>

namespace vx {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  // Delivers the event; an exception that escapes the receiver is reported by
  // HandleException and the event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  // Shows the errors that other threads reported.
  bool event(QEvent* e) override;
};

// The text shown for an error: the exception's message, or a generic one.
std::string ExceptionMessage(std::exception_ptr error);

// Reports an error that reached the event loop. On the GUI thread it shows the message
// in a modal message box (or hands it to the hook, see below); from any other thread it is
// passed to the GUI thread first (to standard error when the application object is not a
// TApplication). While one box is open, further errors go to standard error instead of
// stacking boxes. Never throws.
void HandleException(std::exception_ptr error) noexcept;

// Replaces the message box, e.g. in tests; returns the previous hook. An empty hook
// restores the message box.
using TExceptionHook = std::function<void(const std::string& message)>;
TExceptionHook SetExceptionHook(TExceptionHook hook);

// Runs f and reports any exception it raises through HandleException; for the entry
// points that Qt calls, so that nothing throws through Qt's own frames.
template <class F>
void Guarded(F&& f) noexcept {
  try {
    f();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace vx
