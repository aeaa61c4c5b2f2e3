// What lies over the display: the hint on entering full screen and the caption. Both are
// small boxes that clicks pass through; neither may cost the display a frame.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/FullScreenHint.h"
#include "app/OverlayLabel.h"
#include "app/ShowCaption.h"
#include "control/Veloxa.h"
#include "tests/support/WaitUntil.h"

namespace vx::test {
namespace {

void ShowAndWaitForExposure(QWidget& w) {
  w.show();
  ASSERT_TRUE(WaitUntil([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }));
}

// Counts the paints a widget gets and where they were.
struct TPaintLog : QObject {
  explicit TPaintLog(QWidget& w) { w.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Regions.push_back(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
  std::vector<QRegion> Regions;
};

TEST(FullScreenHint, CentredOverTheDisplayClicksPassThroughThenFades) {
  QWidget display;
  display.resize(400, 300);
  ShowAndWaitForExposure(display);
  TFullScreenHint hint(&display);
  TOverlayLabel* label = hint.Label();
  EXPECT_FALSE(hint.Showing());

  hint.Show();
  EXPECT_TRUE(hint.Showing());
  EXPECT_EQ(label->Text(), QStringLiteral("Esc or double-click to leave"));
  EXPECT_EQ(label->Opacity(), 1.0);
  EXPECT_LE(std::abs(label->geometry().center().x() - 200), 1);
  EXPECT_LE(std::abs(label->geometry().center().y() - 150), 1);
  // A double-click on the hint is a double-click on the display beneath.
  EXPECT_EQ(display.childAt(label->geometry().center()), nullptr);

  // The display goes full screen (grows): the hint stays in its middle.
  display.resize(1000, 700);
  EXPECT_LE(std::abs(label->geometry().center().x() - 500), 1);
  EXPECT_LE(std::abs(label->geometry().center().y() - 350), 1);

  // It fades, then goes.
  hint.SetTimes(40, 120);
  hint.Show();
  double lowest = 1.0;
  ASSERT_TRUE(WaitUntil([&] {
    if (hint.Showing()) lowest = std::min(lowest, label->Opacity());
    return !hint.Showing();
  }));
  EXPECT_GT(lowest, 0.0);
  EXPECT_LT(lowest, 1.0);

  // Shown again, it starts afresh; taken away, it goes at once.
  hint.Show();
  EXPECT_TRUE(hint.Showing());
  EXPECT_EQ(label->Opacity(), 1.0);
  hint.Hide();
  EXPECT_FALSE(hint.Showing());
}

// One threaded transition on a shown control, with the hint shown and fading during it or
// without it: what the control presented and where it was repainted.
struct TRun {
  TPresentStats Stats;
  QRect Display, Hint;
  std::vector<QRegion> Paints;
  size_t HintPaints = 0;
};

TRun RunTransition(bool withHint) {
  // The picture is shown unscaled in the middle, so that the display rectangle is a small
  // part of the control and a repaint of the whole control would show.
  TRun run;
  TVeloxa c;
  c.resize(320, 240);
  c.SetCenter(true);
  c.SetStretch(false);
  c.SetStyle(1);
  c.SetThreaded(true);
  c.SetExactTiming(false);
  c.SetStep(1);
  c.SetDelay(10);
  TBitmap picture(120, 90);
  for (int32_t y = 0; y < 90; ++y)
    for (int32_t x = 0; x < 120; ++x) picture.SetPixel(x, y, TPixel(x * 2 + y * 512));
  c.Picture().Bitmap().Assign(picture);
  ShowAndWaitForExposure(c);
  TFullScreenHint hint(&c);
  hint.SetTimes(150, 300);  // shown, then fading, while the transition runs

  bool stopped = false;
  c.OnStop = [&](TCustomVeloxa&) { stopped = true; };
  QCoreApplication::processEvents();
  TPaintLog paints(c);
  TPaintLog hintPaints(*hint.Label());
  c.ResetPresentStats();
  if (withHint) hint.Show();
  c.Start();
  EXPECT_TRUE(WaitUntil([&] { return stopped && !hint.Showing(); }));
  run.Stats = c.PresentStats();
  const TRect d = c.DisplayRect();
  run.Display = QRect(d.Left, d.Top, d.Width(), d.Height());
  run.Hint = hint.Label()->geometry();
  run.Paints = paints.Regions;
  run.HintPaints = hintPaints.Regions.size();
  return run;
}

TEST(FullScreenHint, FramesAllReachTheScreenAndOnlyTheirAreaIsRepainted) {
  const TRun plain = RunTransition(false);
  const TRun run = RunTransition(true);
  ASSERT_EQ(run.Display, QRect(100, 75, 120, 90));
  EXPECT_TRUE(run.Hint.intersects(run.Display));
  EXPECT_FALSE(run.Display.contains(run.Hint));  // so that its own repaints show apart

  const TPresentStats& s = run.Stats;
  EXPECT_GT(s.Composed, 50u);
  EXPECT_EQ(s.Composed, plain.Stats.Composed);
  EXPECT_EQ(s.Presented, s.Composed);
  EXPECT_EQ(s.Skipped, 0u);
  EXPECT_EQ(s.OutOfOrder, 0u);
  EXPECT_EQ(s.LastPresented, s.LastComposed);
  // The hint was drawn over the frames and faded; the control was repainted beyond the
  // display rectangle and the hint's area no more often than without the hint (once, as the
  // transition starts).
  EXPECT_GT(run.HintPaints, 6u);
  EXPECT_EQ(plain.HintPaints, 0u);
  auto beyond = [](const TRun& r, const QRegion& allowed) {
    size_t n = 0;
    for (const QRegion& p : r.Paints) n += p.subtracted(allowed).isEmpty() ? 0 : 1;
    return n;
  };
  const QRegion allowed = QRegion(run.Display).united(run.Hint);
  EXPECT_EQ(beyond(run, allowed), beyond(plain, allowed));
  EXPECT_LE(beyond(plain, allowed), 1u);
  size_t framePaints = 0;
  for (const QRegion& r : run.Paints) framePaints += r.contains(run.Display) ? 1 : 0;
  EXPECT_GE(framePaints, size_t(s.Composed));
}

TEST(ShowCaption, Texts) {
  const struct {
    const char* Name;
    int Index, Count;
    const char* Expected;
  } cases[] = {
      {"beach.jpg", 3, 14, "beach.jpg\n3 of 14"},
      {"only.bmp", 1, 1, "only.bmp\n1 of 1"},
      {"beach.jpg", 0, 0, "beach.jpg"},    // place unknown: the name alone
      {"beach.jpg", 15, 14, "beach.jpg"},  // a place outside the list is not made up
      {"", 1, 2, ""},                      // nothing on show
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Expected);
    EXPECT_EQ(TShowCaption::CaptionText(QString::fromUtf8(k.Name), k.Index, k.Count),
              QString::fromUtf8(k.Expected));
  }
}

TEST(ShowCaption, OffUntilSwitchedOnThenInTheBottomLeftCorner) {
  QWidget display;
  display.resize(400, 300);
  ShowAndWaitForExposure(display);
  TShowCaption caption(&display);
  TOverlayLabel* label = caption.Label();
  constexpr int m = TOverlayLabel::kMargin;

  caption.SetPicture(QStringLiteral("beach.jpg"), 3, 14);
  EXPECT_FALSE(caption.On());
  EXPECT_FALSE(label->isVisible());

  caption.SetOn(true);
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->Text(), QStringLiteral("beach.jpg\n3 of 14"));
  EXPECT_EQ(label->geometry().left(), m);
  EXPECT_EQ(label->geometry().bottom() + 1, 300 - m);
  EXPECT_EQ(display.childAt(label->geometry().center()), nullptr);

  display.resize(900, 650);
  EXPECT_EQ(label->geometry().left(), m);
  EXPECT_EQ(label->geometry().bottom() + 1, 650 - m);

  // A name far too long for the display loses its middle rather than running off it.
  caption.SetPicture(QString(400, QLatin1Char('x')) + QStringLiteral(".jpg"), 1, 2);
  EXPECT_LE(label->geometry().right() + 1, 900 - m);
  EXPECT_TRUE(label->isVisible());

  caption.SetPicture(QString(), 0, 0);  // nothing on show
  EXPECT_FALSE(label->isVisible());
  caption.SetPicture(QStringLiteral("beach.jpg"), 4, 14);
  EXPECT_TRUE(label->isVisible());
  caption.SetOn(false);
  EXPECT_FALSE(label->isVisible());
}

}  // namespace
}  // namespace vx::test
