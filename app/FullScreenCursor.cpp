/*
 * While active, an event filter on the widget shows the cursor on movement, clicks and wheel turns
 * and restarts a single-shot timer that hides it again. SetActive saves the widget's cursor and
 * mouse tracking on the way in and puts them back on the way out.
 */
#include "app/FullScreenCursor.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace vx {

TFullScreenCursor::TFullScreenCursor(QWidget* widget)
    : QObject(widget), FWidget(widget), FTimer(new QTimer(this)) {
  FTimer->setSingleShot(true);
  FTimer->setInterval(kHideAfterMs);
  connect(FTimer, &QTimer::timeout, this, [this] { HideCursor(); });
}

TFullScreenCursor::~TFullScreenCursor() {
  if (FWidget != nullptr) SetActive(false);
}

void TFullScreenCursor::SetHideAfter(int ms) {
  FTimer->setInterval(ms);
}

void TFullScreenCursor::SetActive(bool active) {
  // A second activation must not get through: it would save the blank cursor as the one to
  // restore.
  if (active == FActive) return;
  FActive = active;
  if (active) {
    // cursor() also returns an inherited cursor, so this flag records whether the widget had one
    // of its own.
    FHadCursor = FWidget->testAttribute(Qt::WA_SetCursor);
    FOldCursor = FWidget->cursor();
    // Moves without a button pressed reach the widget only with mouse tracking on.
    FOldTracking = FWidget->hasMouseTracking();
    FWidget->setMouseTracking(true);
    FLastPos = QCursor::pos();
    FWidget->installEventFilter(this);
    HideCursor();
  } else {
    FTimer->stop();
    FWidget->removeEventFilter(this);
    FWidget->setMouseTracking(FOldTracking);
    // ShowCursor tests FHidden, not FActive, so it still works here.
    ShowCursor();
  }
}

bool TFullScreenCursor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWidget && FActive) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (pos == FLastPos) break;
        FLastPos = pos;
        ShowCursor();
        FTimer->start();
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        ShowCursor();
        FTimer->start();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TFullScreenCursor::ShowCursor() {
  if (!FHidden) return;
  FHidden = false;
  if (FHadCursor)
    FWidget->setCursor(FOldCursor);
  else
    FWidget->unsetCursor();
}

void TFullScreenCursor::HideCursor() {
  if (FHidden || !FActive) return;
  FHidden = true;
  FWidget->setCursor(Qt::BlankCursor);
}

}  // namespace vx
