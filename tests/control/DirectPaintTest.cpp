// A frame shown at its own size is painted straight from the frame; one stretched into a
// display rectangle of another size goes through the surface. Either way a paint shows the
// frame in the display rectangle and the surface around it, and the surface, when read,
// holds the frame.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QRegion>

#include "tests/control/Harness.h"

namespace vx::test {
namespace {

constexpr TColor kColor = 0x00302010;
constexpr int32_t W = 40, H = 30;

struct TCase {
  const char* Name;
  int32_t CW, CH;
  bool Stretch, Center;
  int32_t FrameWidth;
};

const TCase kCases[] = {
    {"own size, centred, framed", 64, 48, false, true, 3},
    {"own size, filling the client", W, H, false, false, 0},
    {"own size, larger than the client", 30, 20, false, false, 0},
    {"stretched larger", 64, 48, true, false, 0},
    {"stretched smaller", 25, 19, true, false, 0},
};

// A control showing a W × H picture whose every pixel has its own value, after one
// non-threaded step.
void ShowUniqueFrame(TVeloxa& c, const TCase& k) {
  c.resize(k.CW, k.CH);
  c.SetColor(kColor);
  c.SetStretch(k.Stretch);
  c.SetCenter(k.Center);
  c.SetFrameWidth(k.FrameWidth);
  c.grab();  // takes the size set above, which a hidden control does only when painted
  SetUniquePicture(c.Picture(), W, H, kNewTag);
  c.SetStyle(1);
  c.SetThreaded(false);
  c.SetStep(100);
  c.Start();
  ASSERT_FALSE(c.Busy());
}

// The frame as the display rectangle shows it, on a client-sized image (unset elsewhere).
TImage FrameShown(const TVeloxa& c, const TCase& k) {
  TBitmap frame(W, H);
  FillUnique(frame, kNewTag);
  TImage shown(k.CW, k.CH, 0xDEADBEEF);
  const TRect D = c.DisplayRect();
  ModelStretch(shown, TImage(frame), D.Left, D.Top, D.Width(), D.Height(), 0, 0, W, H);
  return shown;
}

bool InDisplay(const TVeloxa& c, int x, int y) {
  const TRect D = c.DisplayRect();
  return x >= D.Left && y >= D.Top && x < D.Right && y < D.Bottom;
}

TEST(DirectPaint, APaintShowsTheFrameAndTheSurfaceShowsItWhenRead) {
  for (const TCase& k : kCases) {
    SCOPED_TRACE(k.Name);
    TVeloxa c;
    ShowUniqueFrame(c, k);
    const TImage frame = FrameShown(c, k);
    const bool asIs = !k.Stretch;

    // Painted before anything reads the surface: where the frame is shown as it is, the
    // paint takes it from the frame alone. Into an image without alpha the frame arrives
    // as valid RGB32, 0xFF in the top byte, which a copy of our reserved byte is not.
    QImage rgb(k.CW, k.CH, QImage::Format_RGB32);
    rgb.fill(0u);
    c.render(&rgb);
    QImage premultiplied(k.CW, k.CH, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(Qt::transparent);
    c.render(&premultiplied);
    const QImage grabbed = c.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const TBitmap& surface = c.Surface();
    int wrongFrame = 0, wrongAround = 0, notOpaque = 0;
    for (int y = 0; y < k.CH; ++y) {
      const auto* rgbRow = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
      for (int x = 0; x < k.CW; ++x) {
        const uint32_t expected = InDisplay(c, x, y) ? frame.At(x, y) : surface.Pixel(x, y);
        const uint32_t colour = expected & 0xFFFFFFu;
        if (InDisplay(c, x, y) && asIs && rgbRow[x] != (0xFF000000u | colour)) ++wrongFrame;
        if ((rgbRow[x] & 0xFFFFFFu) != colour) ++wrongAround;
        if (premultiplied.pixel(x, y) != (0xFF000000u | colour)) ++notOpaque;
        if ((grabbed.pixel(x, y) & 0xFFFFFFu) != colour) ++wrongAround;
      }
    }
    EXPECT_EQ(wrongFrame, 0) << "display pixels not written as opaque frame pixels";
    EXPECT_EQ(wrongAround, 0) << "pixels unlike the frame or the surface";
    EXPECT_EQ(notOpaque, 0) << "pixels of an alpha target wrong or not opaque";

    // The surface itself holds the frame in the display rectangle.
    const TRect shown = IntersectRect(c.DisplayRect(), {0, 0, k.CW, k.CH});
    TImage expected(shown.Width(), shown.Height());
    for (int32_t y = 0; y < shown.Height(); ++y)
      for (int32_t x = 0; x < shown.Width(); ++x)
        expected.At(x, y) = frame.At(shown.Left + x, shown.Top + y);
    EXPECT_TRUE(SameImages(expected, SurfacePart(c.Surface(), shown)));
  }
}

TEST(DirectPaint, APartialPaintAtAnOffsetWritesOnlyItsRegion) {
  // The frame is written into the target directly: the painter's offset and clip must hold
  // for it as they do for Qt's own drawing.
  TVeloxa c;
  const TCase k = kCases[0];
  ShowUniqueFrame(c, k);
  const TImage frame = FrameShown(c, k);
  const QPoint offset(7, 5);
  const QRect part(10, 8, 30, 20);  // across the display rectangle's top-left corner
  const QRegion region = QRegion(part) + QRegion(QRect(50, 40, 6, 5));
  constexpr uint32_t kUntouched = 0xFF123456u;
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    SCOPED_TRACE(format);
    QImage target(80, 60, format);
    target.fill(kUntouched);
    c.render(&target, offset, region);
    const TBitmap& surface = c.Surface();
    int wrong = 0;
    for (int y = 0; y < target.height(); ++y)
      for (int x = 0; x < target.width(); ++x) {
        // render() puts the region's top-left corner at the offset.
        const QPoint at = QPoint(x, y) - offset + region.boundingRect().topLeft();
        uint32_t expected = kUntouched;
        if (region.contains(at))
          expected = 0xFF000000u | ((InDisplay(c, at.x(), at.y()) ? frame.At(at.x(), at.y())
                                                                  : surface.Pixel(at.x(), at.y())) &
                                    0xFFFFFFu);
        wrong += target.pixel(x, y) != expected ? 1 : 0;
      }
    EXPECT_EQ(wrong, 0) << "of " << target.width() * target.height() << " pixels";
  }
}

TEST(DirectPaint, TheSurfaceFollowsTheFrameWhenTheLayoutMoves) {
  // Painted straight from the frame, then the display rectangle moves: the surface shows
  // the frame at the new place, and the background where it was.
  TVeloxa c;
  const TCase k = kCases[0];
  ShowUniqueFrame(c, k);
  c.grab();
  c.SetCenter(false);
  c.grab();
  const TRect D = c.DisplayRect();
  ASSERT_EQ(D.Left, 3);
  TBitmap frame(W, H);
  FillUnique(frame, kNewTag);
  EXPECT_TRUE(SameImages(TImage(frame), SurfacePart(c.Surface(), D)));
  EXPECT_EQ(c.Surface().Pixel(k.CW - 1, k.CH - 1), ColorToPixel(kColor));
}

}  // namespace
}  // namespace vx::test
