/*
 * Drives the hint with one single-shot timer: its first run is the time of full display, and each
 * later one is a step of the fade in Tick.
 */
#include "app/FullScreenHint.h"

#include <QTimer>
#include <QWidget>

#include "app/OverlayLabel.h"

namespace vx {

namespace {

// A few steps are enough for the eye; each repaints only the hint's small area.
constexpr int kFadeSteps = 6;

}  // namespace

TFullScreenHint::TFullScreenHint(QWidget* display)
    : QObject(display), FLabel(new TOverlayLabel(display, opCentre)), FTimer(new QTimer(this)) {
  FLabel->setObjectName(QStringLiteral("FullScreenHint"));
  FLabel->SetTextScale(1.5);
  FLabel->SetText(Text());
  FTimer->setSingleShot(true);
  connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void TFullScreenHint::SetTimes(int showMs, int fadeMs) {
  FShowMs = showMs;
  FFadeMs = fadeMs;
}

void TFullScreenHint::Show() {
  FFadeStep = 0;
  FLabel->SetOpacity(1.0);
  FLabel->show();
  FLabel->raise();
  FTimer->start(FShowMs);
}

void TFullScreenHint::Hide() {
  // A pending tick would otherwise go on fading the hidden label.
  FTimer->stop();
  FLabel->hide();
}

bool TFullScreenHint::Showing() const {
  return FLabel->isVisible();
}

void TFullScreenHint::Tick() {
  ++FFadeStep;
  if (FFadeStep >= kFadeSteps) {
    Hide();
    return;
  }
  // The opacity goes 5/6, 4/6 and so on down to 1/6, 50 ms apart at the default 300 ms; the sixth
  // tick hides the label.
  FLabel->SetOpacity(1.0 - double(FFadeStep) / kFadeSteps);
  FTimer->start(FFadeMs / kFadeSteps);
}

}  // namespace vx
