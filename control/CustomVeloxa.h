// TCustomVeloxa: the transition display control. It holds a picture and, when started,
// animates from what it shows at that moment to that picture with one of the transition
// styles, driven by a timer thread or by a loop inside Start.
//
// The control is three parts: the transition (effects/Transition.h), which owns the old
// frame, the new picture and the screen and composes each frame; the animator
// (VeloxaAnimator.h), which moves Progress by the step rule on a timer thread or in a loop
// inside Start; and this widget, which holds the properties, lays out and paints the
// display, and presents the frames the transition finished (FrameHandOff.h).
//
// The control draws every pixel it shows into a surface bitmap of its client size, and Qt
// presents that surface, except for the display rectangle where it shows the frame at the
// frame's own size (drawn straight from the frame; the surface catches up when read) or on
// a screen with more device pixels than logical ones (drawn from the frame at the device's
// resolution). Properties, Start, Stop and Clear belong to the GUI thread; during a
// threaded transition the frames are composed on the timer thread and handed to the GUI
// thread, which paints them.
#pragma once

#include <QWidget>

class QImage;
class QPainter;
class QRegion;

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "control/FrameHandOff.h"
#include "control/PresentCounters.h"
#include "control/VeloxaAnimator.h"
#include "effects/Transition.h"
#include "picture/Picture.h"
#include "raster/Bitmap.h"
#include "raster/Region.h"
#include "raster/Types.h"
#include "runtime/GuiPost.h"
#include "runtime/Strings.h"

namespace vx {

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
  // graphic in Picture, while a transition is under way, or from a frame event (the frame
  // under way still needs its transition's bitmaps). A non-threaded run returns when
  // it has ended; a threaded one returns once the timer runs. If preparing (or a
  // non-threaded step) raises, the transition is dropped without events and the error
  // propagates.
  virtual void Start();
  // Ends the running transition where it is; fires OnStop only.
  virtual void Stop();
  // Empties the display when idle, so that only the background shows.
  virtual void Clear();
  // Frees the storage that the bitmaps of the last transition keep for the next one of
  // their size, and what PrepareAhead mapped (the next transition then maps new memory, as
  // the first one did): for a program that needs the memory meanwhile, e.g. to read the
  // next picture.
  void FreeKeptBitmaps();
  // When on, a picture set while no transition runs has the storage of the transition to it
  // mapped at once, its pages written on a thread of their own, so that Start does not
  // wait for the system to clear them (on a large picture the first frames would be late).
  // For a program that sets the next picture a while before it starts the transition, as a
  // slide show does; the storage is held from then on. Off by default.
  bool PrepareAhead() const { return FPrepareAhead; }
  void SetPrepareAhead(bool value) { FPrepareAhead = value; }
  // Appends the names of the 172 styles (without "Custom") and returns 172.
  int GetStyleNames(TStrings& Strings) const;

  // 0 … 100. Writing acts only while a transition is under way: values above 100 count as
  // 100, a changed value composes and shows the frame and reports OnProgress.
  uint8_t Progress() const { return FProgress.load(std::memory_order_relaxed); }
  void SetProgress(uint8_t value);
  bool Busy() const { return FBusy; }
  // True when Picture holds no graphic or an empty one.
  bool Empty() const;

