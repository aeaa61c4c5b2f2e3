#include "app/DisplayFit.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "control/Veloxa.h"
#include "runtime/Application.h"

namespace vx {

namespace {

// Long enough to span the steps of a window edge being dragged, short enough not to be
// noticed once it is let go.
constexpr int kQuietMs = 250;

}  // namespace

TDisplayFit::TDisplayFit(TVeloxa& display, std::function<void()> changed, QObject* parent)
    : QObject(parent), FDisplay(display), FChanged(std::move(changed)) {
  FQuiet = new QTimer(this);
  FQuiet->setSingleShot(true);
  FQuiet->setInterval(kQuietMs);
  connect(FQuiet, &QTimer::timeout, this, [this] { Guarded([this] { Check(); }); });
  FTold = Box();
  FDisplay.installEventFilter(this);
}

void TDisplayFit::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  LayoutChanged();
}

int TDisplayFit::Delay() const {
  return FQuiet->interval();
}

void TDisplayFit::SetDelay(int ms) {
  FQuiet->setInterval(std::max(ms, 0));
}

std::optional<TFitBox> TDisplayFit::Box() const {
  const TFitMode mode = FitModeOf(FDisplay.Stretch(), FDisplay.Proportional());
  if (!FEnabled || mode == fmActualSize) return std::nullopt;
  // The control's own area inside the frame, in the screen's pixels.
  const int32_t frame = FDisplay.FrameWidth();
  const qreal ratio = FDisplay.devicePixelRatioF();
  const auto device = [&](int logical) {
    return int32_t(std::lround(std::max(logical - 2 * frame, 0) * ratio));
  };
  return TFitBox{device(FDisplay.width()), device(FDisplay.height()), mode};
}

void TDisplayFit::LayoutChanged() {
  FQuiet->start();
}

bool TDisplayFit::Waiting() const {
  return FQuiet->isActive();
}

void TDisplayFit::Check() {
  const std::optional<TFitBox> box = Box();
  if (SameBox(box, FTold)) return;
  FTold = box;
  if (FChanged) FChanged();
}

bool TDisplayFit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &FDisplay) {
    switch (event->type()) {
      case QEvent::Resize:
        if (OnResize) Guarded([this] { OnResize(); });
        // Each step of a drag starts the wait again.
        FQuiet->start();
        break;
      case QEvent::Show:
      case QEvent::ScreenChangeInternal:  // another screen may have another pixel ratio
        FQuiet->start();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vx
