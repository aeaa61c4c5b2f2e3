#include "app/Splash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "app/EmbeddedPictures.h"
#include "raster/Random.h"
#include "runtime/QtTypes.h"

namespace vx {

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 260;

// Only X11 lets a program read what the screen shows; Wayland and the offscreen platform
// do not.
bool CanCaptureScreen() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

}  // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(kWidth, kHeight);
  move(208, 125);
  Veloxa = new TVeloxa(this);
  Veloxa->setObjectName(QStringLiteral("Veloxa"));
  Veloxa->setGeometry(0, 0, kWidth, kHeight);
  Veloxa->SetColor(FromQColor(palette().color(QPalette::Window)));
  Veloxa->SetBgMode(bmCentered);
  Veloxa->SetDelay(30);
  Veloxa->SetStep(6);
  Veloxa->SetStyle(52);
  Veloxa->SetThreaded(false);
  LoadSplashPicture(Veloxa->Picture());
}

void TSplashForm::CaptureBackground() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  // Integer division rounds toward zero, as the screen may be smaller than the window.
  const int left = (area.width() - width()) / 2;
  const int top = (area.height() - height()) / 2;
  move(area.x() + left, area.y() + top);
  if (!CanCaptureScreen()) return;

  // What lies outside the screen is left in the window's colour.
  TBitmap bitmap(width(), height());
  bitmap.Fill(ColorToPixel(Veloxa->Color()));
  const QImage shot = screen->grabWindow(0, left, top, width(), height())
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
  const int dx = left < 0 ? -left : 0, dy = top < 0 ? -top : 0;
  const int w = std::min(shot.width(), bitmap.Width() - dx);
  const int h = std::min(shot.height(), bitmap.Height() - dy);
  for (int y = 0; y < h; ++y) {
    // Format_RGB32 lies in memory as our pixels do: blue, green, red, unused.
    const auto* src = reinterpret_cast<const TPixel*>(shot.constScanLine(y));
    TPixel* dst = bitmap.ScanLine(y + dy) + dx;
    for (int x = 0; x < w; ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
  Veloxa->BgPicture().Bitmap().Assign(bitmap);
}

std::unique_ptr<TSplashForm> ShowSplash(const std::vector<std::string>& arguments) {
  auto splash = std::make_unique<TSplashForm>();
  if (!arguments.empty()) return splash;
  splash->CaptureBackground();
  splash->show();
  splash->raise();
  // Paint it at once; a desktop may take a moment to put the window on the screen, but no
  // more than a moment is waited for.
  QElapsedTimer waited;
  waited.start();
  while (!(splash->windowHandle() && splash->windowHandle()->isExposed()) &&
         waited.elapsed() < 1000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  splash->repaint();
  splash->PlayTransition();
  return splash;
}

void TSplashForm::PlayTransition() {
  Randomize();
  Veloxa->SetStyle(Random(172) + 1);
  // Not threaded: the whole transition runs inside Start, with the events processed
  // between its frames.
  Veloxa->Start();
}

}  // namespace vx
