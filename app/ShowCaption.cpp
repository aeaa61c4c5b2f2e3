/*
 * Keeps a picture's caption in a label over the display; SetOn and SetPicture each change one
 * condition, and Update derives visibility from both.
 */
#include "app/ShowCaption.h"

#include <QWidget>

#include "app/OverlayLabel.h"

namespace vx {

TShowCaption::TShowCaption(QWidget* display)
    : QObject(display), FLabel(new TOverlayLabel(display, opBottomLeft)) {
  FLabel->setObjectName(QStringLiteral("ShowCaption"));
  FLabel->SetTextScale(1.15);
}

QString TShowCaption::CaptionText(const QString& fileName, int index, int count) {
  if (fileName.isEmpty()) return {};
  // A place outside 1 to count is dropped: 15 of 14 gives the name alone.
  if (count <= 0 || index < 1 || index > count) return fileName;
  return QStringLiteral("%1\n%2 of %3").arg(fileName).arg(index).arg(count);
}

void TShowCaption::SetOn(bool on) {
  if (on == FOn) return;
  FOn = on;
  Update();
}

void TShowCaption::SetPicture(const QString& fileName, int index, int count) {
  // Set even while off, so switching on later shows the current picture.
  FLabel->SetText(CaptionText(fileName, index, count));
  Update();
}

void TShowCaption::Update() {
  const bool visible = FOn && !FLabel->Text().isEmpty();
  if (visible == FLabel->isVisible()) return;
  FLabel->setVisible(visible);
  if (visible) FLabel->raise();
}

}  // namespace vx
