/*
 * Draws a text box over a parent widget and keeps it in place as that widget resizes. Changes of
 * text, place or scale go through Layout, which shortens the lines, sizes the box to them and
 * moves it; painting then uses the shortened text left in FShown. Opacity affects only the
 * painting.
 */
#include "app/OverlayLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>

namespace vx {

namespace {

constexpr int kPadX = 14, kPadY = 8;

int Alignment(TOverlayPlace place) {
  const int side = place == opCentre                               ? Qt::AlignHCenter
                   : place == opTopRight || place == opBottomRight ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
  return side | Qt::AlignVCenter;
}

}  // namespace

TOverlayLabel::TOverlayLabel(QWidget* over, TOverlayPlace place) : QWidget(over), FPlace(place) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
  over->installEventFilter(this);
}

void TOverlayLabel::SetText(const QString& text) {
  if (text == FText) return;
  FText = text;
  Layout();
  // Asked for explicitly: a new text of the same size leaves the geometry unchanged, which by
  // itself brings no repaint.
  update();
}

void TOverlayLabel::SetPlace(TOverlayPlace place) {
  if (place == FPlace) return;
  FPlace = place;
  Layout();
}

void TOverlayLabel::SetOpacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == FOpacity) return;
  FOpacity = opacity;
  update();
}

void TOverlayLabel::SetTextScale(double scale) {
  // Starts from the parent's font, not the label's own, so that repeated calls do not multiply
  // their scales.
  QFont f = parentWidget()->font();
  // A font set in pixels reports a point size of -1. Its pixels are scaled instead: 11 at scale
  // 1.5 gives int(16.5 + 0.5) = 17.
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * scale);
  else
    f.setPixelSize(std::max(1, int(f.pixelSize() * scale + 0.5)));
  setFont(f);
  Layout();
}

void TOverlayLabel::Layout() {
  const QWidget* over = parentWidget();
  const QFontMetrics metrics(font());
  // Never wider than the widget beneath, less its margins: a long line (a file name) loses
  // its middle.
  const int widest = std::max(over->width() - 2 * kMargin - 2 * kPadX, 1);
  QStringList lines = FText.split(QLatin1Char('\n'));
  int textWidth = 0;
  for (QString& line : lines) {
    line = metrics.elidedText(line, Qt::ElideMiddle, widest);
    textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
  }
  FShown = lines.join(QLatin1Char('\n'));
  const int w = textWidth + 2 * kPadX;
  const int h = int(lines.size()) * metrics.lineSpacing() + 2 * kPadY;
  // The top-left position, from which the other places depart. Over a widget 400 wide, a box 128
  // wide at the right starts at 400 - 128 - 16 = 256.
  int x = kMargin, y = kMargin;
  switch (FPlace) {
    case opCentre:
      x = (over->width() - w) / 2;
      y = (over->height() - h) / 2;
      break;
    case opTopLeft:
      break;
    case opTopRight:
      x = over->width() - w - kMargin;
      break;
    case opBottomLeft:
      y = over->height() - h - kMargin;
      break;
    case opBottomRight:
      x = over->width() - w - kMargin;
      y = over->height() - h - kMargin;
      break;
  }
  setGeometry(x, y, w, h);
}

bool TOverlayLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) Layout();
  return QWidget::eventFilter(watched, event);
}

void TOverlayLabel::paintEvent(QPaintEvent*) {
  if (FOpacity <= 0 || FText.isEmpty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  // Box and text fade together: at opacity 0.5 the box has alpha 80 of its 160, the text 127 of
  // 255.
  painter.fillPath(box, QColor(0, 0, 0, int(160 * FOpacity)));
  painter.setPen(QColor(255, 255, 255, int(255 * FOpacity)));
  painter.drawText(rect().adjusted(kPadX, kPadY, -kPadX, -kPadY), Alignment(FPlace), FShown);
}

}  // namespace vx
