// The real program under Wayland, on a headless Weston: its window appears and the slide
// show goes on in it, picture after picture; started with --full-screen, the show covers
// the whole screen, panel included. Started without arguments, the program also shows its
// splash first, which under Wayland cannot read what lies behind it.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/wayland/WestonSession.h"

namespace vx::e2e {
namespace {

constexpr int kPanel = 40;  // Weston's panel along the top, with its clock

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TChanges {
  int Count = 0;
  std::chrono::steady_clock::duration Span{};  // from the first change to the last
  std::optional<QImage> Last;                  // the last screenshot
};

// Watches `area` of the screen for up to 40 s, until it changed three times over at least
// 4 s (longer than one transition and its display interval) or the program ended.
TChanges WatchChanges(const TWeston& weston, TProcess& program, const QRect& area) {
  TChanges out;
  const int threshold = area.width() * area.height() / 30;
  std::optional<QImage> previous = weston.Screenshot();
  using TClock = std::chrono::steady_clock;
  std::optional<TClock::time_point> firstChange, lastChange;
  const auto end = TClock::now() + std::chrono::seconds(40);
  while (previous && TClock::now() < end && program.Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto shot = weston.Screenshot();
    if (!shot) continue;
    if (ChangedPixels(*previous, *shot, area) > threshold) {
      ++out.Count;
      if (!firstChange) firstChange = TClock::now();
      lastChange = TClock::now();
    }
    previous = shot;
    if (out.Count >= 3 && *lastChange - *firstChange >= std::chrono::seconds(4)) break;
  }
  if (firstChange) out.Span = *lastChange - *firstChange;
  out.Last = previous;
  return out;
}

TEST(Wayland, TheWindowAppearsAndTheShowAdvances) {
  std::string why;
  auto weston = TWeston::Start(why);
  if (weston == nullptr) GTEST_SKIP() << why;
  const std::optional<QImage> desktop = weston->Screenshot();
  ASSERT_TRUE(desktop.has_value());

  const std::string log = ::testing::TempDir() + "vx-pictavia-wayland.log";
  TProcess program({VX_PICTAVIA_BIN}, weston->Environment(), log);

  // The main window (674 × 477 as designed) maps: a large part of the desktop changes.
  QRect window;
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto shot = weston->Screenshot();
        if (shot) window = ChangedArea(*desktop, *shot, kPanel);
        return window.width() >= 600 && window.height() >= 420;
      },
      std::chrono::seconds(60)))
      << "no window; changed area " << window.width() << "×" << window.height() << "\n"
      << ReadFile(log);

  // The show advances: the window's content changes again and again, over a span longer
  // than one transition and its display interval (about 2 s with the settings at start).
  const TChanges changes = WatchChanges(*weston, program, window);
  ASSERT_TRUE(changes.Last.has_value());
  changes.Last->save(QString::fromStdString(::testing::TempDir() + "vx-pictavia-wayland.png"));
  ASSERT_TRUE(program.Running()) << ReadFile(log);
  ASSERT_GT(changes.Count, 0) << "the window never changed\n" << ReadFile(log);
  EXPECT_GE(changes.Count, 3);
  EXPECT_GE(changes.Span, std::chrono::seconds(4)) << ReadFile(log);
  program.Stop();
}

TEST(Wayland, FullScreenCoversTheWholeScreenAndTheShowGoesOn) {
  std::string why;
  auto weston = TWeston::Start(why);
  if (weston == nullptr) GTEST_SKIP() << why;
  const std::optional<QImage> desktop = weston->Screenshot();
  ASSERT_TRUE(desktop.has_value());

  const std::string log = ::testing::TempDir() + "vx-pictavia-wayland-full.log";
  TProcess program({VX_PICTAVIA_BIN, "--full-screen", VX_SAMPLE_DIR}, weston->Environment(), log);

  // Full screen lies over everything, Weston's panel too: nearly every pixel of the panel
  // and of the screen differs from the empty desktop. (A window, however large, leaves the
  // panel alone.)
  const QRect screen(0, 0, TWeston::kWidth, TWeston::kHeight);
  const QRect panel(0, 0, TWeston::kWidth, kPanel);
  int panelChanged = 0, screenChanged = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        const auto shot = weston->Screenshot();
        if (!shot) return false;
        panelChanged = ChangedPixels(*desktop, *shot, panel);
        screenChanged = ChangedPixels(*desktop, *shot, screen);
        return panelChanged >= panel.width() * panel.height() * 9 / 10 &&
               screenChanged >= screen.width() * screen.height() * 9 / 10;
      },
      std::chrono::seconds(60)))
      << "not full screen: " << panelChanged << " of the panel's and " << screenChanged
      << " of the screen's pixels changed\n"
      << ReadFile(log);

  // The show goes on over the whole screen.
  const TChanges changes = WatchChanges(*weston, program, screen);
  ASSERT_TRUE(changes.Last.has_value());
  changes.Last->save(QString::fromStdString(::testing::TempDir() + "vx-pictavia-wayland-full.png"));
  ASSERT_TRUE(program.Running()) << ReadFile(log);
  EXPECT_GE(changes.Count, 3) << ReadFile(log);
  EXPECT_GE(changes.Span, std::chrono::seconds(4)) << ReadFile(log);
  // Still full screen after the show moved on.
  EXPECT_GE(ChangedPixels(*desktop, *changes.Last, panel), panel.width() * panel.height() * 9 / 10);
  program.Stop();
}

}  // namespace
}  // namespace vx::e2e
