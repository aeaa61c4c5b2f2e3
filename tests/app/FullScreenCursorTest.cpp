// The cursor in full screen: hidden while the mouse stands still, shown as soon as it moves,
// and the widget's own cursor given back on leaving.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/FullScreenCursor.h"
#include "tests/support/WaitUntil.h"

namespace vx::test {
namespace {

void MoveMouse(QWidget& w, QPoint global) {
  QMouseEvent e(QEvent::MouseMove, w.mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &e);
}

bool Blank(const QWidget& w) {
  return w.testAttribute(Qt::WA_SetCursor) && w.cursor().shape() == Qt::BlankCursor;
}

TEST(FullScreenCursor, HiddenOnEnteringShownByAMoveHiddenAgainWhenStill) {
  QWidget display;
  display.resize(200, 150);
  display.show();
  TFullScreenCursor cursor(&display);
  cursor.SetHideAfter(50);
  EXPECT_FALSE(Blank(display));

  cursor.SetActive(true);
  EXPECT_TRUE(cursor.CursorHidden());
  EXPECT_TRUE(Blank(display));
  EXPECT_TRUE(display.hasMouseTracking());  // moves without a button must reach it

  MoveMouse(display, display.mapToGlobal(QPoint(10, 10)));
  EXPECT_FALSE(cursor.CursorHidden());
  EXPECT_FALSE(Blank(display));
  ASSERT_TRUE(WaitUntil([&] { return cursor.CursorHidden(); }));
  EXPECT_TRUE(Blank(display));

  // A move event where the mouse already was (the window system sends them when windows
  // map or restack under a still mouse) leaves it hidden.
  MoveMouse(display, display.mapToGlobal(QPoint(10, 10)));
  EXPECT_TRUE(cursor.CursorHidden());
  // A button or the wheel brings it back too.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), display.mapToGlobal(QPointF(10, 10)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&display, &press);
  EXPECT_FALSE(cursor.CursorHidden());
  ASSERT_TRUE(WaitUntil([&] { return cursor.CursorHidden(); }));
  QWheelEvent wheel(QPointF(10, 10), display.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&display, &wheel);
  EXPECT_FALSE(cursor.CursorHidden());
  ASSERT_TRUE(WaitUntil([&] { return cursor.CursorHidden(); }));
}

TEST(FullScreenCursor, LeavingGivesTheWidgetItsOwnCursorBack) {
  const struct {
    const char* Name;
    bool OwnCursor;
    bool Tracking;
  } cases[] = {{"no cursor of its own", false, false}, {"a cross, tracking on", true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    QWidget display;
    if (k.OwnCursor) display.setCursor(Qt::CrossCursor);
    display.setMouseTracking(k.Tracking);
    const Qt::CursorShape own = k.OwnCursor ? Qt::CrossCursor : Qt::ArrowCursor;
    TFullScreenCursor cursor(&display);
    cursor.SetHideAfter(10);
    for (bool movedFirst : {false, true}) {
      cursor.SetActive(true);
      EXPECT_TRUE(Blank(display));
      if (movedFirst) {
        MoveMouse(display, QPoint(31, 41));
        EXPECT_EQ(display.cursor().shape(), own);
      }
      cursor.SetActive(false);
      EXPECT_FALSE(cursor.CursorHidden());
      EXPECT_EQ(display.cursor().shape(), own);
      EXPECT_EQ(display.hasMouseTracking(), k.Tracking);
      // Inactive, moves and stillness change nothing.
      MoveMouse(display, QPoint(59, 26));
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      QCoreApplication::processEvents();
      EXPECT_FALSE(Blank(display));
    }
  }
}

TEST(FullScreenCursor, TheWidgetMayGoFirst) {
  // The helper belongs to the widget: destroying the widget while full screen is on takes
  // the helper with it, and its timer never fires on a widget that is gone.
  auto display = std::make_unique<QWidget>();
  auto* cursor = new TFullScreenCursor(display.get());
  const QPointer<QObject> helper(cursor);
  cursor->SetHideAfter(5);
  cursor->SetActive(true);
  MoveMouse(*display, QPoint(3, 4));
  display.reset();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
  while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents();
  EXPECT_TRUE(helper.isNull());
}

}  // namespace
}  // namespace vx::test
