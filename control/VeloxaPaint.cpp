// Layout, painting and presenting: where the frame is shown, how the rest of the client is
// painted, and how finished frames reach the surface and the surface the screen. All of it
// runs on the GUI thread, which alone touches the surface.
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRectF>
#include <QRegion>
#include <QResizeEvent>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "control/CustomVeloxa.h"
#include "control/DrawTiled.h"
#include "raster/MulDiv.h"
#include "raster/OpaqueRow.h"
#include "raster/Raster.h"
#include "runtime/Application.h"
#include "runtime/QtTypes.h"

namespace vx {

// ---------------------------------------------------------------------------------------
// Layout

void TCustomVeloxa::CalcDisplayRect() {
  // The surface's display rectangle is about to move: bring it up to date where it was.
  CatchUpSurface();
  // The area inside the frame. A client too small for its frame leaves no area rather than
  // one of negative size, which a stretch would turn into a mirrored picture.
  const int32_t CW = std::max(width() - 2 * FFrameWidth, 0);
  const int32_t CH = std::max(height() - 2 * FFrameWidth, 0);
  int32_t w = FPictureRect.Width(), h = FPictureRect.Height();
  if (FProportional && w > 0 && h > 0 && (FStretch || CW < w || CH < h)) {
    if (static_cast<long double>(CH) / h > static_cast<long double>(CW) / w) {
      h = MulDiv(h, CW, w);
      w = CW;
    } else {
      w = MulDiv(w, CH, h);
      h = CH;
    }
  } else if (FStretch) {
    w = CW;
    h = CH;
  }
  FDisplayRect = {0, 0, w, h};
  if (FCenter)
    OffsetRect(FDisplayRect, FFrameWidth + (CW - w) / 2, FFrameWidth + (CH - h) / 2);
  else
    OffsetRect(FDisplayRect, FFrameWidth, FFrameWidth);
  if (FOldFromBackground && FTransition.Prepared()) PaintOldFrameBackground();
}

bool TCustomVeloxa::CanAutoSize(int& NewWidth, int& NewHeight) {
  if (FPicture.Graphic() != nullptr && FAlign != alClient) {
    // The control's own border takes what lies between its size and its client's.
    if (FAlign != alTop && FAlign != alBottom)
      NewWidth = FPicture.Width() + 2 * FFrameWidth + (width() - ClientRect().Width());
    if (FAlign != alLeft && FAlign != alRight)
      NewHeight = FPicture.Height() + 2 * FFrameWidth + (height() - ClientRect().Height());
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
  // Drawing may touch the graphic; that is no change the control must answer.
  TChangeDetach detach(FBgPicture);
  const TGraphic* graphic = FBgPicture.Graphic();
  const TBackgroundMode mode = graphic != nullptr && !graphic->Empty() ? FBgMode : bmNone;
  Canvas.Brush() = {FColor, bsSolid};
  // Transparent parts of a graphic show the colour, not what the canvas held before.
  const bool underlay = mode != bmNone && graphic->Transparent();
  if (underlay) FillRect(Canvas, Rect);
  switch (mode) {
    case bmTiled:
      DrawTiled(Canvas, Rect, *graphic);
      break;
    case bmStretched:
      StretchDraw(Canvas, Rect, *graphic);
      break;
    case bmCentered: {
      const TRect R = Bounds(Rect.Left + (Rect.Width() - graphic->Width()) / 2,
                             Rect.Top + (Rect.Height() - graphic->Height()) / 2, graphic->Width(),
                             graphic->Height());
      StretchDraw(Canvas, R, *graphic);
      if (!underlay) {
        TSaveDC save(Canvas);
        ExcludeClipRect(Canvas, R.Left, R.Top, R.Right, R.Bottom);
        FillRect(Canvas, Rect);
      }
      break;
    }
    case bmNone:
      FillRect(Canvas, Rect);
      break;
  }
}

void TCustomVeloxa::PaintDisplay(TCanvas& Canvas) {
  const TRect client = ClientRect();
  if (FPictureRect.IsEmpty()) {
    PaintBackground(Canvas, client);
    return;
  }
  const TRect& D = FDisplayRect;
  if (RectVisible(Canvas, D)) {
    SetStretchBltMode(Canvas, COLORONCOLOR);
    FHandOff.Read([&](const TBitmap& frame) {
      StretchBlt(Canvas, D.Left, D.Top, D.Width(), D.Height(), frame.Canvas(), 0, 0, frame.Width(),
                 frame.Height(), SRCCOPY);
    });
  }
  TRect R = D;
  if (FFrameWidth != 0) {
    InflateRect(R, FFrameWidth, FFrameWidth);
    if (RectVisible(Canvas, R)) {
      // An inside-frame pen of the frame's width lays the band exactly between R and D.
      Canvas.Pen() = {FFrameColor, FFrameWidth, psInsideFrame, pmCopy};
      Canvas.Brush().Style = bsClear;
      Rectangle(Canvas, R.Left, R.Top, R.Right, R.Bottom);
    }
  }
  TSaveDC save(Canvas);
  ExcludeClipRect(Canvas, R.Left, R.Top, R.Right, R.Bottom);
  PaintBackground(Canvas, client);
}

void TCustomVeloxa::PaintOldFrameBackground() {
  const TRect& D = FDisplayRect;
  if (!FTransition.Prepared()) return;
  TBitmap& oldFrame = FTransition.OldFrame();
  if (!D.IsEmpty() && FPreparing && D.Width() == FPictureRect.Right &&
      D.Height() == FPictureRect.Bottom && !oldFrame.Canvas().HasClip()) {
    // While a transition is prepared no frame is composed, and a display rectangle of the
    // picture's size needs no stretch: the background goes straight into the old frame,
    // which is painted exactly as the bitmap below would be, without a bitmap of the
    // frame's size to map and copy. Where the client does not reach, it is black, as a
    // fresh bitmap is; the old frame's storage may hold an earlier transition's pixels.
    TRect shifted = ClientRect();
    OffsetRect(shifted, -D.Left, -D.Top);
    if (IntersectRect(shifted, oldFrame.BoundsRect()) != oldFrame.BoundsRect()) oldFrame.Fill(0);
    TCanvas& canvas = oldFrame.Canvas();
    // The canvas is the old frame's: what a handler set on it stays as it was.
    struct TKeepState {
      TCanvas& Canvas;
      TBrush Brush = Canvas.Brush();
      TPen Pen = Canvas.Pen();
      int StretchMode = Canvas.StretchMode();
      ~TKeepState() {
        Canvas.Brush() = Brush;
        Canvas.Pen() = Pen;
        Canvas.SetStretchMode(StretchMode);
      }
    } keep{canvas};
    canvas.Brush() = TBrush{};
    canvas.Pen() = TPen{};
    canvas.SetStretchMode(COLORONCOLOR);
    PaintBackground(canvas, shifted);
  } else if (!D.IsEmpty()) {
    // The background under the display rectangle: the client's background painted into a
    // bitmap of the display rectangle's size, shifted so that D's corner lands at (0, 0).
    TBitmap under(D.Width(), D.Height());
    TRect shifted = ClientRect();
    OffsetRect(shifted, -D.Left, -D.Top);
    PaintBackground(under.Canvas(), shifted);
    // The timer thread reads the old frame at the start of each frame, under this lock.
    TCanvasLock lockOld(oldFrame.Canvas());
    StretchBlt(oldFrame, 0, 0, FPictureRect.Right, FPictureRect.Bottom, under, 0, 0, under.Width(),
               under.Height(), SRCCOPY);
  }
  // A manual transition shows the new background at once (once it has begun).
  if (Busy() && Manual() && !FStopping && !FPreparing) BuildFrame();
}

// ---------------------------------------------------------------------------------------
// The surface and the screen

void TCustomVeloxa::Invalidate() {
  InvalidateRect(ClientRect());
}

void TCustomVeloxa::InvalidateRect(const TRect& rect) {
  const TRect r = IntersectRect(rect, ClientRect());
  if (r.IsEmpty()) return;
  const TRegion add = TRegion::FromRect(r);
  if (FInvalid.IsNull()) FInvalid = TRegion::MakeEmpty();
  CombineRgn(FInvalid, FInvalid, add, RGN_OR);
  update(ToQRect(r));
}

void TCustomVeloxa::SyncSurfaceSize() {
  const int w = width(), h = height();
  if (FSurface.Width() == w && FSurface.Height() == h) return;
  FSurface.SetSize(w, h);
  FInvalid = TRegion::FromRect({0, 0, w, h});
  update();
}

bool TCustomVeloxa::ShowsFrameAsIs(const TBitmap& frame) const {
  return !FPictureRect.IsEmpty() && !frame.Empty() && frame.Width() == FDisplayRect.Width() &&
         frame.Height() == FDisplayRect.Height();
}

void TCustomVeloxa::TakeFinishedFrame() {
  const TRect& D = FDisplayRect;
  const bool took = FHandOff.TakeNew(
      [&](const TBitmap& frame, uint32_t serial, TPresentClock::time_point composedAt) {
        FollowFrame(frame);
        FSurfaceSerial = serial;
        FSurfaceComposedAt = composedAt;
      });
  // The display rectangle is up to date now: no paint of it is pending.
  if (took && !FInvalid.IsNull() && !FInvalid.IsEmpty()) {
    const TRegion shown = TRegion::FromRect(D);
    CombineRgn(FInvalid, FInvalid, shown, RGN_DIFF);
  }
}

void TCustomVeloxa::FollowFrame(const TBitmap& frame) const {
  // A frame shown at its own size is painted straight from the hand-off; copying it into
  // the surface first would double the memory traffic of every frame.
  if (ShowsFrameAsIs(frame))
    FSurfaceBehind = true;
  else
    CopyFrameToSurface(frame);
}

void TCustomVeloxa::CopyFrameToSurface(const TBitmap& frame) const {
  const TRect& D = FDisplayRect;
  if (!frame.Empty())
    StretchBlt(FSurface, D.Left, D.Top, D.Width(), D.Height(), frame, 0, 0, frame.Width(),
               frame.Height(), SRCCOPY);
  FSurfaceBehind = false;
}

void TCustomVeloxa::CatchUpSurface() const {
  if (!FSurfaceBehind) return;
  // Read from within a paint of the surface (a PaintBackground of a derived class), the
  // surface may be clipped to the area painted: the whole display rectangle catches up.
  TSaveDC save(FSurface.Canvas());
  SelectClipRgn(FSurface, nullptr);
  FHandOff.Read([&](const TBitmap& frame) { CopyFrameToSurface(frame); });
}

const TBitmap& TCustomVeloxa::Surface() const {
  CatchUpSurface();
  return FSurface;
}

void TCustomVeloxa::UpdateSurface() {
  if (FInvalid.IsNull() || FInvalid.IsEmpty()) return;
  TRegion area = std::move(FInvalid);
  const TRect box = area.Bounds();
  const TRect& D = FDisplayRect;
  if (!FPictureRect.IsEmpty() && box.Left >= D.Left && box.Top >= D.Top && box.Right <= D.Right &&
      box.Bottom <= D.Bottom) {
    // Inside the display rectangle, which is what frame updates ask for: one stretch of the
    // display buffer, no frame and no background; none at all where paints take the frame
    // as it is.
    FHandOff.Read([&](const TBitmap& frame) { FollowFrame(frame); });
    return;
  }
  // Repainting all of the display rectangle brings it up to date; part of it leaves the
  // rest behind.
  const TRect shown = IntersectRect(D, ClientRect());
  const pixman_box32_t inside{shown.Left, shown.Top, shown.Right, shown.Bottom};
  if (shown.IsEmpty() ||
      pixman_region32_contains_rectangle(area.Native(), &inside) == PIXMAN_REGION_IN)
    FSurfaceBehind = false;
  TSaveDC save(FSurface.Canvas());
  SelectClipRgn(FSurface, area);
  PaintDisplay(FSurface.Canvas());
}

void TCustomVeloxa::RequestPresent() {
  const TRect r = IntersectRect(FDisplayRect, ClientRect());
  if (!r.IsEmpty()) update(ToQRect(r));
}

void TCustomVeloxa::PresentFrame() {
  // The timer thread may go on once this returns, however the paint went.
  struct TDone {
    TFrameHandOff& HandOff;
    ~TDone() { HandOff.Presented(); }
  } done{FHandOff};
  // The timer thread may compose the next frame meanwhile, into a screen of its own.
  FHandOff.PresentBegun();
  // Painted now rather than through update(): Qt would merge the request with later ones
  // and paint at its own time, by when the timer thread may have handed over further
  // frames. A hidden or minimised window paints nothing here; then the frame is simply not
  // shown, though the surface holds it.
  Guarded([&] {
    TakeFinishedFrame();
    const TRect r = IntersectRect(FDisplayRect, ClientRect());
    if (!r.IsEmpty()) repaint(ToQRect(r));
  });
}

void TCustomVeloxa::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FHandOff.SetVisible(true);
}

void TCustomVeloxa::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  FHandOff.SetVisible(false);
}

