// The control model: construction, properties, the life cycle of a transition and the
// private messages.
#include "control/CustomVeloxa.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPalette>

#include "control/VeloxaMessages.h"
#include "effects/VXEffect.h"
#include "runtime/Application.h"
#include "runtime/QtTypes.h"
#include "runtime/TickCount.h"

namespace vx {

TCustomVeloxa::TCustomVeloxa(QWidget* parent) : QWidget(parent) {
  // csOpaque: every pixel is painted by the control, so Qt need not erase anything first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  FGuiThread = std::this_thread::get_id();
  // clWindow: the background colour of windows' content.
  FColor = FromQColor(palette().color(QPalette::Active, QPalette::Base));
  FPicture.OnChange = [this] { PictureChanged(); };
  FBgPicture.OnChange = [this] { BgPictureChanged(); };
  resize(100, 100);
  SyncSurfaceSize();
}

TCustomVeloxa::~TCustomVeloxa() {
  BeforeDestruction();
}

void TCustomVeloxa::BeforeDestruction() {
  FDestroying = true;
  FPicture.OnChange = nullptr;
  FBgPicture.OnChange = nullptr;
  Stop();
  FAnimator.StopTimer();
  AwaitAhead();
}

// ---------------------------------------------------------------------------------------
// Properties

void TCustomVeloxa::SetBgMode(TBackgroundMode value) {
  if (value == FBgMode) return;
  FBgMode = value;
  if (FBgPicture.Graphic() != nullptr) {
    if (FOldFromBackground && FTransition.Prepared()) PaintOldFrameBackground();
    Invalidate();
  }
}

void TCustomVeloxa::SetCenter(bool value) {
  if (value == FCenter) return;
  FCenter = value;
  CalcDisplayRect();
  if (!FPictureRect.IsEmpty()) Invalidate();
}

void TCustomVeloxa::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  CalcDisplayRect();
  if (!FPictureRect.IsEmpty()) Invalidate();
}

void TCustomVeloxa::SetProportional(bool value) {
  if (value == FProportional) return;
  FProportional = value;
  CalcDisplayRect();
  if (!FPictureRect.IsEmpty()) Invalidate();
}

void TCustomVeloxa::SetFrameColor(TColor value) {
  if (value == FFrameColor) return;
  FFrameColor = value;
  if (FFrameWidth != 0 && !FPictureRect.IsEmpty()) Invalidate();
}

void TCustomVeloxa::SetFrameWidth(int32_t value) {
  if (value < 0) value = 0;
  if (value == FFrameWidth) return;
  FFrameWidth = value;
  if (FAutoSize) RequestAutoSize();
  if (!FPictureRect.IsEmpty()) {
    CalcDisplayRect();
    Invalidate();
  }
}

void TCustomVeloxa::SetManual(bool value) {
  if (value == FManual) return;
  FManual = value;
  FAnimator.StopTimer();
  if (!Busy())
    FProgress.store(Reverse() ? 100 : 0, std::memory_order_relaxed);
  else if (!value)
    FAnimator.Animate(FRun);
}

void TCustomVeloxa::SetStyle(int value) {
  if (value < 0 || value > kMaxShowStyle || value == Style()) return;
  FStyle.store(TShowStyle(value), std::memory_order_relaxed);
  if (Busy() && Manual() && !FStopping) {
    BuildFrame();
    InvalidateRect(FDisplayRect);
  }
}

std::string TCustomVeloxa::StyleName() const {
  return std::string(StyleNameOf(Style()));
}

void TCustomVeloxa::SetStyleName(std::string_view value) {
  if (const std::optional<int> style = StyleNumberOf(value)) SetStyle(*style);
}

void TCustomVeloxa::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Invalidate();
}

void TCustomVeloxa::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) RequestAutoSize();
}

void TCustomVeloxa::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  if (FAutoSize) RequestAutoSize();
}

bool TCustomVeloxa::Empty() const {
  const TGraphic* graphic = FPicture.Graphic();
  return graphic == nullptr || graphic->Empty();
}

int TCustomVeloxa::GetStyleNames(TStrings& Strings) const {
  TStringsUpdate update(Strings);
  for (const TEffect& effect : Effects) Strings.Add(std::string(effect.Name));
  return kStyleCount;
}

void TCustomVeloxa::PictureChanged() {
  if (FDestroying) return;
  if (FPicture.Graphic() != nullptr && FAutoSize) RequestAutoSize();
  if (FPrepareAhead && !Busy()) ReserveAhead();
  DoChange();
}

