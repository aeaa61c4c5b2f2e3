// The real program on a virtual X server: the window appears, the show moves by itself,
// full screen comes and goes, a broken picture is survived, and the splash shows centred.
// Skipped only where no X server can be started.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/X11Session.h"

namespace vx::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = VX_PICTAVIA_BIN;
const std::string kSamples = VX_SAMPLE_DIR;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    FWork = fs::temp_directory_path() / ("pictavia-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(FWork);
    fs::create_directories(FWork / "pictures");
    FServer = TXServer::Start((FWork / "xvfb.log").string());
    if (!FServer) GTEST_SKIP() << "no X server can be started here (Xvfb)";
    // Without these tools the test cannot look at the screen: that is a broken setup, not
    // a reason to skip.
    for (const char* tool : {"xdotool", "xev"})
      ASSERT_TRUE(HaveProgram(tool)) << tool << " is missing: run scripts/install-deps";
  }

  void TearDown() override {
    FProgram.reset();
    FWindowManager.reset();
    FServer.reset();
    std::error_code ignored;
    fs::remove_all(FWork, ignored);
  }

  std::string Pictures() const { return (FWork / "pictures").string(); }

  void CopySample(const std::string& name, const std::string& as = "") {
    fs::copy_file(fs::path(kSamples) / name, FWork / "pictures" / (as.empty() ? name : as));
  }

  void Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{kProgram};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The program's settings go to the test's folder, never the user's.
    std::vector<std::string> env = FServer->Environment();
    env.push_back("XDG_CONFIG_HOME=" + (FWork / "config").string());
    FProgram = std::make_unique<TProcess>(argv, env, (FWork / "pictavia.log").string());
  }

  // A window manager, as on a desktop: it frames, places and maps the windows itself.
  void StartWindowManager() {
    ASSERT_TRUE(HaveProgram("openbox")) << "openbox is missing: run scripts/install-deps";
    FWindowManager =
        std::make_unique<TProcess>(std::vector<std::string>{"openbox"}, FServer->Environment(),
                                   (FWork / "openbox.log").string());
    // It has taken over once it owns the screen's window-manager selection.
    ASSERT_TRUE(WaitFor([&] {
      return FServer->Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"})
                 .Output.find("window id") != std::string::npos;
    }));
  }

  // A message box of the program with that title, once it is on the screen.
  std::optional<TGeometry> Box(const std::string& title) {
    std::optional<TGeometry> found;
    WaitFor([&] {
      for (const std::string& id : FServer->FindWindows("^" + title + "$"))
        if ((found = FServer->ScreenGeometry(id))) return true;
      return !FProgram->Running();
    });
    return found;
  }

  // Whether the box's face is drawn: mostly a light face with dark text on it, not black.
  bool BoxDrawn(const TGeometry& box) const {
    const std::optional<TScreenImage> shot = FServer->Screenshot();
    if (!shot) return false;
    size_t light = 0, dark = 0, black = 0;
    const std::vector<uint32_t> pixels = shot->Crop(box.X, box.Y, box.Width, box.Height);
    for (uint32_t p : pixels) {
      const int l = int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      light += l > 180;
      dark += l < 100;
      black += p == 0;
    }
    return black < pixels.size() / 4 && light > pixels.size() / 2 && dark > pixels.size() / 200;
  }

  std::string ProgramLog() const {
    std::ifstream in(FWork / "pictavia.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The main window, once it is on the screen.
  std::optional<TGeometry> MainWindow() {
    std::optional<TGeometry> found;
    WaitFor([&] {
      for (const std::string& id : FServer->FindWindows("^Pictavia$")) {
        const std::optional<TGeometry> g = FServer->Geometry(id);
        // The main window, not the display on its own in full screen.
        if (g && g->Width < TXServer::kWidth) {
          found = g;
          return true;
        }
      }
      return !FProgram->Running();
    });
    return found;
  }

  // A window of the program that covers the whole screen.
  bool FullScreenShown() const {
    for (const std::string& id : FServer->FindWindows("^Pictavia$")) {
      const std::optional<TGeometry> g = FServer->Geometry(id);
      if (g && g->X == 0 && g->Y == 0 && g->Width == TXServer::kWidth &&
          g->Height == TXServer::kHeight)
        return true;
    }
    return false;
  }

  // The first status panel ("Showing: …") as pixels.
  std::vector<uint32_t> ShowingPanel(const TGeometry& w) const {
    const std::optional<TScreenImage> shot = FServer->Screenshot();
    if (!shot) return {};
    return shot->Crop(w.X + 4, w.Y + w.Height - 18, 144, 14);
  }

  void DoubleClick(int x, int y) const {
    // No --sync: it waits in vain when the pointer is there already. The X server handles
    // the move before the clicks that follow it.
    ASSERT_EQ(FServer->Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}).Status,
              0);
    ASSERT_EQ(FServer->Tool({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"}).Status, 0);
  }

  fs::path FWork;
  std::unique_ptr<TXServer> FServer;
  std::unique_ptr<TProcess> FProgram;
  std::unique_ptr<TProcess> FWindowManager;
};

// The box comes while transitions run behind it, under a window manager.
TEST_F(EndToEnd, UnderAWindowManagerAMessageBoxIsDrawnWhileTheShowRuns) {
  StartWindowManager();
  CopySample("01-dusk.jpg");
  CopySample("02-ripples.jpg");
  {
    std::ifstream in(fs::path(kSamples) / "03-pattern.jpg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(FWork / "pictures" / "03-broken.jpg", std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size() / 2));
  }
  Start({Pictures()});
  const std::optional<TGeometry> box = Box("TVeloxa Demo");
  ASSERT_TRUE(box) << ProgramLog();
  // Its face and text are on the screen while transitions go on behind it.
  EXPECT_TRUE(WaitFor([&] { return BoxDrawn(*box); }, std::chrono::seconds(10)))
      << "the box stayed undrawn\n"
      << ProgramLog();
  EXPECT_TRUE(FProgram->Running());
}

TEST_F(EndToEnd, AShowStartedOnAnEmptyFolderStartsWhenAFolderWithPicturesIsPicked) {
  StartWindowManager();
  fs::create_directories(FWork / "empty");
  for (const char* name : {"01-dusk.jpg", "02-ripples.jpg", "03-pattern.jpg"}) CopySample(name);
  Start({(FWork / "empty").string()});
  const std::optional<TGeometry> warning = Box("Warning");
  ASSERT_TRUE(warning) << ProgramLog();
  // The warning stands in the middle of the screen.
  EXPECT_NEAR(warning->X + warning->Width / 2, TXServer::kWidth / 2, 40);
  EXPECT_NEAR(warning->Y + warning->Height / 2, TXServer::kHeight / 2, 60);
  ASSERT_EQ(FServer->Tool({"xdotool", "key", "Return"}).Status, 0);
  ASSERT_TRUE(MainWindow()) << ProgramLog();
  const std::optional<TGeometry> window = Box("Pictavia");
  ASSERT_TRUE(window) << ProgramLog();
  const std::vector<uint32_t> before = ShowingPanel(*window);

  // The Images tab, its folder button, and the folder typed into the dialog.
  const auto click = [&](int x, int y) {
    FServer->Tool({"xdotool", "mousemove", std::to_string(window->X + x),
                   std::to_string(window->Y + y), "click", "1"});
  };
  click(129, 12);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  click(106, 44);
  ASSERT_TRUE(WaitFor([&] {
    return !FServer->FindWindows("^Select folder of images for slide show:$").empty();
  })) << ProgramLog();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_EQ(FServer->Tool({"xdotool", "type", "--delay", "20", Pictures() + "/"}).Status, 0);
  ASSERT_EQ(FServer->Tool({"xdotool", "key", "Return"}).Status, 0);

  // A picture comes by itself, one display interval later.
  std::vector<uint32_t> panel;
  EXPECT_TRUE(WaitFor(
      [&] {
        panel = ShowingPanel(*window);
        return !panel.empty() && panel != before;
      },
      std::chrono::seconds(20)))
      << ProgramLog();
}

TEST_F(EndToEnd, KeysPauseTheShowShowTheNextPictureAndGoFullScreen) {
  for (const char* name : {"01-dusk.jpg", "02-ripples.jpg", "03-pattern.jpg"}) CopySample(name);
  Start({Pictures()});
  const std::optional<TGeometry> window = MainWindow();
  ASSERT_TRUE(window) << ProgramLog();
  ASSERT_EQ(
      FServer
          ->Tool({"xdotool", "windowfocus", "--sync", FServer->FindWindows("^Pictavia$").front()})
          .Status,
      0);
  ASSERT_EQ(FServer->Tool({"xdotool", "key", "p"}).Status, 0);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  // Paused: the panel stands still for several display intervals.
  const std::vector<uint32_t> paused = ShowingPanel(*window);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(ShowingPanel(*window), paused) << "the show went on while paused";
  // Right shows the next picture now.
  ASSERT_EQ(FServer->Tool({"xdotool", "key", "Right"}).Status, 0);
  EXPECT_TRUE(WaitFor([&] { return ShowingPanel(*window) != paused; }, std::chrono::seconds(10)));
  ASSERT_EQ(FServer->Tool({"xdotool", "key", "F11"}).Status, 0);
  EXPECT_TRUE(WaitFor([&] { return FullScreenShown(); }, std::chrono::seconds(20)));
  ASSERT_EQ(FServer->Tool({"xdotool", "key", "Escape"}).Status, 0);
  EXPECT_TRUE(WaitFor([&] { return !FullScreenShown(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(FProgram->Running());
}

TEST_F(EndToEnd, TheWindowAppearsAndTheShowMovesOnByItself) {
  for (const char* name : {"01-dusk.jpg", "02-ripples.jpg", "03-pattern.jpg"}) CopySample(name);
  Start({Pictures()});
  const std::optional<TGeometry> window = MainWindow();
  ASSERT_TRUE(window) << ProgramLog();
  EXPECT_GE(window->Width, 600);
  EXPECT_GE(window->Height, 400);
  EXPECT_GE(window->X, 0);
  EXPECT_LE(window->X + window->Width, TXServer::kWidth);

  // Every turn names another picture in the first status panel: wait for two turns.
  std::vector<uint32_t> panel = ShowingPanel(*window);
  ASSERT_FALSE(panel.empty());
  for (int turn = 1; turn <= 2; ++turn) {
    const std::vector<uint32_t> before = panel;
    ASSERT_TRUE(WaitFor([&] {
      panel = ShowingPanel(*window);
      return !panel.empty() && panel != before;
    })) << "turn "
        << turn << " never came\n"
        << ProgramLog();
  }
  EXPECT_TRUE(FProgram->Running());

  // A picture is on show: the display holds far more than a couple of colours.
  const std::optional<TScreenImage> shot = FServer->Screenshot();
  ASSERT_TRUE(shot);
  const std::vector<uint32_t> display =
      shot->Crop(window->X + 230, window->Y + 10, window->Width - 240, window->Height - 60);
  EXPECT_GT(std::set<uint32_t>(display.begin(), display.end()).size(), 50u);
}

TEST_F(EndToEnd, ADoubleClickGoesFullScreenAndEscapeOrAnotherDoubleClickComesBack) {
  CopySample("01-dusk.jpg");
  CopySample("02-ripples.jpg");
  Start({Pictures()});
  const std::optional<TGeometry> window = MainWindow();
  ASSERT_TRUE(window) << ProgramLog();
  const int x = window->X + 220 + (window->Width - 220) / 2, y = window->Y + window->Height / 2;

  DoubleClick(x, y);
  ASSERT_TRUE(WaitFor([&] { return FullScreenShown(); })) << ProgramLog();
  // No frame and no background picture: the corner away from the picture is black.
  ASSERT_TRUE(WaitFor([&] {
    const std::optional<TScreenImage> shot = FServer->Screenshot();
    if (!shot) return false;
    for (uint32_t p : shot->Crop(TXServer::kWidth - 24, TXServer::kHeight - 24, 24, 24))
      if (p != 0) return false;
    return true;
  }));

  ASSERT_EQ(FServer->Tool({"xdotool", "key", "Escape"}).Status, 0);
  ASSERT_TRUE(WaitFor([&] { return !FullScreenShown(); })) << ProgramLog();
  std::optional<TGeometry> back = MainWindow();

  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width, window->Width);

  DoubleClick(x, y);
  ASSERT_TRUE(WaitFor([&] { return FullScreenShown(); })) << ProgramLog();
  DoubleClick(TXServer::kWidth / 2, TXServer::kHeight / 2);
  ASSERT_TRUE(WaitFor([&] { return !FullScreenShown(); })) << ProgramLog();
  EXPECT_TRUE(FProgram->Running());
}

TEST_F(EndToEnd, ATruncatedPictureIsReportedAndTheProgramGoesOn) {
  CopySample("01-dusk.jpg");
  {
    // The second picture, cut off after half of its bytes.
    std::ifstream in(fs::path(kSamples) / "02-ripples.jpg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(FWork / "pictures" / "02-broken.jpg", std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size() / 2));
  }
  Start({Pictures()});
  ASSERT_TRUE(MainWindow()) << ProgramLog();

  // With two pictures the broken one is read at the latest while the first is shown.
  std::string box;
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<std::string> boxes = FServer->FindWindows("^TVeloxa Demo$");
    if (!boxes.empty()) box = boxes.front();
    return !box.empty() || !FProgram->Running();
  })) << ProgramLog();
  ASSERT_TRUE(FProgram->Running()) << ProgramLog();
  ASSERT_FALSE(box.empty());

  ASSERT_EQ(FServer->Tool({"xdotool", "windowfocus", "--sync", box}).Status, 0);
  ASSERT_EQ(FServer->Tool({"xdotool", "key", "Return"}).Status, 0);
  ASSERT_TRUE(WaitFor([&] { return FServer->FindWindows("^TVeloxa Demo$").empty(); }));
  // The show goes on: still running, the window still there, a little later too.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_TRUE(FProgram->Running()) << ProgramLog();
  EXPECT_TRUE(MainWindow());
  EXPECT_TRUE(FServer->FindWindows("^TVeloxa Demo$").empty()) << "the broken picture came back";
}

// What `xev -root -event substructure` saw of the top-level windows.
struct TWindowEvents {
  struct TWindow {
    TGeometry Last;
    std::optional<TGeometry> MappedAt;
    int MapOrder = -1;
    bool Gone = false;
  };
  std::map<std::string, TWindow> Windows;

  static TWindowEvents Parse(const std::string& log) {
    TWindowEvents result;
    const std::regex geometry(
        R"(window (0x[0-9a-f]+), \((-?\d+),(-?\d+)\), width (\d+), height (\d+))");
    const std::regex mapped(R"(^MapNotify event.*\n.*window (0x[0-9a-f]+))");
    const std::regex gone(R"(^(UnmapNotify|DestroyNotify) event.*\n.*window (0x[0-9a-f]+))");
    // Events are separated by blank lines.
    std::istringstream in(log);
    std::string event, line;
    int order = 0;
    auto handle = [&](const std::string& e) {
      std::smatch m;
      if (e.rfind("CreateNotify", 0) == 0 || e.rfind("ConfigureNotify", 0) == 0) {
        if (std::regex_search(e, m, geometry))
          result.Windows[m[1]].Last = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                                       std::stoi(m[5])};
      } else if (std::regex_search(e, m, mapped)) {
        TWindow& w = result.Windows[m[1]];
        if (!w.MappedAt) {
          w.MappedAt = w.Last;
          w.MapOrder = order++;
        }
      } else if (std::regex_search(e, m, gone)) {
        result.Windows[m[2]].Gone = true;
      }
    };
    while (std::getline(in, line)) {
      if (line.empty()) {
        if (!event.empty()) handle(event);
        event.clear();
      } else {
        event += event.empty() ? line : "\n" + line;
      }
    }
    if (!event.empty()) handle(event);
    return result;
  }
};

TEST_F(EndToEnd, WithoutArgumentsTheSplashAppearsCentredBeforeTheMainWindow) {
  const std::string events = (FWork / "xev.log").string();
  TProcess watcher({"stdbuf", "-oL", "xev", "-root", "-event", "substructure"},
                   FServer->Environment(), events);
  {
    // The watcher prints nothing until something happens: a little window of another
    // program shows when it listens.
    TProcess probe({"xmessage", "-timeout", "30", "probe"}, FServer->Environment(),
                   (FWork / "probe.log").string());
    ASSERT_TRUE(WaitFor([&] { return fs::exists(events) && fs::file_size(events) > 0; }))
        << "xev saw nothing";
  }

  Start({});  // opens the program's own folder, where the sample pictures lie
  const std::optional<TGeometry> window = MainWindow();
  ASSERT_TRUE(window) << ProgramLog();

  TWindowEvents seen;
  const TWindowEvents::TWindow* splash = nullptr;
  const TWindowEvents::TWindow* main = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    std::ifstream in(events);
    std::stringstream s;
    s << in.rdbuf();
    seen = TWindowEvents::Parse(s.str());
    splash = main = nullptr;
    for (const auto& [id, w] : seen.Windows) {
      if (!w.MappedAt) continue;
      if (w.MappedAt->Width == 450 && w.MappedAt->Height == 260) splash = &w;
      if (w.MappedAt->Width == window->Width && w.MappedAt->Height == window->Height) main = &w;
    }
    return splash != nullptr && main != nullptr && splash->Gone;
  })) << "no 450 x 260 window was shown and closed again\n"
      << ProgramLog();
  EXPECT_EQ(splash->MappedAt->X, (TXServer::kWidth - 450) / 2);
  EXPECT_EQ(splash->MappedAt->Y, (TXServer::kHeight - 260) / 2);
  EXPECT_LT(splash->MapOrder, main->MapOrder);
  EXPECT_TRUE(FProgram->Running());
}

}  // namespace
}  // namespace vx::e2e
