#include "control/FrameHandOff.h"

namespace vx {

void TFrameHandOff::Reset(const TBitmap* frame) {
  std::lock_guard lock(FFrameLock);
  if (frame != nullptr) {
    if ((FFrame.Width() != frame->Width() || FFrame.Height() != frame->Height()) &&
        FSpare.Width() == frame->Width() && FSpare.Height() == frame->Height()) {
      FFrame.Swap(FSpare);
      FSpare.SetSize(0, 0);
    }
    FFrame.Assign(*frame);
  } else {
    FFrame.SetSize(0, 0);
  }
  FSerial = 0;
  FComposedAt = {};
  FNew = true;
}

TBitmap& TFrameHandOff::ReserveSpare(int32_t W, int32_t H) {
  std::lock_guard lock(FFrameLock);
  if (FFrame.Width() == W && FFrame.Height() == H) {
    FSpare.SetSize(0, 0);
  } else if (FSpare.Width() != W || FSpare.Height() != H) {
    FSpare.SetSize(W, H);  // frees the old size's storage before it maps the new
  }
  return FSpare;
}

bool TFrameHandOff::SpareReady(int32_t W, int32_t H) const {
  std::lock_guard lock(FFrameLock);
  return (FFrame.Width() == W && FFrame.Height() == H) ||
         (FSpare.Width() == W && FSpare.Height() == H);
}

void TFrameHandOff::FreeSpare() {
  std::lock_guard lock(FFrameLock);
  FSpare.SetSize(0, 0);
}

void TFrameHandOff::ResetToKept() {
  std::lock_guard lock(FFrameLock);
  FSerial = 0;
  FComposedAt = {};
  FNew = true;
}

void TFrameHandOff::HandOver(TBitmap& screen, uint32_t serial) {
  const TPresentClock::time_point now = TPresentClock::now();
  std::lock_guard lock(FFrameLock);
  FFrame.Swap(screen);
  FSerial = serial;
  FComposedAt = now;
  FNew = true;
}

bool TFrameHandOff::RequestPresent() {
  std::lock_guard lock(FFrameLock);
  if (FPending) return false;
  FPending = true;
  FBegun = false;
  return true;
}

void TFrameHandOff::PresentBegun() {
  {
    std::lock_guard lock(FFrameLock);
    FBegun = true;
  }
  FPresentDone.notify_all();
}

void TFrameHandOff::Presented() {
  {
    std::lock_guard lock(FFrameLock);
    FPending = false;
  }
  FPresentDone.notify_all();
}

void TFrameHandOff::SetVisible(bool visible) {
  {
    std::lock_guard lock(FFrameLock);
    FVisible = visible;
  }
  FPresentDone.notify_all();
}

void TFrameHandOff::Arm() {
  std::lock_guard lock(FFrameLock);
  FCancelled = false;
}

void TFrameHandOff::Cancel() {
  {
    std::lock_guard lock(FFrameLock);
    FCancelled = true;
  }
  FPresentDone.notify_all();
}

bool TFrameHandOff::AwaitPresentBegun() {
  // No time limit: a Cancel, a hide or the present itself ends the wait, and a run whose GUI
  // thread is busy elsewhere has nothing to do meanwhile. The step follows as soon as the
  // present begins instead of a whole period later.
  std::unique_lock lock(FFrameLock);
  FPresentDone.wait(lock, [this] { return !FPending || FBegun || !FVisible || FCancelled; });
  return !FCancelled;
}

void TFrameHandOff::AwaitPresented() {
  // Only a present that has begun is waited for: the GUI thread ends it without waiting for
  // anything of this thread's, which may hold the compose lock meanwhile. One that has not
  // begun was not waited for before composing either (the control was hidden then).
  std::unique_lock lock(FFrameLock);
  FPresentDone.wait(lock, [this] { return !FPending || !FBegun || !FVisible || FCancelled; });
}

}  // namespace vx