void TCustomVeloxa::BgPictureChanged() {
  if (FDestroying || FBgMode == bmNone) return;
  if (FOldFromBackground && FTransition.Prepared()) PaintOldFrameBackground();
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// The life cycle of a transition

void TCustomVeloxa::Start() {
  if (FPicture.Graphic() == nullptr || Busy()) return;
  {
    // Called by a frame event after a Stop: the frame under way still uses the bitmaps
    // that preparing a new transition would reuse.
    std::lock_guard compose(FComposeLock);
    if (FComposing > 0) return;
  }
  AwaitAhead();
  FBusy = true;
  const uint32_t run = ++FRun;
  try {
    SyncSurfaceSize();
    PrepareTransition();
    // An OnStart handler may have stopped this transition, or stopped it and started
    // another: only the transition prepared here is animated.
    if (Busy() && FRun == run && !Manual() && !FStopping) FAnimator.Animate(run);
  } catch (...) {
    if (FRun == run) {
      FAnimator.StopTimer();
      FreeTransitionBitmaps();
      FBusy = false;
    }
    throw;
  }
}

void TCustomVeloxa::Stop() {
  if (!Busy() || FStopping) return;
  FStopping = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FStopping};
  FAnimator.StopTimer();
  FinishTransition();
}

void TCustomVeloxa::FinishTransition() {
  // A timer that killed itself at the end of the run is reaped here; once it is gone no
  // step can be under way any more, so freeing the bitmaps below is safe.
  FAnimator.StopTimer();
  FBusy = false;
  FreeTransitionBitmaps();
  // The surface shows the last frame composed when the events fire.
  TakeFinishedFrame();
  // Messages of this transition still queued (after Stop) have nothing left to report.
  QCoreApplication::removePostedEvents(this, WM_TRANSITIONEND);
  QCoreApplication::removePostedEvents(this, WM_TRANSITIONPROGRESS);
  if (FDestroying) return;
  if (!FStopping) DoComplete();
  DoStop();
}

void TCustomVeloxa::Clear() {
  if (Busy() || FPictureRect.IsEmpty()) return;
  FHandOff.Reset(nullptr);
  FPictureRect = {};
  FDisplayRect = {};
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Events

void TCustomVeloxa::DoChange() {
  if (OnChange) OnChange(*this);
}
void TCustomVeloxa::DoProgress() {
  if (OnProgress) OnProgress(*this);
}
void TCustomVeloxa::DoCustomDraw(TBitmap& Picture, TBitmap& Screen) {
  if (OnCustomDraw) OnCustomDraw(*this, Picture, Screen);
}
void TCustomVeloxa::DoBeforeNewFrame(TBitmap& Picture, TBitmap& Screen) {
  if (OnBeforeNewFrame) OnBeforeNewFrame(*this, Picture, Screen);
}
void TCustomVeloxa::DoAfterNewFrame(TBitmap& Picture, TBitmap& Screen) {
  if (OnAfterNewFrame) OnAfterNewFrame(*this, Picture, Screen);
}
void TCustomVeloxa::DoComplete() {
  if (OnComplete) OnComplete(*this);
}
void TCustomVeloxa::DoStart(TBitmap& Picture, TBitmap& Screen) {
  if (OnStart) OnStart(*this, Picture, Screen);
}
void TCustomVeloxa::DoStop() {
  if (OnStop) OnStop(*this);
}

uint32_t TCustomVeloxa::TickCount() const {
  return GetTickCount();
}

// ---------------------------------------------------------------------------------------
// Qt entry points. Nothing may throw through Qt's frames: errors are reported here.

bool TCustomVeloxa::event(QEvent* e) {
  // Whatever the timer thread did before posting, the making of the event itself included,
  // is visible from here on; so even the event's type is read only after this.
  FPost.Received();
  const int type = int(e->type());
  if (type != WM_TRANSITIONEND && type != WM_TRANSITIONPROGRESS && type != WM_TRANSITIONERROR &&
      type != WM_PRESENTFRAME)
    return QWidget::event(e);
  if (type == WM_TRANSITIONEND) {
    Guarded([this] {
      if (Busy()) FinishTransition();
    });
  } else if (type == WM_TRANSITIONPROGRESS) {
    Guarded([this] {
      if (Busy()) DoProgress();
    });
  } else if (type == WM_TRANSITIONERROR) {
    HandleTimerError();
  } else {
    PresentFrame();
  }
  return true;
}

void TCustomVeloxa::HandleTimerError() {
  const auto [error, run] = FAnimator.TakeTimerError();
  if (!error) return;
  // End the transition that failed (unless it has ended already), then report.
  Guarded([&, run = run] {
    if (Busy() && FRun == run) Stop();
  });
  HandleException(error);
}

void TCustomVeloxa::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  Guarded([this] {
    if (OnMouseEnter) OnMouseEnter(*this);
  });
}

void TCustomVeloxa::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  Guarded([this] {
    if (OnMouseLeave) OnMouseLeave(*this);
  });
}

}  // namespace vx
