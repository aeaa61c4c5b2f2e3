// The screensaver held off on a real X server (Xvfb) with a short time-out (`xset s 2`):
// the saver comes on by itself, goes off and stays off while a program holds it off with
// the inhibitor (which here, on a session bus without desktop services, resets the X
// screensaver), and comes on again once the program lets go. The saver's state is read
// through the MIT-SCREEN-SAVER extension, apart from the code under test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/e2e/X11Session.h"
#include "tests/runtime/PrivateSessionBus.h"
#include "tests/runtime/X11SaverState.h"

namespace vx::e2e {
namespace {

constexpr int kTimeoutSeconds = 2;
constexpr int kHoldMs = 7000;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ScreenSaverOnX11, StaysOffWhileHeldAndComesBackAfter) {
  // Names of this process's own: other checkouts run this test on the same machine, and a
  // probe of theirs would truncate and rewrite the log this one reads.
  const std::string folder = ::testing::TempDir() + std::to_string(getpid()) + "-";
  // The logs are kept for a failed run to be read, and removed after a passing one.
  struct TLogs {
    std::string Folder;
    ~TLogs() {
      if (::testing::Test::HasFailure()) return;
      std::remove((Folder + "vx-saver-xvfb.log").c_str());
      std::remove((Folder + "vx-saver-probe.log").c_str());
    }
  } logs{folder};
  auto server = TXServer::Start(folder + "vx-saver-xvfb.log");
  if (server == nullptr) GTEST_SKIP() << "no X server (Xvfb) can be started here";
  auto saver = TX11SaverState::Open(server->Display());
  ASSERT_NE(saver, nullptr) << "the X server has no MIT-SCREEN-SAVER extension";
  ASSERT_EQ(server->Tool({"xset", "s", std::to_string(kTimeoutSeconds), "0"}).Status, 0)
      << "xset (x11-xserver-utils) could not set the screensaver time-out";

  // Left alone, the saver comes on: the test can see it.
  ASSERT_TRUE(WaitFor([&] { return saver->On(); }, std::chrono::seconds(30)));

  std::string error;
  auto bus = test::TPrivateSessionBus::Start(error);
  ASSERT_NE(bus, nullptr) << error;
  std::vector<std::string> env = server->Environment();
  env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus->Address());
  const std::string output = folder + "vx-saver-probe.log";
  TProcess probe({VX_INHIBIT_PROBE_BIN, std::to_string(kHoldMs)}, env, output);
  ASSERT_TRUE(WaitFor([&] { return ReadFile(output).find("holding") != std::string::npos; },
                      std::chrono::seconds(30)))
      << ReadFile(output);
  EXPECT_NE(ReadFile(output).find("holding x11"), std::string::npos) << ReadFile(output);

  // Held off: the saver goes off at once and stays off, for several of its time-outs.
  ASSERT_TRUE(WaitFor([&] { return !saver->On(); }, std::chrono::seconds(10)));
  const auto heldFrom = std::chrono::steady_clock::now();
  int samples = 0, onSamples = 0;
  while (ReadFile(output).find("released") == std::string::npos && probe.Running()) {
    ++samples;
    onSamples += saver->On() ? 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const auto held = std::chrono::steady_clock::now() - heldFrom;
  ASSERT_TRUE(probe.Running()) << ReadFile(output);
  EXPECT_GE(held, std::chrono::seconds(3 * kTimeoutSeconds));
  EXPECT_GT(samples, 20);
  EXPECT_EQ(onSamples, 0);

  // Let go: the saver comes back.
  EXPECT_TRUE(WaitFor([&] { return saver->On(); }, std::chrono::seconds(30)));
  probe.Stop();
}

}  // namespace
}  // namespace vx::e2e
