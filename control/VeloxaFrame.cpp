// The control's frames: preparing its transition, composing a frame through it for a new
// value of Progress and handing the frame over to be presented; the control's side of the
// transition (frame events) and of the animator.
#include <QCoreApplication>

#include <string>
#include <typeinfo>

#include "control/CustomVeloxa.h"
#include "control/VeloxaMessages.h"
#include "picture/BitmapGraphic.h"
#include "picture/Graphic.h"
#include "raster/Errors.h"
#include "raster/Raster.h"

namespace vx {

namespace {

// A transition keeps three bitmaps of the picture's size (old frame, new picture, screen),
// and showing it takes more: refuse a picture too large for them before any is allocated,
// with a message that says why.
void CheckTransitionSize(int32_t W, int32_t H) {
  if (W >= 0 && H >= 0 && uint64_t(W) * uint64_t(H) <= kMaxBitmapPixels) return;
  throw EOutOfResources("Cannot show a picture of " + std::to_string(W) + " x " +
                        std::to_string(H) +
                        " pixels: a transition keeps several bitmaps of the picture's size, and "
                        "a bitmap may hold at most " +
                        std::to_string(kMaxBitmapPixels) + " pixels");
}

}  // namespace

void TCustomVeloxa::PrepareTransition() {
  const int32_t W = FPicture.Width(), H = FPicture.Height();
  CheckTransitionSize(W, H);
  // No other thread composes now: no timer runs while no transition is under way.
  FTransition.Prepare(W, H);
  TBitmap& oldFrame = FTransition.OldFrame();
  bool fromDisplay = false;
  if (FOverDraw)
    FHandOff.Read([&](const TBitmap& shown) {
      // The new picture replaces one of its size: start from the frame on display.
      if (!shown.Empty() && shown.Width() == W && shown.Height() == H) {
        oldFrame.Assign(shown);
        fromDisplay = true;
      }
    });
  // Otherwise from the background under the display rectangle, painted below over black:
  // the storage may still hold an earlier transition's pixels, and a clip left on the
  // canvas, or no display rectangle at all, leaves some or all of them unpainted.
  FOldFromBackground = !fromDisplay;
  if (FOldFromBackground && oldFrame.Canvas().HasClip()) oldFrame.Fill(0);

  // The new picture over the control's colour, so that transparent parts show it. A plain
  // bitmap graphic writes every pixel of the bitmap (whose storage may still hold an
  // earlier transition's pixels): unless a clip keeps part of it out, nothing need be
  // filled first. Graphics of other kinds, derived ones too, may leave pixels out.
  TBitmap& newPicture = FTransition.Picture();
  {
    TChangeDetach detach(FPicture);
    const TGraphic& graphic = *FPicture.Graphic();
    if (typeid(graphic) != typeid(TBitmapGraphic) || newPicture.Canvas().HasClip())
      newPicture.Fill(ColorToPixel(FColor));
    Draw(newPicture.Canvas(), 0, 0, graphic);
  }
  FTransition.SetStyle(Style());
  FPictureRect = {0, 0, W, H};

  // Places the frame for the new size and, when the old frame comes from the background,
  // paints it; there is no frame to compose yet.
  {
    FPreparing = true;
    struct TPreparing {
      bool& Flag;
      ~TPreparing() { Flag = false; }
    } preparing{FPreparing};
    CalcDisplayRect();
  }
  if (FOldFromBackground && FDisplayRect.IsEmpty()) oldFrame.Fill(0);
  // The display shows the old frame, which is no composed frame. Taken from the display,
  // it is what the display holds already.
  if (fromDisplay)
    FHandOff.ResetToKept();
  else
    FHandOff.Reset(&oldFrame);
  FProgress.store(Reverse() ? 100 : 0, std::memory_order_relaxed);
  Invalidate();
  // What a handler draws on the old frame is where every frame starts from.
  DoStart(FTransition.Picture(), FTransition.OldFrame());
}

void TCustomVeloxa::FreeTransitionBitmaps() {
  std::lock_guard compose(FComposeLock);
  if (FComposing > 0)
    FReleasePending = true;
  else
    FTransition.Release();
}

void TCustomVeloxa::FreeKeptBitmaps() {
  AwaitAhead();
  FHandOff.FreeSpare();
  // A frame event's Stop may release the transition on the timer thread, under this lock.
  std::lock_guard compose(FComposeLock);
  FTransition.FreeStorage();
}

void TCustomVeloxa::ReserveAhead() {
  const int32_t W = FPicture.Width(), H = FPicture.Height();
  if (FPicture.Graphic() == nullptr || W <= 0 || H <= 0) return;
  // A transition stopped from one of its frame events is released by the thread that
  // composes that frame, under this lock.
  std::lock_guard compose(FComposeLock);
  if (FTransition.Prepared() || (FTransition.Reserved(W, H) && FHandOff.SpareReady(W, H))) return;
  AwaitAhead();
  try {
    // A size no transition can have is left for Start to report.
    CheckTransitionSize(W, H);
    FTransition.Reserve(W, H);
    // The display's frame too: Start copies the old frame into it.
    TBitmap& spare = FHandOff.ReserveSpare(W, H);
    FAhead = std::thread([this, &spare] {
      FTransition.TouchKept();
      spare.TouchPages();
    });
  } catch (const std::exception&) {
    // Without the storage or the thread, the transition maps and writes it as it starts.
  }
}

void TCustomVeloxa::AwaitAhead() {
  if (FAhead.joinable()) FAhead.join();
}

void TCustomVeloxa::BuildFrame() {
  std::lock_guard compose(FComposeLock);
  // The transition may have ended (and its bitmaps gone) before this step got here.
  if (!FTransition.Prepared()) return;
  struct TComposing {
    TCustomVeloxa& Control;
    explicit TComposing(TCustomVeloxa& control) : Control(control) { ++Control.FComposing; }
    ~TComposing() {
      if (--Control.FComposing == 0 && Control.FReleasePending) {
        Control.FReleasePending = false;
        Control.FTransition.Release();
      }
    }
  } composing(*this);
  FTransition.SetStyle(Style());
  FTransition.Compose(Progress(), &FFrameEvents);
  HandOverFrame();
}

void TCustomVeloxa::HandOverFrame() {
  // The frame before may still be on its way to the screen, this one composed meanwhile:
  // exchanging now could replace it before a paint showed it.
  if (OnTimerThread()) FHandOff.AwaitPresented();
  FHandOff.HandOver(FTransition.Screen(), FPresentCounters.FrameComposed());
  if (OnTimerThread()) {
    // One present request at a time; later frames ride on the pending one.
    if (FHandOff.RequestPresent()) PostMessage(WM_PRESENTFRAME);
  } else {
    TakeFinishedFrame();
    RequestPresent();
  }
}

void TCustomVeloxa::SetProgress(uint8_t value) {
  if (value > 100) value = 100;
  if (!Busy() || value == Progress()) return;
  FProgress.store(value, std::memory_order_relaxed);
  BuildFrame();
  // A frame event that stopped the transition has had OnStop fired: nothing follows it.
  if (!Busy()) return;
  // OnProgress belongs to the GUI thread whenever the timer drives the run; in manual mode
  // (and in the loop inside Start) it fires on the writing thread.
  if (OnTimerThread() || (Threaded() && !Manual()))
    PostMessage(WM_TRANSITIONPROGRESS);
  else
    DoProgress();
}

bool TCustomVeloxa::OnTimerThread() const {
  return std::this_thread::get_id() != FGuiThread;
}

void TCustomVeloxa::PostMessage(int type) {
  FPost.Post(this, QEvent::Type(type));
}

// ---------------------------------------------------------------------------------------
// The frame events

bool TCustomVeloxa::TFrameEvents::HasBeforeNewFrame() const {
  return bool(FControl.OnBeforeNewFrame);
}
void TCustomVeloxa::TFrameEvents::BeforeNewFrame(TBitmap& Picture, TBitmap& Screen) {
  FControl.DoBeforeNewFrame(Picture, Screen);
}
void TCustomVeloxa::TFrameEvents::CustomDraw(TBitmap& Picture, TBitmap& Screen) {
  FControl.DoCustomDraw(Picture, Screen);
}
void TCustomVeloxa::TFrameEvents::AfterNewFrame(TBitmap& Picture, TBitmap& Screen) {
  FControl.DoAfterNewFrame(Picture, Screen);
}

// ---------------------------------------------------------------------------------------
// What the animator drives

uint32_t TCustomVeloxa::TAnimation::AnimationTick() const {
  return FControl.TickCount();
}
uint8_t TCustomVeloxa::TAnimation::AnimatedProgress() const {
  return FControl.Progress();
}
void TCustomVeloxa::TAnimation::AnimateProgress(uint8_t value) {
  FControl.SetProgress(value);
}
bool TCustomVeloxa::TAnimation::AnimationUnderway() const {
  return FControl.Busy() && !FControl.FStopping && !FControl.Manual();
}
void TCustomVeloxa::TAnimation::AnimationEnded() {
  FControl.FinishTransition();
}
void TCustomVeloxa::TAnimation::TimerEnded() {
  FControl.PostMessage(WM_TRANSITIONEND);
}
void TCustomVeloxa::TAnimation::TimerFailed() {
  FControl.PostMessage(WM_TRANSITIONERROR);
}

}  // namespace vx