namespace {

// Calls f for the parts of r outside `hole`: r itself, or up to four bands around the hole.
template <class F>
void ForEachOutside(const QRect& r, const QRect& hole, F&& f) {
  const QRect in = r & hole;
  if (in.isEmpty()) {
    f(r);
    return;
  }
  const QRect bands[] = {QRect(r.left(), r.top(), r.width(), in.top() - r.top()),
                         QRect(r.left(), in.bottom() + 1, r.width(), r.bottom() - in.bottom()),
                         QRect(r.left(), in.top(), in.left() - r.left(), in.height()),
                         QRect(in.right() + 1, in.top(), r.right() - in.right(), in.height())};
  for (const QRect& band : bands)
    if (!band.isEmpty()) f(band);
}

// The image the painter paints on, when pixels may be written into it directly: 32 bits
// a pixel, one device pixel a logical one, reached by a whole-pixel shift (`offset`), as
// the window's buffer is under X11 and Wayland.
QImage* WritableTarget(QPainter& painter, QPoint& offset) {
  QPaintDevice* device = painter.paintEngine()->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
      format != QImage::Format_RGB32)
    return nullptr;
  const QTransform& t = painter.deviceTransform();
  if (image->devicePixelRatio() != 1.0 || t.type() > QTransform::TxTranslate ||
      t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()) || painter.hasClipping() ||
      painter.opacity() != 1.0)
    return nullptr;
  offset = QPoint(int(t.dx()), int(t.dy()));
  return image;
}

