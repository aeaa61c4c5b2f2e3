// TFrameHandOff: how a finished frame travels from the thread that composed it to the GUI
// thread, which presents it, and how a threaded run waits for that.
//
// The composing thread exchanges its screen with the frame kept here under a short lock;
// nothing is copied, and no event handler ever runs under that lock. The GUI thread reads
// the frame kept here, under the same lock, when it paints it.
//
// A threaded run keeps one frame in flight. Once the GUI thread has begun to present the
// frame handed over last, the timer thread composes the next one into its own screen while
// that present goes on; before handing the new frame over it waits for the present to end.
// So every frame it composes reaches the screen, in order, and composing overlaps painting.
// A hidden control presents nothing, so neither wait waits for it; a Cancel ends both.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "control/PresentCounters.h"
#include "raster/Bitmap.h"

namespace vx {

class TFrameHandOff {
 public:
  // GUI thread, while no other thread composes: the frame kept here becomes a copy of
  // `frame`, or empty for null. It was composed by no transition (serial 0).
  void Reset(const TBitmap* frame);
  // GUI thread, while no other thread composes: as Reset with a copy of the frame kept
  // here, without copying it.
  void ResetToKept();
  // GUI thread, while no other thread composes: storage of W × H for the next Reset to copy
  // a frame of that size into, unless the frame kept here has that size already. Returns
  // the spare (empty when none is needed), so that its pages can be written ahead; nothing
  // else uses it until the next Reset, ReserveSpare or FreeSpare.
  TBitmap& ReserveSpare(int32_t W, int32_t H);
  // True when a Reset with a frame of W × H would map nothing.
  bool SpareReady(int32_t W, int32_t H) const;
  void FreeSpare();

  // Composing thread: the frame in `screen` is finished, as frame `serial`. It is exchanged
  // with the frame kept here (of the same size), so `screen` holds a stale frame afterwards.
  void HandOver(TBitmap& screen, uint32_t serial);

  // GUI thread: calls read(frame) under the lock. Keep it short.
  template <class F>
  void Read(F&& read) const {
    std::lock_guard lock(FFrameLock);
    read(static_cast<const TBitmap&>(FFrame));
  }

  // GUI thread: when a frame came since the last take (handed over, or set by Reset), calls
  // take(frame, serial, composedAt) under the lock and returns true.
  template <class F>
  bool TakeNew(F&& take) {
    std::lock_guard lock(FFrameLock);
    if (!FNew) return false;
    FNew = false;
    take(static_cast<const TBitmap&>(FFrame), FSerial, FComposedAt);
    return true;
  }

  // Composing thread: asks for the frame handed over last to be presented. True when the GUI
  // thread must be told; a request still outstanding takes later frames along.
  bool RequestPresent();
  // GUI thread: the requested present begins (PresentBegun) and is done, painted or not
  // (Presented).
  void PresentBegun();
  void Presented();
  // GUI thread: a hidden control paints nothing, so no run waits for it.
  void SetVisible(bool visible);
  // The timer starts (Arm) or is being stopped (Cancel, any thread): a cancelled run never
  // steps on, and its wait returns at once.
  void Arm();
  void Cancel();
  // Timer thread, before it composes: waits until the present requested last has begun (or
  // is done, or the control is hidden). False when a Cancel came: the run must not step on.
  bool AwaitPresentBegun();
  // Timer thread, before it hands a frame over: waits until the present requested last, if
  // it has begun, is done (or the control is hidden, or a Cancel came), so that the frame it
  // shows is not replaced unseen.
  void AwaitPresented();

 private:
  mutable std::mutex FFrameLock;
  std::condition_variable FPresentDone;
  TBitmap FFrame;
  TBitmap FSpare;  // GUI thread's: see ReserveSpare
  uint32_t FSerial = 0;
  TPresentClock::time_point FComposedAt;
  bool FNew = false;
  bool FPending = false;
  bool FBegun = false;
  bool FVisible = false;
  bool FCancelled = true;
};

}  // namespace vx