  // What the control shows, pixel for pixel, at its client size. Read it on the GUI thread;
  // a frame finished on the timer thread is in it once the GUI thread has taken it.
  const TBitmap& Surface() const;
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
  uint16_t Delay() const { return FAnimator.Delay(); }
  void SetDelay(uint16_t value) { FAnimator.SetDelay(value); }
  bool ExactTiming() const { return FAnimator.ExactTiming(); }
  void SetExactTiming(bool value) { FAnimator.SetExactTiming(value); }
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor value);
  int32_t FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(int32_t value);
  bool Manual() const { return FManual; }
  void SetManual(bool value);
  bool OverDraw() const { return FOverDraw; }
  void SetOverDraw(bool value) { FOverDraw = value; }
  TPicture& Picture() { return FPicture; }
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& value) { FPicture.Assign(value); }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool value);
  bool Reverse() const { return FAnimator.Reverse(); }
  void SetReverse(bool value) { FAnimator.SetReverse(value); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  // Percent per frame: 0 is stored as 1 and anything above 100 as 100.
  uint16_t Step() const { return FAnimator.Step(); }
  void SetStep(uint16_t value) { FAnimator.SetStep(value); }
  // Values above 172 are ignored.
  TShowStyle Style() const { return FStyle.load(std::memory_order_relaxed); }
  void SetStyle(int value);
  // "Custom" for style 0; writing a name that matches no style changes nothing.
  std::string StyleName() const;
  void SetStyleName(std::string_view value);
  bool Threaded() const { return FAnimator.Threaded(); }
  void SetThreaded(bool value) { FAnimator.SetThreaded(value); }
  // Inherited from the platform's control.
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);

  // Events, fired through the Do… methods below. OnBeforeNewFrame, OnCustomDraw and
  // OnAfterNewFrame run on the timer thread during a threaded transition: set them while
  // no transition runs. DoBeforeNewFrame is called only while OnBeforeNewFrame is set:
  // without it, a style may make its frame in one pass, with no copy of the old frame to
  // draw on first.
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
  uint32_t TimerResolution() const { return FAnimator.TimerResolution(); }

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
  // The control's side of its transition: the frame events.
  class TFrameEvents final : public TFrameHooks {
   public:
    explicit TFrameEvents(TCustomVeloxa& control) : FControl(control) {}
    bool HasBeforeNewFrame() const override;
    void BeforeNewFrame(TBitmap& Picture, TBitmap& Screen) override;
    void CustomDraw(TBitmap& Picture, TBitmap& Screen) override;
    void AfterNewFrame(TBitmap& Picture, TBitmap& Screen) override;

   private:
    TCustomVeloxa& FControl;
  };

  // The control's side of its animator: Progress, the clock, and the end of a run.
  class TAnimation final : public TAnimationTarget {
   public:
    explicit TAnimation(TCustomVeloxa& control) : FControl(control) {}
    uint32_t AnimationTick() const override;
    uint8_t AnimatedProgress() const override;
    void AnimateProgress(uint8_t value) override;
    bool AnimationUnderway() const override;
    void AnimationEnded() override;
    void TimerEnded() override;
    void TimerFailed() override;

   private:
    TCustomVeloxa& FControl;
  };

  // Frames.
  void PrepareTransition();
  void BuildFrame();
  void HandOverFrame();
  void FinishTransition();
  void FreeTransitionBitmaps();
  bool OnTimerThread() const;
  void PostMessage(int type);
  void HandleTimerError();

  // Layout, painting and presenting.
  void CalcDisplayRect();
  void PaintOldFrameBackground();
  void SyncSurfaceSize();
  bool ShowsFrameAsIs(const TBitmap& frame) const;
  void TakeFinishedFrame();
  // Takes a finished frame into the surface, or marks the surface behind where paints take
  // the frame as it is.
  void FollowFrame(const TBitmap& frame) const;
  // The display rectangle of the surface from the frame: the surface is up to date.
  void CopyFrameToSurface(const TBitmap& frame) const;
  void CatchUpSurface() const;
  void UpdateSurface();
  void RequestPresent();
  void PresentFrame();
  bool PaintAroundFrame(QPainter& painter, const QImage& surface, const QRegion& region);
  void PaintDeviceDisplay(QPainter& painter, const QRegion& region);
  void RequestAutoSize();

  void PictureChanged();
  void BgPictureChanged();
  // PrepareAhead's work, and waiting for its thread, which writes the transition's kept
  // storage: everything else that uses that storage waits first.
  void ReserveAhead();
  void AwaitAhead();

  // Properties and state of the widget: the GUI thread's. The timer thread reads FBusy, but
  // only while its timer runs, and the GUI thread writes it only before the timer starts
  // and after it has ended.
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
  bool FManual = false;
  bool FBusy = false;
  bool FStopping = false;
  bool FDestroying = false;
  bool FPreparing = false;
  // Counts the transitions started, so that a run can tell whether it is still the current one.
  uint32_t FRun = 0;

  // Written on the thread that composes, read on the GUI thread, or the other way round.
  std::atomic<TShowStyle> FStyle{51};
  std::atomic<uint8_t> FProgress{0};

  // The transition. One thread composes at a time, under FComposeLock; the frame events run
  // under it, and a handler may write Progress or Style again, so it is re-entrant. The GUI
  // thread takes it only to compose itself. A transition that ends while one of its frames
  // is composed (Stop from a frame event) keeps its bitmaps until that frame is done.
  TTransition FTransition;
  std::recursive_mutex FComposeLock;
  int FComposing = 0;
  bool FReleasePending = false;
  TFrameEvents FFrameEvents{*this};
  bool FPrepareAhead = false;
  std::thread FAhead;

  // Layout and the surface: what the control shows and the part of it to paint again, the
  // frame the surface shows (serial 0: none) and when that was composed.
  TRect FDisplayRect;
  TRect FPictureRect;
  bool FOldFromBackground = false;
  // Where the display rectangle shows the frame at its own size, paints take it from the
  // hand-off, and the surface's copy of it (FSurfaceBehind) catches up only when read.
  mutable TBitmap FSurface;
  mutable bool FSurfaceBehind = false;
  TRegion FInvalid;
  uint32_t FSurfaceSerial = 0;
  TPresentClock::time_point FSurfaceComposedAt;

  // The last finished frame (the display buffer), on its way to the GUI thread.
  TFrameHandOff FHandOff;
  TPresentCounters FPresentCounters;

  // Hands the private messages to the GUI thread.
  TGuiPost FPost;
  std::thread::id FGuiThread;

  TAnimation FAnimation{*this};
  TVeloxaAnimator FAnimator{FAnimation, FHandOff};  // last: its timer goes first
};

}  // namespace vx
