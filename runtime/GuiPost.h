// Handing work to the GUI thread: another thread posts a Qt event of a private type to an
// object that lives on the GUI thread, whose event handler then does the work.
//
// Event types come from QEvent::registerEventType, so that no two private events of the
// program share a number. Each TGuiPost carries a fence: Qt's queue has its own locking,
// but the thread checkers do not see into Qt, so the poster releases and the handler
// acquires, and whatever the posting thread wrote before posting is visible to the handler.
#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <cstdint>

namespace vx {

// A new private event type, unique in the process. Any thread, also before the
// application object exists.
inline QEvent::Type RegisterGuiEvent() {
  return QEvent::Type(QEvent::registerEventType());
}

class TGuiPost {
 public:
  // Any thread: queues an event of `type` for `receiver` (Qt owns and deletes it).
  void Post(QObject* receiver, QEvent::Type type) {
    // The event is made before the fence, so that its making is visible to the handler too.
    auto* e = new QEvent(type);
    FFence.fetch_add(1, std::memory_order_release);
    QCoreApplication::postEvent(receiver, e);
  }
  // The receiver's event handler calls this before it looks at what was handed over.
  void Received() const { FFence.load(std::memory_order_acquire); }

 private:
  std::atomic<uint32_t> FFence{0};
};

}  // namespace vx
