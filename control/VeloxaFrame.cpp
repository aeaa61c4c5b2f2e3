// Frame composition: preparing a transition, composing a frame from the old frame and the
// new picture, and showing a new value of Progress.
#include <QCoreApplication>

#include <string>

#include "control/CustomVeloxa.h"
#include "control/VeloxaMessages.h"
#include "effects/VXEffect.h"
#include "picture/Graphic.h"
#include "raster/Errors.h"
#include "raster/Raster.h"

namespace vx {

namespace {

// A transition keeps three bitmaps of the picture's size (old frame, new picture, display
// buffer), and showing it may take a fourth: refuse a picture too large for them before
// any is allocated, with a message that says why.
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

  auto oldFrame = std::make_unique<TBitmap>();
  if (FOverDraw && !FScreen.Empty() && FScreen.Width() == W && FScreen.Height() == H) {
    // The new picture replaces one of its size: start from the frame on display.
    FOldFromBackground = false;
    oldFrame->Assign(FScreen);
  } else {
    // Otherwise from the background under the display rectangle, painted below.
    FOldFromBackground = true;
    oldFrame->SetSize(W, H);
  }

  // The new picture over the control's colour, so that transparent parts show it.
  auto newPicture = std::make_unique<TBitmap>(W, H);
  newPicture->Fill(ColorToPixel(FColor));
  {
    TChangeDetach detach(FPicture);
    Draw(newPicture->Canvas(), 0, 0, *FPicture.Graphic());
  }

  {
    std::lock_guard frame(FFrameLock);
    FScreen.SetSize(W, H);
    FPictureRect = {0, 0, W, H};
    FOldFrame = std::move(oldFrame);
    FNewPicture = std::move(newPicture);
  }
  // Places the frame for the new size and, when the old frame comes from the background,
  // paints it.
  CalcDisplayRect();
  {
    std::lock_guard frame(FFrameLock);
    FScreen.Assign(*FOldFrame);
    // What the display shows now is no composed frame.
    FSurfaceSerial = 0;
  }
  FProgress.store(Reverse() ? 100 : 0, std::memory_order_relaxed);
  Invalidate();
  // What a handler draws on the old frame is where every frame starts from.
  DoStart(*FNewPicture, *FOldFrame);
}

void TCustomVeloxa::BuildFrame() {
  std::lock_guard frame(FFrameLock);
  // The transition may have ended (and its bitmaps gone) before this step got the lock.
  if (!FNewPicture || !FOldFrame) return;
  TBitmap& picture = *FNewPicture;
  const int32_t W = FPictureRect.Right, H = FPictureRect.Bottom;
  TCanvasLock lockPicture(picture.Canvas());
  TCanvasLock lockScreen(FScreen.Canvas());
  {
    TCanvasLock lockOld(FOldFrame->Canvas());
    BitBlt(FScreen, 0, 0, W, H, *FOldFrame, 0, 0, SRCCOPY);
  }
  DoBeforeNewFrame(picture, FScreen);
  const uint8_t progress = Progress();
  if (progress >= 100) {
    // The last frame of a forward run is exactly the new picture.
    BitBlt(FScreen, 0, 0, W, H, picture, 0, 0, SRCCOPY);
  } else if (progress > 0) {
    const int style = Style();
    if (style == 0)
      DoCustomDraw(picture, FScreen);
    else if (W > 0 && H > 0)
      ApplyEffect(style, FScreen, picture, progress);
  }
  DoAfterNewFrame(picture, FScreen);
}

void TCustomVeloxa::SetProgress(uint8_t value) {
  if (value > 100) value = 100;
  if (!Busy() || value == Progress()) return;
  FProgress.store(value, std::memory_order_relaxed);
  BuildFrame();
  BlitFrame();
  // OnProgress belongs to the GUI thread whenever the timer drives the run; in manual mode
  // (and in the loop inside Start) it fires on the writing thread.
  if (OnTimerThread() || (Threaded() && !Manual()))
    PostMessage(WM_TRANSITIONPROGRESS);
  else
    DoProgress();
}

void TCustomVeloxa::BlitFrame() {
  {
    std::lock_guard frame(FFrameLock);
    TCanvasLock lockScreen(FScreen.Canvas());
    const TRect& D = FDisplayRect;
    StretchBlt(FSurface, D.Left, D.Top, D.Width(), D.Height(), FScreen, 0, 0, FPictureRect.Right,
               FPictureRect.Bottom, SRCCOPY);
    FSurfaceSerial = FPresentCounters.FrameComposed();
    FSurfaceComposedAt = TPresentClock::now();
    // The display rectangle is up to date now: no paint of it is pending.
    if (!FInvalid.IsNull() && !FInvalid.IsEmpty()) {
      const TRegion shown = TRegion::FromRect(D);
      CombineRgn(FInvalid, FInvalid, shown, RGN_DIFF);
    }
  }
  if (OnTimerThread()) {
    // One present request at a time; later blits ride on the pending one.
    if (!FPresentPending.exchange(true, std::memory_order_relaxed)) PostMessage(WM_PRESENTFRAME);
  } else {
    RequestPresent();
  }
}

}  // namespace vx