// Copies `from` of the frame to `at` on the target, every pixel made opaque on the way:
// our reserved byte is no alpha, but the window's buffer would take it for one. Only the
// painter's system clip is written, as a paint through the painter would be.
void CopyOpaque(QPainter& painter, QImage& target, const QPoint& offset, const TBitmap& frame,
                const QRect& from, const QPoint& at) {
  const QRegion clip = painter.paintEngine()->systemClip();
  QRect area = QRect(at + offset, from.size()) & target.rect();
  auto copy = [&](const QRect& r) {
    // The image is the painter's own target, in use: written through constBits, so that
    // it is not detached from the window's buffer.
    uchar* bits = const_cast<uchar*>(std::as_const(target).constBits());
    const qsizetype stride = target.bytesPerLine();
    const int sx = from.left() + r.left() - (at.x() + offset.x());
    const int sy = from.top() + r.top() - (at.y() + offset.y());
    for (int y = 0; y < r.height(); ++y) {
      auto* d = reinterpret_cast<uint32_t*>(bits + (r.top() + y) * stride) + r.left();
      const TPixel* s = frame.ScanLine(sy + y) + sx;
      CopyRowOpaque(d, s, r.width());
    }
  };
  if (clip.isEmpty()) {
    if (!area.isEmpty()) copy(area);
    return;
  }
  for (const QRect& c : clip) {
    const QRect r = c & area;
    if (!r.isEmpty()) copy(r);
  }
}

}  // namespace

