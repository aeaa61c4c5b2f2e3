// veloxa-render on hostile files: the real program, started without a shell so that any
// name reaches it as it is. Each bad input gives one line on standard error that names
// the file, and status 1; nothing crashes or hangs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hostile/HostileFiles.h"

extern char** environ;

namespace vx::hostile {
namespace {

struct TRun {
  int Status = -1;  // exit status; −1 when killed or crashed
  std::string Err;
};

// Starts the program with these arguments, its output thrown away and its errors into
// errFile; as root and asked to, as the user nobody, for whom permissions apply. −1 when
// it could not be started.
pid_t Start(std::vector<std::string> argv, const fs::path& errFile, bool unprivileged) {
  const bool asNobody = unprivileged && RunningAsRoot();
  if (asNobody) {
    // nobody may not reach the build folder (a checkout under /root is root's alone), so
    // it runs a copy from the error file's folder, which it is let into.
    const fs::path folder = errFile.parent_path(), copy = folder / "veloxa-render";
    std::error_code ec;
    fs::copy_file(argv[0], copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return -1;
    const auto everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(copy, everyone, ec);
    if (!ec) fs::permissions(folder, everyone, fs::perm_options::add, ec);
    if (ec) return -1;
    argv[0] = copy.string();
  }
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  if (asNobody) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The error file is opened while still root: the folder is root's.
      const int out = ::open("/dev/null", O_WRONLY);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0 ||
          !BecomeNobody())
        ::_exit(126);
      ::execve(raw[0], raw.data(), environ);
      ::_exit(127);
    }
    return pid;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Runs the program with these arguments; one that runs for more than a minute is ended
// and counts as a failure.
TRun Render(const std::vector<std::string>& args, const fs::path& errFile,
            bool unprivileged = false) {
  std::vector<std::string> argv{VX_RENDER_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  TRun run;
  const pid_t pid = Start(argv, errFile, unprivileged);
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return run;
  }
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "veloxa-render hung";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  std::ifstream in(errFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  run.Err = s.str();
  return run;
}

TEST(HostileRender, EachBadPictureGivesOneLineNamingItAndStatusOne) {
  TScratchFolder folder("render");
  const std::string good = folder.Add("good.bmp", Encoded("BMP"));
  fs::create_directories(folder.Path() / "folder.jpg");
  const std::vector<std::pair<std::string, TBytes>> bad = {
      {"empty.jpg", {}},
      {"cut.jpg", Truncated(Encoded("JPEG"))},
      {"cut.bmp", Truncated(Encoded("BMP"))},
      {"noise.png", Garbage(5000)},
      {"huge.jpg", JpegClaiming(65500, 65500)},
      {"huge.bmp", BmpClaiming(100000, 100000)},
      {"hollow.bmp", BmpClaiming(16000, 16000)},
      {"text.wmf", Text("not a picture\n")},
      {kNewlineName, Truncated(Encoded("JPEG"))},
      {kLatin1Name, Garbage(50)},
      {kSpacedName, {}},
  };
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : bad) paths.push_back(folder.Add(name, bytes));
  paths.push_back(folder.File("folder.jpg"));
  paths.push_back(folder.File("missing.jpg"));
  const std::string out = folder.File("out.png");
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // As the new picture and as the old frame.
    for (const auto& args : {std::vector<std::string>{"--progress", "50", "-o", out, good, path},
                             std::vector<std::string>{"--progress", "50", "-o", out, path, good}}) {
      const TRun run = Render(args, folder.Path() / "stderr.txt");
      EXPECT_EQ(run.Status, 1) << run.Err;
      EXPECT_EQ(run.Err.rfind("veloxa-render: ", 0), 0u) << run.Err;
      EXPECT_NE(run.Err.find("\"" + path + "\""), std::string::npos) << run.Err;
      // One line: the name's own line break is the only other one.
      const size_t breaks = size_t(std::count(run.Err.begin(), run.Err.end(), '\n'));
      EXPECT_EQ(breaks, 1u + size_t(std::count(path.begin(), path.end(), '\n'))) << run.Err;
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

TEST(HostileRender, ContentsUnderAnotherNameAndAwkwardNamesAreRendered) {
  TScratchFolder folder("render-ok");
  const std::string png = folder.Add("png-inside.jpg", Encoded("PNG"));
  const std::string jpeg = folder.Add("jpeg-inside.bmp", Encoded("JPEG"));
  const std::string spaced = folder.Add(kSpacedName, Encoded("BMP"));
  const std::string odd = folder.Add(kLatin1Name, Encoded("JPEG"));
  const std::string out = folder.File("out \xE9\n.png");
  for (const auto& [from, to] : {std::pair{png, jpeg}, {spaced, odd}, {odd, png}}) {
    SCOPED_TRACE(from + " -> " + to);
    const TRun run = Render({"--progress", "40", "-o", out, from, to}, folder.Path() / "err.txt");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Err.empty()) << run.Err;
    EXPECT_TRUE(fs::exists(out));
    fs::remove(out);
  }
}

TEST(HostileRender, AnUnreadablePictureIsRefusedByName) {
  TScratchFolder folder("render-locked");
  const std::string good = folder.Add("good.bmp", Encoded("BMP"));
  const std::string locked = folder.Add("locked.bmp", Encoded("BMP"));
  fs::permissions(locked, fs::perms::none);
  const TRun run = Render({"--progress", "50", "-o", folder.File("o.png"), good, locked},
                          folder.Path() / "e", true);
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("\"" + locked + "\""), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("Permission denied"), std::string::npos) << run.Err;
}

}  // namespace
}  // namespace vx::hostile
