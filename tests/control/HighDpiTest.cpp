// On a desktop scaled to 200 % (this program runs with QT_SCALE_FACTOR=2), a picture with
// as many pixels as the display has device pixels is shown pixel for pixel, while the
// control's published geometry stays in logical units.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "control/Veloxa.h"

namespace vx::test {
namespace {

TEST(HighDpi, EveryDevicePixelOfThePictureIsShown) {
  TVeloxa c;
  c.resize(40, 30);
  ASSERT_EQ(c.devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  c.SetStretch(true);
  c.SetProportional(true);
  c.SetFrameWidth(0);
  // Every pixel its own colour, 80 × 60: the display's device pixels.
  TBitmap picture(80, 60);
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 80; ++x)
      picture.SetPixel(x, y, TPixel(0x010000 * x + 0x000100 * y + 7));
  c.Picture().Bitmap().Assign(picture);
  c.SetStyle(1);
  c.SetThreaded(false);
  c.SetStep(100);
  c.Start();  // one step: the picture is shown
  ASSERT_FALSE(c.Busy());
  // Published in logical units.
  EXPECT_EQ(c.DisplayRect().Width(), 40);
  EXPECT_EQ(c.DisplayRect().Height(), 30);

  const QImage shown = c.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(80, 60));
  int wrong = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      wrong += (shown.pixel(x, y) & 0xFFFFFFu) != (picture.Pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
  EXPECT_EQ(wrong, 0) << "of 4800 device pixels";
}

}  // namespace
}  // namespace vx::test
