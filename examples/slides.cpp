// The transition control in a program of your own: a window that shows pictures one after
// another, each change animated by a transition, and quits when the last transition has
// run to its end.
//
//   slides [PICTURE...]
//
// Without pictures it draws two of its own. It exits with status 0 when the last
// transition completed, 1 when a picture cannot be read or a transition ended early, 2
// when nothing completed within a minute.
#include <veloxa/Veloxa.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// A picture drawn with Qt, handed to the control as a bitmap graphic. The control's bitmaps
// hold 32-bit pixels in the byte order of QImage::Format_RGB32, one row after another.
void DrawPicture(vx::TPicture& picture, QColor sky, QColor land, const QString& text) {
  QImage image(640, 400, QImage::Format_RGB32);
  image.fill(sky);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(land);
  painter.drawEllipse(QPointF(320, 560), 520, 260);
  painter.setPen(Qt::white);
  painter.setFont(QFont("Sans", 40, QFont::Bold));
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  painter.end();

  vx::TBitmapGraphic& graphic = picture.Bitmap();
  graphic.SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(graphic.Bitmap().ScanLine(y), image.constScanLine(y), size_t(image.width()) * 4);
  graphic.Modified();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList files = app.arguments().mid(1);

  vx::TVeloxa veloxa;
  veloxa.setWindowTitle("Slides");
  veloxa.resize(640, 400);
  // Pictures are shown whole, centred, smaller ones not enlarged.
  veloxa.SetStretch(true);
  veloxa.SetProportional(true);
  veloxa.SetCenter(true);
  veloxa.SetColor(0x000000);
  // 2 % a frame, a frame every 15 ms: a transition takes under a second.
  veloxa.SetStep(2);
  veloxa.SetDelay(15);

  const int count = files.isEmpty() ? 2 : int(files.size());
  int shown = 0;           // transitions started
  bool completed = false;  // the one under way ran to its end
  int status = 2;

  // Puts picture number `index` into the control; false when it cannot be read.
  auto loadPicture = [&](int index) {
    if (files.isEmpty()) {
      if (index == 0)
        DrawPicture(veloxa.Picture(), QColor(40, 60, 140), QColor(30, 120, 60), "One");
      else
        DrawPicture(veloxa.Picture(), QColor(230, 120, 60), QColor(90, 40, 70), "Two");
      return true;
    }
    try {
      veloxa.Picture().LoadFromFile(files[index].toStdString());
      return true;
    } catch (const std::exception& e) {
      // The message names the file and what is wrong with it.
      std::fprintf(stderr, "slides: %s\n", e.what());
      return false;
    }
  };

  auto startNext = [&] {
    if (!loadPicture(shown)) {
      status = 1;
      app.quit();
      return;
    }
    // A style of its own for every picture; names work too: SetStyleName("Fade").
    veloxa.SetStyle(vx::TShowStyle(1 + (shown * 37) % vx::kMaxShowStyle));
    ++shown;
    std::printf("transition %d of %d: style %d, %s\n", shown, count, int(veloxa.Style()),
                veloxa.StyleName().c_str());
    veloxa.Start();
  };

  // OnComplete comes only when a transition ran to its end; OnStop after every end,
  // also after Stop. Both arrive on the GUI thread.
  veloxa.OnComplete = [&](vx::TCustomVeloxa&) { completed = true; };
  veloxa.OnStop = [&](vx::TCustomVeloxa&) {
    if (!completed) {
      std::fprintf(stderr, "slides: transition %d ended before it was complete\n", shown);
      status = 1;
      app.quit();
      return;
    }
    completed = false;
    if (shown < count) {
      // Leave the finished picture on screen for a moment.
      QTimer::singleShot(300, &veloxa, startNext);
    } else {
      std::printf("all %d transitions complete\n", count);
      status = 0;
      app.quit();
    }
  };

  QTimer::singleShot(60000, &app, [&] {
    std::fprintf(stderr, "slides: no end of the transitions within a minute\n");
    app.quit();
  });

  veloxa.show();
  QTimer::singleShot(0, &veloxa, startNext);
  app.exec();
  return status;
}
