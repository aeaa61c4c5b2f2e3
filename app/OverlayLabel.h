// TOverlayLabel: a line or two of text in a translucent dark box, over another widget (the
// display) at its centre or in a corner. It takes no mouse events, so clicks and
// double-clicks reach the widget beneath, and it repaints only its own small area.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

namespace vx {

enum TOverlayPlace : uint8_t { opCentre, opTopLeft, opTopRight, opBottomLeft, opBottomRight };

class TOverlayLabel : public QWidget {
 public:
  static constexpr int kMargin = 16;  // from the edges of the widget beneath, for corners

  // A child of `over`, hidden until shown; keeps its place when `over` changes size.
  TOverlayLabel(QWidget* over, TOverlayPlace place);

  QString Text() const { return FText; }
  void SetText(const QString& text);
  TOverlayPlace Place() const { return FPlace; }
  void SetPlace(TOverlayPlace place);
  // 0 (invisible) … 1 (fully drawn); for fading.
  double Opacity() const { return FOpacity; }
  void SetOpacity(double opacity);
  // The text's size relative to the widget's font.
  void SetTextScale(double scale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Layout();

  QString FText;
  QString FShown;  // as drawn: long lines shortened
  TOverlayPlace FPlace;
  double FOpacity = 1.0;
};

}  // namespace vx
