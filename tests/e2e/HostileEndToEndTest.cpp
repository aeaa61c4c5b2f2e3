// The real program on a virtual X server against hostile folders: pictures that cannot be
// read, names no careful program expects, and a folder that disappears while the show
// runs. Each error is reported in a message box; after it the program goes on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/X11Session.h"

namespace vx::e2e {
namespace {

namespace fs = std::filesystem;

class HostileEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    FWork = fs::temp_directory_path() /
            ("pictavia-hostile-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(FWork);
    fs::create_directories(Pictures());
    FServer = TXServer::Start((FWork / "xvfb.log").string());
    if (!FServer) GTEST_SKIP() << "no X server can be started here (Xvfb)";
    ASSERT_TRUE(HaveProgram("xdotool")) << "xdotool is missing: run scripts/install-deps";
  }
  void TearDown() override {
    FProgram.reset();
    FServer.reset();
    std::error_code ignored;
    fs::remove_all(FWork, ignored);
  }

  fs::path Pictures() const { return FWork / "pictures"; }
  void CopySample(const std::string& name) {
    fs::copy_file(fs::path(VX_SAMPLE_DIR) / name, Pictures() / name);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Pictures() / name, std::ios::binary) << bytes;
  }
  void Start() {
    std::vector<std::string> env = FServer->Environment();
    env.push_back("XDG_CONFIG_HOME=" + (FWork / "config").string());
    FProgram =
        std::make_unique<TProcess>(std::vector<std::string>{VX_PICTAVIA_BIN, Pictures().string()},
                                   env, (FWork / "pictavia.log").string());
  }
  std::string Log() const {
    std::ifstream in(FWork / "pictavia.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool MainWindowShown() const { return !FServer->FindWindows("^Pictavia$").empty(); }

  // Answers every message box that comes, within `most`, until none has come for `quiet`
  // after the last one (or, with `first`, after the start); returns how many there were,
  // or −1 when the program ended meanwhile.
  int AnswerBoxes(std::chrono::seconds quiet, std::chrono::seconds most, bool first = false) {
    int answered = 0;
    const auto end = std::chrono::steady_clock::now() + most;
    auto lastBox = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
      if (!FProgram->Running()) return -1;
      const std::vector<std::string> boxes = FServer->FindWindows("^TVeloxa Demo$");
      if (boxes.empty()) {
        if ((answered > 0 || first) && std::chrono::steady_clock::now() - lastBox > quiet) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        continue;
      }
      FServer->Tool({"xdotool", "windowfocus", "--sync", boxes.front()});
      FServer->Tool({"xdotool", "key", "Return"});
      WaitFor([&] { return FServer->FindWindows("^TVeloxa Demo$").size() < boxes.size(); },
              std::chrono::seconds(10));
      ++answered;
      lastBox = std::chrono::steady_clock::now();
    }
    return answered;
  }

  fs::path FWork;
  std::unique_ptr<TXServer> FServer;
  std::unique_ptr<TProcess> FProgram;
};

TEST_F(HostileEndToEnd, BrokenPicturesWithAwkwardNamesAreReportedAndTheShowGoesOn) {
  CopySample("01-dusk.jpg");
  CopySample("02-ripples.jpg");
  Write("line\nbreak.jpg", std::string(3000, '\x5A'));
  Write("caf\xE9 \xFF.bmp", "BM not really");
  // A BMP header that claims 100000 x 100000 pixels.
  std::string huge = "BM";
  huge.resize(54, '\0');
  huge[10] = 54, huge[14] = 40, huge[26] = 1, huge[28] = 24;
  huge[18] = '\xA0', huge[19] = '\x86', huge[20] = '\x01';
  huge[22] = '\xA0', huge[23] = '\x86', huge[24] = '\x01';
  Write("huge.bmp", huge);
  Write("empty.wmf", "");
  Start();
  ASSERT_TRUE(WaitFor([&] { return MainWindowShown() || !FProgram->Running(); })) << Log();
  ASSERT_TRUE(FProgram->Running()) << Log();

  // Four broken pictures: a box for each, unless one came while another was open (then its
  // message went to standard error instead).
  const int boxes = AnswerBoxes(std::chrono::seconds(8), std::chrono::seconds(120));
  ASSERT_GE(boxes, 1) << Log();
  EXPECT_LE(boxes, 4) << Log();
  EXPECT_TRUE(FProgram->Running()) << Log();
  EXPECT_TRUE(MainWindowShown());
}

TEST_F(HostileEndToEnd, AFolderThatDisappearsWhileTheShowRunsIsSurvived) {
  for (const char* name : {"01-dusk.jpg", "02-ripples.jpg", "03-pattern.jpg"}) CopySample(name);
  Start();
  ASSERT_TRUE(WaitFor([&] { return MainWindowShown() || !FProgram->Running(); })) << Log();
  ASSERT_TRUE(FProgram->Running()) << Log();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  fs::remove_all(Pictures());

  // The next read fails and is reported; the show then has nothing left and stops.
  const int boxes = AnswerBoxes(std::chrono::seconds(8), std::chrono::seconds(120));
  ASSERT_GE(boxes, 1) << Log();
  EXPECT_TRUE(FProgram->Running()) << Log();
  EXPECT_TRUE(MainWindowShown());
  // Nothing more comes: the show has stopped.
  EXPECT_EQ(AnswerBoxes(std::chrono::seconds(4), std::chrono::seconds(6), true), 0) << Log();
}

}  // namespace
}  // namespace vx::e2e
