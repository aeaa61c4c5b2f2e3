// The virtual X server the end-to-end tests run on: it serves every client, also one that
// connects just as the last other client leaves (as the program does right after the
// harness's readiness probe), and its screenshots show what the screen shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "tests/e2e/X11Session.h"

namespace vx::e2e {
namespace {

std::string Log() {
  return ::testing::TempDir() + "vx-session-xvfb-" + std::to_string(getpid()) + ".log";
}

TEST(XServer, ServesClientsThatConnectWhileTheLastOtherOneLeaves) {
  auto server = TXServer::Start(Log());
  if (!server) GTEST_SKIP() << "no X server can be started here (Xvfb)";
  ASSERT_TRUE(HaveProgram("xprop")) << "xprop is missing: run scripts/install-deps";
  // Three loops of short-lived clients: again and again one of them leaves as the last
  // client while another is connecting. A server that resets then drops the newcomer.
  const std::string loop =
      "(i=0; while [ $i -lt 100 ]; do xprop -root -len 1 WM_NAME >/dev/null 2>&1 "
      "|| echo refused; i=$((i+1)); done) & ";
  const TCommandResult r = server->Tool({"sh", "-c", loop + loop + loop + "wait"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Output, "") << "connections refused by the server";
}

TEST(XServer, AScreenshotShowsTheScreenInItsOwnColours) {
  auto server = TXServer::Start(Log());
  if (!server) GTEST_SKIP() << "no X server can be started here (Xvfb)";
  ASSERT_TRUE(HaveProgram("xsetroot")) << "xsetroot is missing: run scripts/install-deps";
  // Red, green and blue all differ, so swapped channels show.
  ASSERT_EQ(server->Tool({"xsetroot", "-solid", "#123456"}).Status, 0);
  const std::optional<TScreenImage> shot = server->Screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width, TXServer::kWidth);
  EXPECT_EQ(shot->Height, TXServer::kHeight);
  // Corners and a pixel inside, away from the pointer in the middle.
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{TXServer::kWidth - 1, 0}, std::pair{0, TXServer::kHeight - 1},
        std::pair{TXServer::kWidth - 1, TXServer::kHeight - 1}, std::pair{100, 700}})
    EXPECT_EQ(shot->At(x, y), 0x123456u) << "at " << x << "," << y;
}

}  // namespace
}  // namespace vx::e2e
