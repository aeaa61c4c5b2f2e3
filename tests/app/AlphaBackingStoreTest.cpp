// Under Wayland every window is painted into a buffer with an alpha channel, which the
// compositor blends over what lies beneath. The display must paint opaque pixels there, or
// its picture shows washed out or not at all.
#include <gtest/gtest.h>

#include <QImage>

#include "control/Veloxa.h"

namespace vx::test {
namespace {

TEST(AlphaBackingStore, TheDisplayPaintsOpaquePixels) {
  TVeloxa c;
  c.resize(64, 48);
  c.SetStretch(true);
  c.SetProportional(false);
  c.SetFrameWidth(0);
  TBitmap picture(16, 12);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 16; ++x)
      picture.SetPixel(x, y, TPixel(0x102030 + x * 0x0a0000 + y * 0x0a));
  c.Picture().Bitmap().Assign(picture);
  c.SetStyle(1);
  c.SetThreaded(false);
  c.SetStep(100);
  c.Start();  // one step: the picture is shown
  ASSERT_FALSE(c.Busy());

  for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    SCOPED_TRACE(format);
    QImage target(c.size(), format);
    target.fill(Qt::transparent);
    c.render(&target);
    const TBitmap& surface = c.Surface();
    int wrong = 0;
    for (int y = 0; y < target.height(); ++y)
      for (int x = 0; x < target.width(); ++x) {
        const QRgb p = target.pixel(x, y);
        const QRgb expected = 0xFF000000u | (surface.Pixel(x, y) & 0xFFFFFFu);
        wrong += p != expected ? 1 : 0;
      }
    EXPECT_EQ(wrong, 0) << "of " << target.width() * target.height() << " pixels";
  }
}

}  // namespace
}  // namespace vx::test
