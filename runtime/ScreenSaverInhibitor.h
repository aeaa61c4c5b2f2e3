// TScreenSaverInhibitor: keeps the screensaver (and the idle sleep that follows it) off
// while a show runs. It asks, in this order, the desktop's org.freedesktop.ScreenSaver
// service, the desktop portal's Inhibit, and else, on X11, resets the X screensaver
// periodically. The D-Bus calls are asynchronous: Inhibit and Release return at once and
// the answers arrive through the event loop. GUI thread only.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QDBusPendingCallWatcher;
class QTimer;

namespace vx {

// What holds the screensaver off.
enum TInhibitMethod : uint8_t {
  imNone,         // nothing: not asked to, still asking, or nothing on this desktop works
  imScreenSaver,  // org.freedesktop.ScreenSaver.Inhibit, released by UnInhibit(cookie)
  imPortal,       // org.freedesktop.portal.Inhibit, released by closing its request
  imX11Reset,     // the X server's screensaver reset at short intervals
};

// A short name of a method for messages and logs: "none", "screensaver", "portal", "x11".
const char* InhibitMethodName(TInhibitMethod method);

class TScreenSaverInhibitor : public QObject {
 public:
  // Uses the session bus; `bus` replaces it (a private bus, in tests).
  explicit TScreenSaverInhibitor(QObject* parent = nullptr);
  TScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent = nullptr);
  // Releases what is held; an answer still on its way is released when it comes.
  ~TScreenSaverInhibitor() override;

  // Asks for the screensaver to stay off, for `reason` (shown by some desktops). Does
  // nothing while already asked.
  void Inhibit(const QString& reason);
  // Lets the screensaver come back. Does nothing while not asked.
  void Release();

  // Asked to inhibit (whether or not anything holds yet).
  bool Inhibited() const { return FWanted; }
  // What holds the screensaver off now; imNone while the desktop's answers are awaited.
  TInhibitMethod Method() const { return FMethod; }
  // True while a D-Bus call is awaiting its answer.
  bool Pending() const { return FPending != nullptr; }

  // How long a D-Bus call may take before the next method is tried, in ms (default 2000).
  void SetCallTimeout(int ms) { FCallTimeout = ms; }
  // Whether the X11 reset may be used where the program runs on X11 (default true).
  void SetX11Allowed(bool allowed) { FX11Allowed = allowed; }

  // Fired when Method() or Pending() changes: after each answer, and on Release.
  std::function<void()> OnChange;

 private:
  enum TStep : uint8_t { stScreenSaver, stPortal, stX11 };

  void TryStep(TStep step);
  void Answered(QDBusPendingCallWatcher* watcher, TStep step);
  void Hold(TInhibitMethod method);
  void ResetX11();
  void ScheduleX11Reset();
  void Changed();

  QDBusConnection FBus;
  QString FReason;
  bool FWanted = false;
  TInhibitMethod FMethod = imNone;
  uint32_t FCookie = 0;
  QDBusObjectPath FRequest;
  QDBusPendingCallWatcher* FPending = nullptr;
  QTimer* FResetTimer = nullptr;
  int FCallTimeout = 2000;
  bool FX11Allowed = true;
};

}  // namespace vx
