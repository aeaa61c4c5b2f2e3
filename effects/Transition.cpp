#include "effects/Transition.h"

#include "effects/VXEffect.h"
#include "raster/Raster.h"
#include "raster/StreamCopy.h"

namespace vx {

namespace {

// Holds a canvas lock when there is a canvas to lock.
class TOptionalCanvasLock {
 public:
  explicit TOptionalCanvasLock(TCanvas* canvas) : FCanvas(canvas) {
    if (FCanvas != nullptr) FCanvas->Lock();
  }
  ~TOptionalCanvasLock() {
    if (FCanvas != nullptr) FCanvas->Unlock();
  }
  TOptionalCanvasLock(const TOptionalCanvasLock&) = delete;
  TOptionalCanvasLock& operator=(const TOptionalCanvasLock&) = delete;

 private:
  TCanvas* FCanvas;
};

bool SameSize(const TBitmap& a, const TBitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

bool MakeInOnePass(const TEffect& effect, TBitmap& Screen, const TBitmap& OldFrame,
                   const TBitmap& Picture, uint8_t progress, TCanvas* oldFrameLock) {
  if (effect.Compose == nullptr || &Screen == &OldFrame || &Screen == &Picture ||
      !SameSize(OldFrame, Picture))
    return false;
  const int32_t W = Picture.Width(), H = Picture.Height();
  if (!SameSize(Screen, Picture)) Screen.SetSize(W, H);
  SetStretchBltMode(Screen, COLORONCOLOR);
  const TProgressXY xy = ScaleProgress(W, H, progress);
  TOptionalCanvasLock lockOld(oldFrameLock);
  effect.Compose(Screen, OldFrame, Picture, W, H, xy.X, xy.Y, progress);
  // The frame may be handed to another thread next.
  StreamFence();
  return true;
}

// The one place where a frame is made. The order of the steps is what the hooks see: the
// copy of the old frame, BeforeNewFrame, the style's part (the picture itself at 100,
// CustomDraw for style 0), AfterNewFrame. Without a BeforeNewFrame to see the copy, the
// copy is left out where the next step writes every pixel anyway: at 100, and for a style
// that makes its frame in one pass.
void MakeFrame(const TEffect* effect, TBitmap& Screen, const TBitmap& OldFrame, TBitmap& Picture,
               uint8_t progress, TFrameHooks* hooks, TCanvas* oldFrameLock) {
  if (progress > 100) progress = 100;
  const bool before = hooks != nullptr && hooks->HasBeforeNewFrame();
  const bool between = progress > 0 && progress < 100;
  const bool made = !before && between && effect != nullptr &&
                    MakeInOnePass(*effect, Screen, OldFrame, Picture, progress, oldFrameLock);
  if (!made) {
    if (before || progress < 100) {
      TOptionalCanvasLock lockOld(oldFrameLock);
      Screen.Assign(OldFrame);
    }
    if (before) hooks->BeforeNewFrame(Picture, Screen);
    if (progress >= 100) {
      // The last frame of a forward run is exactly the new picture.
      Screen.Assign(Picture);
    } else if (between) {
      if (effect == nullptr) {
        if (hooks != nullptr) hooks->CustomDraw(Picture, Screen);
      } else if (Picture.Width() > 0 && Picture.Height() > 0) {
        ApplyEffect(*effect, Screen, Picture, progress);
      }
    }
  }
  if (hooks != nullptr) hooks->AfterNewFrame(Picture, Screen);
}

}  // namespace

void TTransition::Prepare(int32_t W, int32_t H) {
  TBitmap* const bitmaps[] = {&FOldFrame, &FPicture, &FScreen};
  for (int i = 0; i < 3; ++i) {
    TBitmap& b = *bitmaps[i];
    TBitmap& kept = FKept[i];
    if (b.Width() == W && b.Height() == H) continue;
    if (kept.Width() == W && kept.Height() == H && !kept.Empty()) {
      b.Swap(kept);
    } else {
      // What does not fit goes before anything new is mapped, so that a change of size does
      // not hold the old size and the new one at once.
      kept.SetSize(0, 0);
      b.SetSize(0, 0);
      b.SetSize(W, H);
    }
    kept.SetSize(0, 0);
  }
  FPrepared = true;
}

void TTransition::Release() {
  FPrepared = false;
  TBitmap* const bitmaps[] = {&FOldFrame, &FPicture, &FScreen};
  for (int i = 0; i < 3; ++i) {
    // A bitmap's storage replaces what was kept for it; an empty one leaves that as it was.
    if (bitmaps[i]->Empty()) continue;
    FKept[i].Swap(*bitmaps[i]);
    bitmaps[i]->SetSize(0, 0);
  }
}

void TTransition::FreeStorage() {
  for (TBitmap& kept : FKept) kept.SetSize(0, 0);
}

bool TTransition::Reserved(int32_t W, int32_t H) const {
  for (const TBitmap& kept : FKept)
    if (kept.Width() != W || kept.Height() != H || kept.Empty()) return false;
  return true;
}

void TTransition::Reserve(int32_t W, int32_t H) {
  if (FPrepared || Reserved(W, H)) return;
  // What does not fit goes before anything new is mapped, as in Prepare.
  for (TBitmap& kept : FKept)
    if (kept.Width() != W || kept.Height() != H) kept.SetSize(0, 0);
  for (TBitmap& kept : FKept)
    if (kept.Empty()) kept.SetSize(W, H);
}

void TTransition::TouchKept() {
  for (TBitmap& kept : FKept) kept.TouchPages();
}

void TTransition::SetStyle(int style) {
  if (style == FStyle || style < 0 || style > kStyleCount) return;
  FStyle = style;
  FRow = EffectOf(style);
}

void TTransition::Compose(uint8_t Progress, TFrameHooks* Hooks) {
  TCanvasLock lockPicture(FPicture.Canvas());
  TCanvasLock lockScreen(FScreen.Canvas());
  MakeFrame(FRow, FScreen, FOldFrame, FPicture, Progress, Hooks, &FOldFrame.Canvas());
}

void ComposeFrame(int style, TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                  uint8_t progress) {
  // Without hooks nothing writes the picture.
  MakeFrame(EffectOf(style), Screen, OldFrame, const_cast<TBitmap&>(Picture), progress, nullptr,
            nullptr);
}

bool ComposeInOnePass(int style, TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                      uint8_t progress) {
  const TEffect* effect = EffectOf(style);
  return effect != nullptr && progress > 0 && progress < 100 &&
         MakeInOnePass(*effect, Screen, OldFrame, Picture, progress, nullptr);
}

}  // namespace vx