void TCustomVeloxa::paintEvent(QPaintEvent* e) {
  Guarded([&] {
    SyncSurfaceSize();
    TakeFinishedFrame();
    UpdateSurface();
    if (FSurface.Empty()) return;
    const QRegion& region = e->region();
    // The surface as it lies in memory: Format_RGB32 has the same byte order, so Qt draws
    // it without a conversion.
    const QImage image = BitmapImage(std::as_const(FSurface));
    QPainter painter(this);
    const bool frameWritten = FSurfaceBehind && PaintAroundFrame(painter, image, region);
    if (!FSurfaceBehind)
      for (const QRect& r : region) painter.drawImage(r.topLeft(), image, r);
    PaintDeviceDisplay(painter, region);
    // Qt copies a Format_RGB32 image as it is, our reserved byte included, and takes that
    // byte for opaque. Into a buffer with an alpha channel (every window under Wayland, and
    // Qt's own buffer under X11) that byte becomes the pixel's alpha: make the painted
    // pixels opaque again, keeping their colours (black beneath a pixel adds nothing to it).
    // The frame written straight into the buffer is opaque already.
    const QPaintDevice* target = painter.paintEngine()->paintDevice();
    if (target == nullptr || target->devType() != QInternal::Image ||
        static_cast<const QImage*>(target)->hasAlphaChannel()) {
      painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
      const QRect hole = frameWritten ? ToQRect(FDisplayRect) : QRect();
      for (const QRect& r : region)
        ForEachOutside(r, hole, [&](const QRect& part) { painter.fillRect(part, Qt::black); });
    }
    if (FSurfaceSerial != 0 && region.intersects(ToQRect(FDisplayRect)))
      FPresentCounters.FramePainted(FSurfaceSerial, FSurfaceComposedAt);
  });
}

