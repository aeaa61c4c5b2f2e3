#include "control/FrameHandOff.h"

namespace vx {

void TFrameHandOff::Reset(const TBitmap* frame) {
  std::lock_guard lock(FFrameLock);
  if (frame != nullptr)
    FFrame.Assign(*frame);
  else
    FFrame.SetSize(0, 0);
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
  return true;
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

bool TFrameHandOff::AwaitPresented(std::chrono::milliseconds timeout) {
  std::unique_lock lock(FFrameLock);
  auto settled = [this] { return !FPending || !FVisible || FCancelled; };
  FPresentDone.wait_for(lock, timeout, settled);
  return (!FPending || !FVisible) && !FCancelled;
}

}  // namespace vx
