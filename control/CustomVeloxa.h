// TCustomVeloxa: the transition display control. It holds a picture and, when started,
// animates from what it shows at that moment to that picture with one of the transition
// styles, driven by a timer thread or by a loop inside Start.
//
// The control draws every pixel it shows into a surface bitmap of its client size; Qt only
// presents that surface. Properties, Start, Stop and Clear belong to the GUI thread; during
// a threaded transition the frames are composed and blitted on the timer thread.
#pragma once

#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "control/PresentCounters.h"
#include "picture/Picture.h"
#include "raster/Bitmap.h"
#include "raster/Region.h"
#include "raster/Types.h"
#include "runtime/GuiPost.h"
#include "runtime/Strings.h"

class QTimer;

namespace vx {

class TPeriodicTimer;
class TCustomVeloxa;

enum TBackgroundMode : uint8_t { bmNone, bmTiled, bmStretched, bmCentered };

// Where a control docks in its parent. Here it only decides which sides AutoSize may
// change: a control docked at the top or bottom keeps its width, one docked left or right
// its height, one filling the parent both.
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// 0 … 172; 0 is "Custom", drawn by the OnCustomDraw handler.
using TShowStyle = uint8_t;
inline constexpr TShowStyle kMaxShowStyle = 172;

using TNotifyEvent = std::function<void(TCustomVeloxa& Sender)>;
using TCustomDrawEvent =
    std::function<void(TCustomVeloxa& Sender, TBitmap& Picture, TBitmap& Screen)>;

// The system colour of active window borders, which the platform has no notion of: the
// light grey that desktops commonly use for it.
inline constexpr TColor clActiveBorder = 0x00B4B4B4;

class TCustomVeloxa : public QWidget {
 public:
  explicit TCustomVeloxa(QWidget* parent = nullptr);
  // Ends a running transition without events. The timer thread calls virtual methods, so
  // the most-derived class must have ended it before its own part is destroyed: TVeloxa's
  // destructor calls BeforeDestruction, and so must the destructor of any class derived
  // further that overrides what the timer thread calls.
  ~TCustomVeloxa() override;

  // Begins a transition from what the control shows to Picture. Does nothing without a
  // graphic in Picture or while a transition is under way. A non-threaded run returns when
  // it has ended; a threaded one returns once the timer runs. If preparing (or a
  // non-threaded step) raises, the transition is dropped without events and the error
  // propagates.
  virtual void Start();
  // Ends the running transition where it is; fires OnStop only.
  virtual void Stop();
  // Empties the display when idle, so that only the background shows.
  virtual void Clear();
  // Appends the names of the 172 styles (without "Custom") and returns 172.
  int GetStyleNames(TStrings& Strings) const;

  // 0 … 100. Writing acts only while a transition is under way: values above 100 count as
  // 100, a changed value composes and shows the frame and reports OnProgress.
  uint8_t Progress() const { return FProgress.load(std::memory_order_relaxed); }
  void SetProgress(uint8_t value);
  bool Busy() const { return FBusy.load(std::memory_order_relaxed); }
  // True when Picture holds no graphic or an empty one.
  bool Empty() const;

  // What the control shows, pixel for pixel, at its client size. Read it on the GUI thread
  // while no threaded transition runs.
  const TBitmap& Surface() const { return FSurface; }
  // Where the frame is shown, in client coordinates.
  TRect DisplayRect() const { return FDisplayRect; }

  // Diagnostics: how many composed frames reached the screen and how late. Readable from
  // any thread; reset on the GUI thread while no transition runs.
  TPresentStats PresentStats() const { return FPresentCounters.Read(); }
  void ResetPresentStats() { FPresentCounters.Reset(); }