bool TCustomVeloxa::PaintAroundFrame(QPainter& painter, const QImage& surface,
                                     const QRegion& region) {
  // The display rectangle straight from the frame, everything around it from the surface.
  // Where PaintDeviceDisplay draws the display rectangle at the device's resolution, it is
  // left to that. True when the frame was written into the painter's image directly.
  const QPaintDevice* device = painter.device();
  const bool deviceDraws = device != nullptr && device->devicePixelRatioF() != 1.0;
  const QRect D = ToQRect(FDisplayRect);
  auto fromSurface = [&](const QRect& r) { painter.drawImage(r.topLeft(), surface, r); };
  bool written = false;
  FHandOff.Read([&](const TBitmap& frame) {
    if (!ShowsFrameAsIs(frame)) {
      // The layout no longer shows the frame as it is: the surface catches up here.
      CopyFrameToSurface(frame);
      for (const QRect& r : region) fromSurface(r);
      return;
    }
    for (const QRect& r : region) ForEachOutside(r, D, fromSurface);
    if (deviceDraws) return;
    QPoint offset;
    if (QImage* target = WritableTarget(painter, offset)) {
      // One pass from the frame into the window's buffer, instead of a copy and a second
      // pass that makes the pixels opaque.
      for (const QRect& r : region) {
        const QRect in = r & D;
        if (!in.isEmpty())
          CopyOpaque(painter, *target, offset, frame, in.translated(-D.topLeft()), in.topLeft());
      }
      written = true;
      return;
    }
    const QImage image = BitmapImage(frame);
    for (const QRect& r : region) {
      const QRect in = r & D;
      if (!in.isEmpty()) painter.drawImage(in.topLeft(), image, in.translated(-D.topLeft()));
    }
  });
  return written;
}

void TCustomVeloxa::PaintDeviceDisplay(QPainter& painter, const QRegion& region) {
  // Where a logical pixel is several device pixels (a desktop scaled to 150 % or 200 %), the
  // display rectangle is drawn from the frame itself rather than from the surface, so that
  // a picture prepared at the screen's resolution shows every one of its pixels. The
  // surface keeps the logical size, as everything the control publishes does.
  const QPaintDevice* device = painter.device();
  if (device == nullptr || device->devicePixelRatioF() == 1.0 || FPictureRect.IsEmpty()) return;
  const QRect D = ToQRect(FDisplayRect);
  if (!region.intersects(D)) return;
  FHandOff.Read([&](const TBitmap& frame) {
    if (frame.Empty()) return;
    painter.save();
    painter.setClipRegion(region);
    painter.drawImage(QRectF(D), BitmapImage(frame), QRectF(0, 0, frame.Width(), frame.Height()));
    painter.restore();
  });
}

void TCustomVeloxa::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Guarded([this] {
    SyncSurfaceSize();
    CalcDisplayRect();
    if (!FPictureRect.IsEmpty()) Invalidate();
  });
}

}  // namespace vx
