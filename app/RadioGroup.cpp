#include "app/RadioGroup.h"

#include <QRadioButton>
#include <QResizeEvent>

namespace vx {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  for (const QString& item : items) FButtons.push_back(new QRadioButton(item, this));
  Arrange();
}

int TRadioGroup::ItemIndex() const {
  for (size_t i = 0; i < FButtons.size(); ++i)
    if (FButtons[i]->isChecked()) return int(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    FButtons[size_t(index)]->setChecked(true);
    return;
  }
  // Auto-exclusive buttons cannot all be cleared one by one.
  for (QRadioButton* b : FButtons) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
}

void TRadioGroup::resizeEvent(QResizeEvent* e) {
  QGroupBox::resizeEvent(e);
  Arrange();
}

void TRadioGroup::Arrange() {
  // The buttons share the room below the caption in equal rows, as a radio group lays
  // out its items.
  if (FButtons.empty()) return;
  const QRect area = contentsRect().adjusted(8, 16, -8, -4);
  const int rowHeight = area.height() / Count();
  for (size_t i = 0; i < FButtons.size(); ++i) {
    const int h = FButtons[i]->sizeHint().height();
    FButtons[i]->setGeometry(area.left(), area.top() + int(i) * rowHeight + (rowHeight - h) / 2,
                             area.width(), h);
  }
}

}  // namespace vx
