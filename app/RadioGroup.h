// TRadioGroup: a group box holding a column of radio buttons, one of which is selected.
#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QRadioButton;

namespace vx {

class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  // The selected item, or −1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton* Button(int index) const { return FButtons.at(size_t(index)); }
  int Count() const { return int(FButtons.size()); }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Arrange();
  std::vector<QRadioButton*> FButtons;
};

}  // namespace vx
