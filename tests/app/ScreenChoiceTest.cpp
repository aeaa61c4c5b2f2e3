// The choice of screen for full screen, on two offscreen screens: "Left" (800 × 600 at 0, 0)
// and "Right" (1024 × 768 at 800, 0).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>
#include <thread>

#include "app/ScreenChoice.h"
#include "tests/support/WaitUntil.h"

namespace vx::test {
namespace {

// Checks how screens are listed with labels, how a remembered name resolves to a screen, and how a
// window is put full screen on a given one. The fixture looks up both screens by name before each
// test and skips when either is absent, so the test bodies can use a looked-up screen without a
// null check. A window's place is settled through events, so the tests show or move a window, wait
// with WaitUntil, and only then compare.
QScreen* Named(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  return nullptr;
}

class ScreenChoice : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running at all, so the exact counts and
  // geometries below are compared only where both screens exist.
  void SetUp() override {
    if (Named(QStringLiteral("Left")) == nullptr || Named(QStringLiteral("Right")) == nullptr)
      GTEST_SKIP() << "needs the two offscreen screens that the test program sets up";
  }
};

TEST_F(ScreenChoice, ListsEveryScreenWithALabel) {
  const auto screens = ListScreens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].Name, QStringLiteral("Left"));
  EXPECT_EQ(screens[0].Label, QStringLiteral("1: Left (800 × 600)"));
  EXPECT_EQ(screens[0].Geometry, QRect(0, 0, 800, 600));
  EXPECT_EQ(screens[1].Name, QStringLiteral("Right"));
  EXPECT_EQ(screens[1].Label, QStringLiteral("2: Right (1024 × 768)"));
  EXPECT_EQ(screens[1].Geometry, QRect(800, 0, 1024, 768));
}

TEST_F(ScreenChoice, TargetIsTheChosenScreenWhileItIsThereElseTheWindows) {
  QWidget window;
  window.setGeometry(900, 100, 300, 200);  // on the right-hand screen
  window.show();
  ASSERT_TRUE(
      WaitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
  // The window spans x 900 to 1199, wholly inside Right, which starts at 800. Without this wait
  // the rows that fall back to the window's own screen could be compared too early.
  ASSERT_TRUE(WaitUntil([&] { return ScreenNameOf(&window) == QStringLiteral("Right"); }));
  const struct {
    const char* Chosen;
    const char* Expected;
  } cases[] = {
      {"", "Right"},        // no choice: the window's own screen
      {"Left", "Left"},     // the chosen one
      {"Right", "Right"},   //
      {"HDMI-9", "Right"},  // a screen no longer attached: the window's own
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Chosen);
    QScreen* target = FullScreenTarget(&window, QString::fromUtf8(k.Chosen));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->name(), QString::fromUtf8(k.Expected));
  }
  // Moved to the other screen, the window's own screen follows.
  window.move(100, 100);
  ASSERT_TRUE(WaitUntil([&] { return ScreenNameOf(&window) == QStringLiteral("Left"); }));
  // With no name given the answer follows the window as it is at the time of the call: the same
  // empty choice gave Right before the move.
  EXPECT_EQ(FullScreenTarget(&window, QString())->name(), QStringLiteral("Left"));
}

TEST_F(ScreenChoice, FullScreenCoversTheTargetScreen) {
  // Right comes first because the window starts on Left and has to change screens; Left then
  // covers the case where it is already there. Each turn uses a fresh window.
  for (const char* name : {"Right", "Left"}) {
    SCOPED_TRACE(name);
    QScreen* target = Named(QString::fromUtf8(name));
    QWidget window;
    window.setGeometry(100, 100, 300, 200);  // starts on the left-hand screen
    ShowFullScreenOn(&window, target);
    ASSERT_TRUE(WaitUntil([&] { return window.geometry() == target->geometry(); }))
        << window.geometry().x() << "," << window.geometry().y() << " " << window.geometry().width()
        << "×" << window.geometry().height();
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(window.screen(), target);
  }
}

}  // namespace
}  // namespace vx::test
