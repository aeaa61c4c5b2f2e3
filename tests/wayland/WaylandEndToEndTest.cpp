// The real program under Wayland, on a headless Weston: its window appears and the slide
// show goes on in it, picture after picture. Started without arguments, the program also
// shows its splash first, which under Wayland cannot read what lies behind it.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <fstream>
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
  const int threshold = window.width() * window.height() / 30;
  std::optional<QImage> previous = weston->Screenshot();
  ASSERT_TRUE(previous.has_value());
  using TClock = std::chrono::steady_clock;
  std::optional<TClock::time_point> firstChange, lastChange;
  int changes = 0;
  const auto end = TClock::now() + std::chrono::seconds(40);
  while (TClock::now() < end && program.Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto shot = weston->Screenshot();
    if (!shot) continue;
    if (ChangedPixels(*previous, *shot, window) > threshold) {
      ++changes;
      if (!firstChange) firstChange = TClock::now();
      lastChange = TClock::now();
    }
    previous = shot;
    if (changes >= 3 && *lastChange - *firstChange >= std::chrono::seconds(4)) break;
  }
  previous->save(QString::fromStdString(::testing::TempDir() + "vx-pictavia-wayland.png"));
  ASSERT_TRUE(program.Running()) << ReadFile(log);
  ASSERT_TRUE(firstChange.has_value()) << "the window never changed\n" << ReadFile(log);
  EXPECT_GE(changes, 3);
  EXPECT_GE(*lastChange - *firstChange, std::chrono::seconds(4)) << ReadFile(log);
  program.Stop();
}

}  // namespace
}  // namespace vx::e2e
