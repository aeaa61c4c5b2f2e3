// Layout and painting: where the frame is shown, how the rest of the client is painted, and
// how the surface reaches the screen.
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "Application.h"
#include "CustomVeloxa.h"
#include "Raster.h"

namespace vx {

namespace {

// True when drawing on the canvas can reach some pixel of the rectangle.
bool RectVisible(const TCanvas& canvas, const TRect& rect) {
  const TRect r = IntersectRect(rect, canvas.Bitmap().BoundsRect());
  if (r.IsEmpty()) return false;
  if (!canvas.HasClip()) return true;
  for (const pixman_box32_t& b : canvas.ClipRegion().Boxes())
    if (!IntersectRect(r, {b.x1, b.y1, b.x2, b.y2}).IsEmpty()) return true;
  return false;
}

// Keeps a canvas's clip region for one scope and puts it back afterwards, also when the
// scope is left by an exception.
class TSaveClip {
 public:
  explicit TSaveClip(TCanvas& canvas) : FCanvas(canvas), FSaved(canvas.ClipRegion().Clone()) {}
  ~TSaveClip() { FCanvas.SetClip(std::move(FSaved)); }
  TSaveClip(const TSaveClip&) = delete;
  TSaveClip& operator=(const TSaveClip&) = delete;

 private:
  TCanvas& FCanvas;
  TRegion FSaved;
};

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layout

void TCustomVeloxa::CalcDisplayRect() {
  std::lock_guard frame(FFrameLock);
  // The picture at its own size inside the frame, at the top left. Center, Stretch and
  // Proportional place and scale it here.
  FDisplayRect = FPictureRect;
  OffsetRect(FDisplayRect, FFrameWidth, FFrameWidth);
  if (FOldFromBackground && FOldFrame) PaintOldFrameBackground();
}

bool TCustomVeloxa::CanAutoSize(int& NewWidth, int& NewHeight) {
  if (FPicture.Graphic() != nullptr) {
    NewWidth = FPicture.Width() + 2 * FFrameWidth;
    NewHeight = FPicture.Height() + 2 * FFrameWidth;
  }
  return true;
}

void TCustomVeloxa::RequestAutoSize() {
  int w = width(), h = height();
  if (CanAutoSize(w, h) && (w != width() || h != height())) resize(w, h);
}

// ---------------------------------------------------------------------------------------
// Painting into a canvas

void TCustomVeloxa::PaintBackground(TCanvas& Canvas, const TRect& Rect) {
  if (!RectVisible(Canvas, Rect)) return;
  // The background picture and its modes (tiled, stretched, centred) are drawn here; until
  // then the background is the control's colour.
  FillRect(Canvas, Rect, ColorToPixel(FColor));
}

void TCustomVeloxa::PaintDisplay(TCanvas& Canvas) {
  const TRect client = ClientRect();
  if (FScreen.Empty()) {
    PaintBackground(Canvas, client);
    return;
  }
  const TRect& D = FDisplayRect;
  if (RectVisible(Canvas, D)) {
    TCanvasLock lockScreen(FScreen.Canvas());
    SetStretchBltMode(Canvas, COLORONCOLOR);
    StretchBlt(Canvas, D.Left, D.Top, D.Width(), D.Height(), FScreen.Canvas(), 0, 0,
               FPictureRect.Right, FPictureRect.Bottom, SRCCOPY);
  }
  TRect R = D;
  if (FFrameWidth != 0) {
    InflateRect(R, FFrameWidth, FFrameWidth);
    if (RectVisible(Canvas, R)) {
      // The band between R and the display rectangle, in four pieces.
      const TPixel frame = ColorToPixel(FFrameColor);
      FillRect(Canvas, {R.Left, R.Top, R.Right, D.Top}, frame);
      FillRect(Canvas, {R.Left, D.Bottom, R.Right, R.Bottom}, frame);
      FillRect(Canvas, {R.Left, D.Top, D.Left, D.Bottom}, frame);
      FillRect(Canvas, {D.Right, D.Top, R.Right, D.Bottom}, frame);
    }
  }
  TSaveClip save(Canvas);
  ExcludeClipRect(Canvas, R.Left, R.Top, R.Right, R.Bottom);
  PaintBackground(Canvas, client);
}

void TCustomVeloxa::PaintOldFrameBackground() {
  std::lock_guard frame(FFrameLock);
  const TRect& D = FDisplayRect;
  if (!FOldFrame || D.IsEmpty()) return;
  // The background under the display rectangle: the client's background painted into a
  // bitmap of the display rectangle's size, shifted so that D's corner lands at (0, 0).
  TBitmap under(D.Width(), D.Height());
  const TRect client = ClientRect();
  TRect shifted = client;
  OffsetRect(shifted, -D.Left, -D.Top);
  PaintBackground(under.Canvas(), shifted);
  {
    TCanvasLock lockOld(FOldFrame->Canvas());
    StretchBlt(*FOldFrame, 0, 0, FPictureRect.Right, FPictureRect.Bottom, under, 0, 0,
               under.Width(), under.Height(), SRCCOPY);
  }
  if (Busy() && Manual() && !FStopping.load(std::memory_order_relaxed)) BuildFrame();
}

// ---------------------------------------------------------------------------------------
// The surface and the screen

void TCustomVeloxa::Invalidate() {
  InvalidateRect(ClientRect());
}

void TCustomVeloxa::InvalidateRect(const TRect& rect) {
  const TRect r = IntersectRect(rect, ClientRect());
  if (r.IsEmpty()) return;
  {
    std::lock_guard frame(FFrameLock);
    const TRegion add = TRegion::FromRect(r);
    if (FInvalid.IsNull()) FInvalid = TRegion::MakeEmpty();
    CombineRgn(FInvalid, FInvalid, add, RGN_OR);
  }
  update(ToQRect(r));
}

void TCustomVeloxa::SyncSurfaceSize() {
  const int w = width(), h = height();
  if (FSurface.Width() == w && FSurface.Height() == h) return;
  {
    std::lock_guard frame(FFrameLock);
    FSurface.SetSize(w, h);
    FInvalid = TRegion::FromRect({0, 0, w, h});
  }
  update();
}

void TCustomVeloxa::UpdateSurface() {
  std::lock_guard frame(FFrameLock);
  if (FInvalid.IsNull() || FInvalid.IsEmpty()) return;
  TRegion area = std::move(FInvalid);
  const TRect box = area.Bounds();
  const TRect& D = FDisplayRect;
  if (!FScreen.Empty() && box.Left >= D.Left && box.Top >= D.Top && box.Right <= D.Right &&
      box.Bottom <= D.Bottom) {
    // Inside the display rectangle, which is what frame updates ask for: one stretch of the
    // display buffer, no frame and no background.
    TCanvasLock lockScreen(FScreen.Canvas());
    StretchBlt(FSurface, D.Left, D.Top, D.Width(), D.Height(), FScreen, 0, 0, FPictureRect.Right,
               FPictureRect.Bottom, SRCCOPY);
    return;
  }
  TSaveClip save(FSurface.Canvas());
  SelectClipRgn(FSurface, area);
  PaintDisplay(FSurface.Canvas());
}

void TCustomVeloxa::RequestPresent() {
  const TRect r = IntersectRect(FDisplayRect, ClientRect());
  if (!r.IsEmpty()) update(ToQRect(r));
}

void TCustomVeloxa::paintEvent(QPaintEvent* e) {
  Guarded([&] {
    SyncSurfaceSize();
    std::lock_guard frame(FFrameLock);
    UpdateSurface();
    if (FSurface.Empty()) return;
    // The surface as it lies in memory: Format_RGB32 has the same byte order, so Qt draws
    // it without a conversion.
    const QImage image(reinterpret_cast<const uchar*>(FSurface.Bits()), FSurface.Width(),
                       FSurface.Height(), qsizetype(FSurface.Width()) * 4, QImage::Format_RGB32);
    QPainter painter(this);
    for (const QRect& r : e->region()) painter.drawImage(r.topLeft(), image, r);
  });
}

void TCustomVeloxa::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Guarded([this] {
    SyncSurfaceSize();
    CalcDisplayRect();
    if (!FScreen.Empty()) Invalidate();
  });
}

}  // namespace vx
