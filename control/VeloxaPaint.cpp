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

#include <algorithm>
#include <utility>

#include "control/CustomVeloxa.h"
#include "control/DrawTiled.h"
#include "raster/MulDiv.h"
#include "raster/Raster.h"
#include "runtime/Application.h"
#include "runtime/QtTypes.h"

namespace vx {

// ---------------------------------------------------------------------------------------
// Layout

void TCustomVeloxa::CalcDisplayRect() {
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
  if (!D.IsEmpty()) {
    // The background under the display rectangle: the client's background painted into a
    // bitmap of the display rectangle's size, shifted so that D's corner lands at (0, 0).
    TBitmap under(D.Width(), D.Height());
    TRect shifted = ClientRect();
    OffsetRect(shifted, -D.Left, -D.Top);
    PaintBackground(under.Canvas(), shifted);
    // The timer thread reads the old frame at the start of each frame, under this lock.
    TBitmap& oldFrame = FTransition.OldFrame();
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

void TCustomVeloxa::TakeFinishedFrame() {
  const TRect& D = FDisplayRect;
  const bool took = FHandOff.TakeNew(
      [&](const TBitmap& frame, uint32_t serial, TPresentClock::time_point composedAt) {
        if (!frame.Empty())
          StretchBlt(FSurface, D.Left, D.Top, D.Width(), D.Height(), frame, 0, 0, frame.Width(),
                     frame.Height(), SRCCOPY);
        FSurfaceSerial = serial;
        FSurfaceComposedAt = composedAt;
      });
  // The display rectangle is up to date now: no paint of it is pending.
  if (took && !FInvalid.IsNull() && !FInvalid.IsEmpty()) {
    const TRegion shown = TRegion::FromRect(D);
    CombineRgn(FInvalid, FInvalid, shown, RGN_DIFF);
  }
}

void TCustomVeloxa::UpdateSurface() {
  if (FInvalid.IsNull() || FInvalid.IsEmpty()) return;
  TRegion area = std::move(FInvalid);
  const TRect box = area.Bounds();
  const TRect& D = FDisplayRect;
  if (!FPictureRect.IsEmpty() && box.Left >= D.Left && box.Top >= D.Top && box.Right <= D.Right &&
      box.Bottom <= D.Bottom) {
    // Inside the display rectangle, which is what frame updates ask for: one stretch of the
    // display buffer, no frame and no background.
    FHandOff.Read([&](const TBitmap& frame) {
      StretchBlt(FSurface, D.Left, D.Top, D.Width(), D.Height(), frame, 0, 0, frame.Width(),
                 frame.Height(), SRCCOPY);
    });
    return;
  }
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

void TCustomVeloxa::paintEvent(QPaintEvent* e) {
  Guarded([&] {
    SyncSurfaceSize();
    TakeFinishedFrame();
    UpdateSurface();
    if (FSurface.Empty()) return;
    // The surface as it lies in memory: Format_RGB32 has the same byte order, so Qt draws
    // it without a conversion.
    const QImage image = BitmapImage(std::as_const(FSurface));
    QPainter painter(this);
    for (const QRect& r : e->region()) painter.drawImage(r.topLeft(), image, r);
    PaintDeviceDisplay(painter, e->region());
    // Qt copies a Format_RGB32 image as it is, our reserved byte included, and takes that
    // byte for opaque. Into a buffer with an alpha channel (every window under Wayland)
    // that byte becomes the pixel's alpha: make the painted pixels opaque again, keeping
    // their colours (black beneath a pixel adds nothing to it).
    const QPaintDevice* target = painter.paintEngine()->paintDevice();
    if (target == nullptr || target->devType() != QInternal::Image ||
        static_cast<const QImage*>(target)->hasAlphaChannel()) {
      painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
      for (const QRect& r : e->region()) painter.fillRect(r, Qt::black);
    }
    if (FSurfaceSerial != 0 && e->region().intersects(ToQRect(FDisplayRect)))
      FPresentCounters.FramePainted(FSurfaceSerial, FSurfaceComposedAt);
  });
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
