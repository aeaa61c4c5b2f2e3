#include "runtime/ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <cstdlib>

#if defined(VX_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace vx {

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr uint32_t kPortalIdle = 8;  // the portal's flag for "the session going idle"

// The X server's connection, or null where the program does not run on X11.
#if defined(VX_HAVE_XCB) && QT_CONFIG(xcb)
xcb_connection_t* X11Connection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}
#endif

// Fire and forget: a release needs no answer, and the desktop also drops what a client
// held once it leaves the bus.
void SendRelease(const QDBusConnection& bus, TInhibitMethod method, uint32_t cookie,
                 const QDBusObjectPath& request) {
  if (method == imScreenSaver) {
    QDBusMessage m = QDBusMessage::createMethodCall(
        kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"));
    m << cookie;
    bus.send(m);
  } else if (method == imPortal) {
    bus.send(QDBusMessage::createMethodCall(kPortalService, request.path(), kPortalRequest,
                                            QStringLiteral("Close")));
  }
}

}  // namespace

const char* InhibitMethodName(TInhibitMethod method) {
  switch (method) {
    case imNone:
      return "none";
    case imScreenSaver:
      return "screensaver";
    case imPortal:
      return "portal";
    case imX11Reset:
      return "x11";
  }
  return "none";
}

TScreenSaverInhibitor::TScreenSaverInhibitor(QObject* parent)
    : TScreenSaverInhibitor(QDBusConnection::sessionBus(), parent) {}

TScreenSaverInhibitor::TScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), FBus(bus) {}

TScreenSaverInhibitor::~TScreenSaverInhibitor() {
  OnChange = nullptr;
  Release();
  if (FPending != nullptr) {
    // The answer to a call still on its way may hold the screensaver: a watcher of its own,
    // which outlives this object, releases it when it comes.
    QDBusPendingCallWatcher* old = FPending;
    FPending = nullptr;
    auto* watcher = new QDBusPendingCallWatcher(*old, QCoreApplication::instance());
    const bool portal = old->property("vxStep").toInt() == stPortal;
    delete old;
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished,
        [bus = FBus, portal](QDBusPendingCallWatcher* w) {
          if (!w->isError()) {
            if (portal)
              SendRelease(bus, imPortal, 0, QDBusPendingReply<QDBusObjectPath>(*w).value());
            else
              SendRelease(bus, imScreenSaver, QDBusPendingReply<uint32_t>(*w).value(), {});
          }
          w->deleteLater();
        });
  }
}

void TScreenSaverInhibitor::Inhibit(const QString& reason) {
  if (FWanted) return;
  FWanted = true;
  FReason = reason;
  // A call from an earlier request still on its way decides, when it is answered, whether
  // to keep what it got.
  if (FPending == nullptr) TryStep(stScreenSaver);
}

void TScreenSaverInhibitor::Release() {
  if (!FWanted) return;
  FWanted = false;
  SendRelease(FBus, FMethod, FCookie, FRequest);
  if (FResetTimer != nullptr) FResetTimer->stop();
  const bool changed = FMethod != imNone;
  FMethod = imNone;
  FCookie = 0;
  FRequest = QDBusObjectPath();
  if (changed) Changed();
}

void TScreenSaverInhibitor::TryStep(TStep step) {
  if (step != stX11 && !FBus.isConnected()) step = stX11;
  QDBusMessage m;
  switch (step) {
    case stScreenSaver:
      m = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                         QStringLiteral("Inhibit"));
      m << QCoreApplication::applicationName() << FReason;
      break;
    case stPortal:
      m = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInhibit,
                                         QStringLiteral("Inhibit"));
      m << QString() << kPortalIdle << QVariantMap{{QStringLiteral("reason"), FReason}};
      break;
    case stX11:
#if defined(VX_HAVE_XCB) && QT_CONFIG(xcb)
      if (FX11Allowed && X11Connection() != nullptr) {
        Hold(imX11Reset);
        return;
      }
#endif
      // Nothing on this desktop can hold the screensaver off; the show goes on regardless.
      Changed();
      return;
  }
  FPending = new QDBusPendingCallWatcher(FBus.asyncCall(m, FCallTimeout), this);
  FPending->setProperty("vxStep", int(step));
  connect(FPending, &QDBusPendingCallWatcher::finished, this,
          [this, step](QDBusPendingCallWatcher* w) { Answered(w, step); });
}

void TScreenSaverInhibitor::Answered(QDBusPendingCallWatcher* watcher, TStep step) {
  watcher->deleteLater();
  if (watcher != FPending) return;
  FPending = nullptr;
  const bool ok = !watcher->isError();
  uint32_t cookie = 0;
  QDBusObjectPath request;
  if (ok && step == stScreenSaver) cookie = QDBusPendingReply<uint32_t>(*watcher).value();
  if (ok && step == stPortal) request = QDBusPendingReply<QDBusObjectPath>(*watcher).value();
  const TInhibitMethod method = step == stScreenSaver ? imScreenSaver : imPortal;
  if (!FWanted) {
    // Released while the call was on its way.
    if (ok) SendRelease(FBus, method, cookie, request);
    Changed();
    return;
  }
  if (!ok) {
    TryStep(step == stScreenSaver ? stPortal : stX11);
    return;
  }
  FCookie = cookie;
  FRequest = request;
  Hold(method);
}

void TScreenSaverInhibitor::Hold(TInhibitMethod method) {
  FMethod = method;
  if (method == imX11Reset) {
    ResetX11();
    ScheduleX11Reset();
  }
  Changed();
}

void TScreenSaverInhibitor::ResetX11() {
#if defined(VX_HAVE_XCB) && QT_CONFIG(xcb)
  if (xcb_connection_t* c = X11Connection()) {
    xcb_force_screen_saver(c, XCB_SCREEN_SAVER_RESET);
    xcb_flush(c);
  }
#endif
}

void TScreenSaverInhibitor::ScheduleX11Reset() {
  // Half the server's screensaver time-out, read again each time since the user may change
  // it while the show runs; at most 30 s apart, for the power saving that has time-outs of
  // its own, and at least 1 s apart.
  int interval = 30000;
#if defined(VX_HAVE_XCB) && QT_CONFIG(xcb)
  if (xcb_connection_t* c = X11Connection()) {
    if (xcb_get_screen_saver_reply_t* r =
            xcb_get_screen_saver_reply(c, xcb_get_screen_saver(c), nullptr)) {
      if (r->timeout > 0) interval = std::clamp(int(r->timeout) * 500, 1000, 30000);
      free(r);
    }
  }
#endif
  if (FResetTimer == nullptr) {
    FResetTimer = new QTimer(this);
    FResetTimer->setSingleShot(true);
    connect(FResetTimer, &QTimer::timeout, this, [this] {
      if (FMethod != imX11Reset) return;
      ResetX11();
      ScheduleX11Reset();
    });
  }
  FResetTimer->start(interval);
}

void TScreenSaverInhibitor::Changed() {
  if (OnChange) OnChange();
}

}  // namespace vx
