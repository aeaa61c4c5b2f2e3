// TShowCaption: the name of the picture on show and its place in the folder ("3 of 14") in
// a corner of the display. Off until switched on.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace vx {

class TOverlayLabel;

class TShowCaption : public QObject {
 public:
  // Over `display`, which owns it; in its bottom left-hand corner.
  explicit TShowCaption(QWidget* display);

  // The caption's text: the file name, and "index of count" below it (index from 1); the
  // name alone when the count is unknown (0).
  static QString CaptionText(const QString& fileName, int index, int count);

  bool On() const { return FOn; }
  void SetOn(bool on);
  // The picture now on show; an empty name clears the caption.
  void SetPicture(const QString& fileName, int index, int count);

  TOverlayLabel* Label() const { return FLabel; }

 private:
  void Update();

  TOverlayLabel* FLabel;
  bool FOn = false;
};

}  // namespace vx
