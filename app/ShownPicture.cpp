#include "app/ShownPicture.h"

#include <utility>

#include "control/Veloxa.h"

namespace vx {

namespace {

// Takes the display's events and run settings away for one scope and puts them back when
// it ends, also when it is left by an exception.
class TQuietRun {
 public:
  explicit TQuietRun(TVeloxa& d)
      : FDisplay(d),
        FOnChange(std::exchange(d.OnChange, nullptr)),
        FOnProgress(std::exchange(d.OnProgress, nullptr)),
        FOnComplete(std::exchange(d.OnComplete, nullptr)),
        FOnCustomDraw(std::exchange(d.OnCustomDraw, nullptr)),
        FOnBeforeNewFrame(std::exchange(d.OnBeforeNewFrame, nullptr)),
        FOnAfterNewFrame(std::exchange(d.OnAfterNewFrame, nullptr)),
        FOnStart(std::exchange(d.OnStart, nullptr)),
        FOnStop(std::exchange(d.OnStop, nullptr)),
        FManual(d.Manual()),
        FReverse(d.Reverse()) {
    // A manual run goes nowhere by itself, and forwards its progress reaches the picture.
    d.SetManual(true);
    d.SetReverse(false);
  }
  ~TQuietRun() {
    TVeloxa& d = FDisplay;
    d.SetReverse(FReverse);
    d.SetManual(FManual);
    d.OnChange = std::move(FOnChange);
    d.OnProgress = std::move(FOnProgress);
    d.OnComplete = std::move(FOnComplete);
    d.OnCustomDraw = std::move(FOnCustomDraw);
    d.OnBeforeNewFrame = std::move(FOnBeforeNewFrame);
    d.OnAfterNewFrame = std::move(FOnAfterNewFrame);
    d.OnStart = std::move(FOnStart);
    d.OnStop = std::move(FOnStop);
  }
  TQuietRun(const TQuietRun&) = delete;
  TQuietRun& operator=(const TQuietRun&) = delete;

 private:
  TVeloxa& FDisplay;
  TNotifyEvent FOnChange, FOnProgress, FOnComplete;
  TCustomDrawEvent FOnCustomDraw, FOnBeforeNewFrame, FOnAfterNewFrame, FOnStart;
  TNotifyEvent FOnStop;
  bool FManual, FReverse;
};

}  // namespace

bool ReplaceShownPicture(TVeloxa& display, std::unique_ptr<TGraphic> graphic) {
  if (display.Busy() || !graphic) return false;
  TPicture& picture = display.Picture();
  // The picture the display goes to next is put back afterwards.
  std::unique_ptr<TGraphic> next = picture.Graphic() ? picture.Graphic()->Clone() : nullptr;
  {
    TQuietRun quiet(display);
    struct TPutBack {
      TPicture& Picture;
      std::unique_ptr<TGraphic>& Next;
      ~TPutBack() { Picture.SetGraphic(std::move(Next)); }
    } putBack{picture, next};
    picture.SetGraphic(std::move(graphic));
    // Nothing is painted in between: painting waits for the event loop, and by then the
    // display holds the last frame, which is the picture exactly.
    display.Start();
    try {
      display.SetProgress(100);
    } catch (...) {
      display.Stop();
      throw;
    }
    display.Stop();
  }
  return true;
}

}  // namespace vx
