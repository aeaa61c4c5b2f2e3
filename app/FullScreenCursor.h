// TFullScreenCursor: in full screen, hides the mouse cursor over the display while the mouse
// stands still and shows it again as soon as the mouse moves, so that the cursor is out of
// the picture's way but never lost.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QTimer;
class QWidget;

namespace vx {

class TFullScreenCursor : public QObject {
 public:
  static constexpr int kHideAfterMs = 2000;

  // Watches `widget`, which must outlive this object; inactive until SetActive(true).
  explicit TFullScreenCursor(QWidget* widget);
  // Gives the widget back the cursor it had.
  ~TFullScreenCursor() override;

  // Active: the cursor is hidden at once and after every stretch of stillness; inactive:
  // the widget has its own cursor again.
  void SetActive(bool active);
  bool Active() const { return FActive; }
  bool CursorHidden() const { return FHidden; }
  // How long the mouse must stand still before the cursor hides.
  void SetHideAfter(int ms);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCursor();
  void HideCursor();

  QPointer<QWidget> FWidget;
  QTimer* FTimer;
  bool FActive = false;
  bool FHidden = false;
  // What the widget had before, to give it back.
  bool FHadCursor = false;
  QCursor FOldCursor;
  bool FOldTracking = false;
  // Where the mouse was last seen: a move event that does not move it (the window system
  // sends those when a window maps or restacks under a still mouse) leaves the cursor hidden.
  QPoint FLastPos;
};

}  // namespace vx
