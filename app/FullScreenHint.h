// TFullScreenHint: on entering full screen, tells over the display how to leave it, then
// fades away after about two seconds.
#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

namespace vx {

class TOverlayLabel;

class TFullScreenHint : public QObject {
 public:
  static constexpr int kShowMs = 2000;  // fully shown
  static constexpr int kFadeMs = 300;   // then fading out

  // Over `display`, which owns it.
  explicit TFullScreenHint(QWidget* display);

  static QString Text() { return QStringLiteral("Esc or double-click to leave"); }

  // Shows the hint (again, from the start, when it is showing).
  void Show();
  // Takes it away at once, e.g. when full screen is left before it faded.
  void Hide();
  bool Showing() const;

  TOverlayLabel* Label() const { return FLabel; }
  // Shorter times for tests.
  void SetTimes(int showMs, int fadeMs);

 private:
  void Tick();

  TOverlayLabel* FLabel;
  QTimer* FTimer;
  int FShowMs = kShowMs, FFadeMs = kFadeMs;
  int FFadeStep = 0;
};

}  // namespace vx