 protected:
  // Properties; TVeloxa makes them public. Each writer does nothing when the value is
  // unchanged.
  TBackgroundMode BgMode() const { return FBgMode; }
  void SetBgMode(TBackgroundMode value);
  TPicture& BgPicture() { return FBgPicture; }
  const TPicture& BgPicture() const { return FBgPicture; }
  void SetBgPicture(const TPicture& value) { FBgPicture.Assign(value); }
  bool Center() const { return FCenter; }
  void SetCenter(bool value);
  uint16_t Delay() const { return FDelay.load(std::memory_order_relaxed); }
  void SetDelay(uint16_t value) { FDelay.store(value, std::memory_order_relaxed); }
  bool ExactTiming() const { return FExactTiming.load(std::memory_order_relaxed); }
  void SetExactTiming(bool value) { FExactTiming.store(value, std::memory_order_relaxed); }
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor value);
  int32_t FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(int32_t value);
  bool Manual() const { return FManual.load(std::memory_order_relaxed); }
  void SetManual(bool value);
  bool OverDraw() const { return FOverDraw; }
  void SetOverDraw(bool value) { FOverDraw = value; }
  TPicture& Picture() { return FPicture; }
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& value) { FPicture.Assign(value); }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  bool Reverse() const { return FReverse.load(std::memory_order_relaxed); }
  void SetReverse(bool value) { FReverse.store(value, std::memory_order_relaxed); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  // Percent per frame: 0 is stored as 1 and anything above 100 as 100.
  uint16_t Step() const { return FStep.load(std::memory_order_relaxed); }
  void SetStep(uint16_t value);
  // Values above 172 are ignored.
  TShowStyle Style() const { return FStyle.load(std::memory_order_relaxed); }
  void SetStyle(int value);
  // "Custom" for style 0; writing a name that matches no style changes nothing.
  std::string StyleName() const;
  void SetStyleName(std::string_view value);
  bool Threaded() const { return FThreaded.load(std::memory_order_relaxed); }
  void SetThreaded(bool value) { FThreaded.store(value, std::memory_order_relaxed); }
  // Inherited from the platform's control.
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);

  // Events, fired through the Do… methods below. OnBeforeNewFrame, OnCustomDraw and
  // OnAfterNewFrame run on the timer thread during a threaded transition: set them while
  // no transition runs.
  TNotifyEvent OnChange;
  TNotifyEvent OnProgress;
  TNotifyEvent OnComplete;
  TCustomDrawEvent OnCustomDraw;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TCustomDrawEvent OnBeforeNewFrame;
  TCustomDrawEvent OnAfterNewFrame;
  TCustomDrawEvent OnStart;
  TNotifyEvent OnStop;

  // Painting, on the given canvas, within the canvas's clip region. PaintBackground fills
  // Rect, which is the client rectangle as it lies on the canvas: at (0, 0) on the
  // surface, shifted when the background under the display rectangle is painted into a
  // bitmap of its own. The background picture's layout (tiles, centring) starts at Rect's
  // top-left. PaintDisplay paints every pixel of the client once: the display buffer
  // stretched into the display rectangle, the frame around it, the background elsewhere.
  virtual void PaintBackground(TCanvas& Canvas, const TRect& Rect);
  virtual void PaintDisplay(TCanvas& Canvas);
  // Proposes the size that AutoSize gives the control; true to accept it.
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);

  virtual void DoChange();
  virtual void DoProgress();
  virtual void DoCustomDraw(TBitmap& Picture, TBitmap& Screen);
  virtual void DoBeforeNewFrame(TBitmap& Picture, TBitmap& Screen);
  virtual void DoAfterNewFrame(TBitmap& Picture, TBitmap& Screen);
  virtual void DoComplete();
  virtual void DoStart(TBitmap& Picture, TBitmap& Screen);
  virtual void DoStop();

  // The millisecond clock that paces the animation; tests replace it.
  virtual uint32_t TickCount() const;
  // The resolution the running (or last) timer was asked for, in ms.
  uint32_t TimerResolution() const { return FTimerResolution; }

  // Marks the control as being destroyed and ends a running transition without firing
  // events; the first thing a destructor does. May be called more than once.
  void BeforeDestruction();

  // Qt entry points: the private messages, paint, size, mouse.
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

  // Marks an area of the client (all of it) for repainting into the surface.
  void Invalidate();
  void InvalidateRect(const TRect& rect);
  TRect ClientRect() const { return {0, 0, width(), height()}; }

 private:
  // Frame composition.
  void PrepareTransition();
  void BuildFrame();
  void BlitFrame();
  void FinishTransition();
  void FreeTransitionBitmaps();

  // Animation.
  void Animate();
  bool StepProgress();
  void StartTimer();
  void StopTimer();
  void TimerProc();
  bool OnTimerThread() const;
  void PostMessage(int type);
  void HandleTimerError();

  // Layout and painting.
  void CalcDisplayRect();
  void PaintOldFrameBackground();
  void SyncSurfaceSize();
  void UpdateSurface();
  void RequestPresent();
  void PresentFrame();
  void PresentDone();
  bool AwaitPresent();
  void RequestAutoSize();

  void PictureChanged();
  void BgPictureChanged();

  TPicture FPicture;
  TPicture FBgPicture;
  TBackgroundMode FBgMode = bmTiled;
  TColor FColor;
  TColor FFrameColor = clActiveBorder;
  int32_t FFrameWidth = 0;
  bool FCenter = false;
  bool FStretch = false;
  bool FProportional = false;
  bool FOverDraw = true;
  bool FAutoSize = false;
  TAlign FAlign = alNone;

  // Read on the timer thread while the GUI thread may write them.
  std::atomic<bool> FThreaded{true};
  std::atomic<bool> FManual{false};
  std::atomic<bool> FReverse{false};
  std::atomic<bool> FExactTiming{false};
  std::atomic<bool> FBusy{false};
  std::atomic<bool> FStopping{false};
  std::atomic<TShowStyle> FStyle{51};
  std::atomic<uint16_t> FStep{4};
  std::atomic<uint16_t> FDelay{40};
  std::atomic<uint8_t> FProgress{0};
  std::atomic<uint32_t> FLastTick{0};
  // Counts the transitions started, so that a run can tell whether it is still the current one.
  std::atomic<uint32_t> FRun{0};
  bool FDestroying = false;

  // The display buffer, the rectangles and the transition bitmaps; the timer thread uses
  // them only under FFrameLock.
  TBitmap FScreen;
  TRect FDisplayRect;
  TRect FPictureRect;
  bool FOldFromBackground = false;
  std::unique_ptr<TBitmap> FOldFrame;
  std::unique_ptr<TBitmap> FNewPicture;
  std::recursive_mutex FFrameLock;

  // What the control shows, and the part of it that must be painted again (FFrameLock).
  TBitmap FSurface;
  TRegion FInvalid;
  // A frame blitted on the timer thread waits for the GUI thread to paint it; the timer
  // thread composes no other frame over it meanwhile (FPresentDone, under FPresentLock),
  // unless the control is hidden and nothing could show it anyway.
  std::atomic<bool> FPresentPending{false};
  std::atomic<bool> FShown{false};
  std::mutex FPresentLock;
  std::condition_variable FPresentDone;
  // The composed frame the surface shows (0: none) and when it was blitted (FFrameLock).
  uint32_t FSurfaceSerial = 0;
  TPresentClock::time_point FSurfaceComposedAt;
  TPresentCounters FPresentCounters;

  // Hands the private messages to the GUI thread.
  TGuiPost FPost;
  std::mutex FErrorLock;
  std::exception_ptr FTimerError;
  uint32_t FTimerErrorRun = 0;

  std::thread::id FGuiThread;
  QTimer* FWakeTimer = nullptr;

  std::atomic<uint32_t> FTimerID{0};
  uint32_t FTimerResolution = 0;
  std::mutex FTimerMutex;
  std::unique_ptr<TPeriodicTimer> FTimer;  // last: goes first
};

}  // namespace vx
