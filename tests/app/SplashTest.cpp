// The splash window and the pictures built into the program.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "app/EmbeddedPictures.h"
#include "app/Splash.h"
#include "tests/app/AppHarness.h"

namespace vx::test {
namespace {

TEST(EmbeddedPictures, TheSplashPictureAndTheTileHaveTheirSizes) {
  TPicture splash, tile;
  LoadSplashPicture(splash);
  LoadTilePicture(tile);
  EXPECT_EQ(splash.Width(), 450);
  EXPECT_EQ(splash.Height(), 260);
  EXPECT_EQ(tile.Width(), 128);
  EXPECT_EQ(tile.Height(), 128);
}

TEST(Splash, AnyArgumentSuppressesIt) {
  std::unique_ptr<TSplashForm> splash = ShowSplash({"some-folder"});
  ASSERT_NE(splash, nullptr);
  EXPECT_FALSE(splash->isVisible());
  const TVeloxa* veloxa = Child<TVeloxa>(*splash, "Veloxa");
  EXPECT_EQ(veloxa->Style(), 52);  // never played
  EXPECT_EQ(veloxa->Progress(), 0);
}

TEST(Splash, WithoutArgumentsItIsCentredAndPlaysOneTransitionToItsEnd) {
  std::unique_ptr<TSplashForm> splash = ShowSplash({});
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->size(), QSize(450, 260));
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(splash->pos(), QPoint(screen.x() + (screen.width() - 450) / 2,
                                  screen.y() + (screen.height() - 260) / 2));

  TVeloxa& v = *Child<TVeloxa>(*splash, "Veloxa");
  EXPECT_GE(v.Style(), 1);
  EXPECT_LE(v.Style(), 172);
  EXPECT_FALSE(v.Busy());
  EXPECT_EQ(v.Progress(), 100);
  EXPECT_EQ(v.BgMode(), bmCentered);
  // This platform cannot read the screen: the background is the window's colour.
  EXPECT_EQ(v.BgPicture().Graphic(), nullptr);

  // The transition ended on the built-in picture, shown at its own size.
  TPicture picture;
  LoadSplashPicture(picture);
  const TBitmap& expected = dynamic_cast<TBitmapGraphic&>(*picture.Graphic()).Bitmap();
  ASSERT_EQ(v.DisplayRect(), (TRect{0, 0, 450, 260}));
  EXPECT_TRUE(SameImages(TImage(expected), SurfacePart(v.Surface(), v.DisplayRect())));
}

}  // namespace
}  // namespace vx::test
