/*
 * Keeps the full text and cuts it anew at every paint to the width inside the frame, so a resize
 * needs no bookkeeping.
 */
#include "app/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace vx {

TElidedLabel::TElidedLabel(QWidget* parent) : QFrame(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TElidedLabel::SetText(const QString& text) {
  if (text == FText) return;
  FText = text;
  setToolTip(text);
  update();
}

void TElidedLabel::SetAlignment(Qt::Alignment alignment) {
  if (alignment == FAlignment) return;
  FAlignment = alignment;
  update();
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(FText, Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::sizeHint() const {
  // Asks for the width of the whole text; the layout may give less.
  const QFontMetrics m = fontMetrics();
  return {m.horizontalAdvance(FText) + 2 * frameWidth(), m.height() + 2 * frameWidth()};
}

QSize TElidedLabel::minimumSizeHint() const {
  const QFontMetrics m = fontMetrics();
  // One "…" is the least width, so a long text does not keep the window from narrowing.
  return {m.horizontalAdvance(QStringLiteral("…")), m.height() + 2 * frameWidth()};
}

void TElidedLabel::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter painter(this);
  painter.drawText(contentsRect(), int(FAlignment), ShownText());
}

}  // namespace vx
