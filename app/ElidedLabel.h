// TElidedLabel: a one-line label that shows as much of its text as fits, ending in "…"
// where it is cut, and the whole text as its tool tip.
#pragma once

#include <QFrame>
#include <QString>

namespace vx {

class TElidedLabel : public QFrame {
 public:
  explicit TElidedLabel(QWidget* parent = nullptr);

  const QString& Text() const { return FText; }
  void SetText(const QString& text);
  void SetAlignment(Qt::Alignment alignment);
  // The text as it is drawn at the label's width.
  QString ShownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString FText;
  Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace vx
