// TDisplayFit: the box the show prepares its pictures for, followed as the display changes.
// The box is the display's area inside its frame in device pixels, with the fit mode of
// its layout switches; a change of it (a window resized, full screen entered or left, a
// switch turned) is told once the display has kept still for a moment, so that dragging a
// window edge does not start a read of the pictures for every size it passes through.
#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "picture/PictureFit.h"

class QTimer;

namespace vx {

class TVeloxa;

// Two boxes are the same when the same pictures would be prepared for them.
inline bool SameBox(const std::optional<TFitBox>& a, const std::optional<TFitBox>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->Width == b->Width && a->Height == b->Height && a->Mode == b->Mode;
}

class TDisplayFit : public QObject {
 public:
  // `changed` is called on the GUI thread when Box() differs from the box last told.
  TDisplayFit(TVeloxa& display, std::function<void()> changed, QObject* parent = nullptr);

  // Smooth scaling: pictures are prepared for the display. Off, Box() is none and pictures
  // are read as they are.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // How long the display must keep still before a change is told, in ms.
  int Delay() const;
  void SetDelay(int ms);

  // The box for pictures read now: none when smooth scaling is off or the display shows
  // pictures at their own size (neither Stretch nor Proportional).
  std::optional<TFitBox> Box() const;
  // The display's layout switches or frame changed: the box is looked at again.
  void LayoutChanged();
  // A change waits to be told.
  bool Waiting() const;

  // Called at once on every resize of the display, before the change is told.
  std::function<void()> OnResize;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Check();

  TVeloxa& FDisplay;
  std::function<void()> FChanged;
  bool FEnabled = true;
  std::optional<TFitBox> FTold;
  QTimer* FQuiet = nullptr;
};

}  // namespace vx
