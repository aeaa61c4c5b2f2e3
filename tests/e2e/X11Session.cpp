#include "tests/e2e/X11Session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

extern char** environ;

namespace vx::e2e {

namespace {

// argv and envp for exec: the current environment with `env` ("NAME=value") laid over it.
struct TExecArgs {
  std::vector<std::string> Strings;
  std::vector<char*> Argv, Envp;

  TExecArgs(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> envs;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const std::string& add : env) replaced |= add.substr(0, add.find('=')) == name;
      if (!replaced) envs.push_back(entry);
    }
    for (const std::string& add : env)
      if (add.back() != '=') envs.push_back(add);  // "NAME=" removes NAME
    Strings = argv;
    Strings.insert(Strings.end(), envs.begin(), envs.end());
    for (size_t i = 0; i < argv.size(); ++i) Argv.push_back(Strings[i].data());
    Argv.push_back(nullptr);
    for (size_t i = argv.size(); i < Strings.size(); ++i) Envp.push_back(Strings[i].data());
    Envp.push_back(nullptr);
  }
};

}  // namespace

TProcess::TProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& outputFile) {
  TExecArgs args(argv, env);
  FPid = fork();
  if (FPid == 0) {
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
      close(out);
    }
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    execvpe(args.Argv[0], args.Argv.data(), args.Envp.data());
    _exit(127);
  }
}

TProcess::~TProcess() {
  Stop();
}

bool TProcess::Running() {
  if (FPid <= 0 || FExited) return false;
  int status = 0;
  if (waitpid(FPid, &status, WNOHANG) == FPid) FExited = true;
  return !FExited;
}

void TProcess::Stop() {
  if (!Running()) return;
  kill(FPid, SIGTERM);
  for (int i = 0; i < 100 && Running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (Running()) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FExited = true;
  }
}

TCommandResult RunCommand(const std::vector<std::string>& argv,
                          const std::vector<std::string>& env) {
  TExecArgs args(argv, env);
  int pipeFds[2];
  TCommandResult result;
  if (pipe(pipeFds) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const int quiet = open("/dev/null", O_RDWR);
    if (quiet >= 0) {
      dup2(quiet, 0);
      dup2(quiet, 2);
    }
    execvpe(args.Argv[0], args.Argv.data(), args.Envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.Output.append(buffer, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool HaveProgram(const std::string& name) {
  return RunCommand({"sh", "-c", "command -v " + name}).Status == 0;
}

std::vector<uint32_t> TScreenImage::Crop(int x, int y, int w, int h) const {
  std::vector<uint32_t> out;
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      out.push_back(col >= 0 && row >= 0 && col < Width && row < Height ? At(col, row) : 0);
  return out;
}

std::optional<TScreenImage> DecodeXwd(const std::string& data) {
  auto field = [&](size_t i) -> uint32_t {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + i * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  if (data.size() < 100) return std::nullopt;
  const uint32_t headerSize = field(0), version = field(1), format = field(2);
  const uint32_t width = field(4), height = field(5), byteOrder = field(7);
  const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
  const uint32_t redMask = field(14), greenMask = field(15), blueMask = field(16);
  const uint32_t colors = field(19);
  if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24))
    return std::nullopt;
  const size_t start = size_t(headerSize) + size_t(colors) * 12;
  if (data.size() < start + size_t(bytesPerLine) * height) return std::nullopt;
  auto channel = [](uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0u;
    const int shift = __builtin_ctz(mask);
    return ((pixel & mask) >> shift) & 0xFFu;
  };
  TScreenImage image;
  image.Width = int(width);
  image.Height = int(height);
  image.Pixels.resize(size_t(width) * height);
  const size_t bytes = bitsPerPixel / 8;
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row =
        reinterpret_cast<const unsigned char*>(data.data()) + start + size_t(y) * bytesPerLine;
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * bytes;
      uint32_t pixel = 0;
      for (size_t b = 0; b < bytes; ++b)
        pixel |=
            byteOrder == 0 ? uint32_t(p[b]) << (8 * b) : uint32_t(p[b]) << (8 * (bytes - 1 - b));
      image.Pixels[size_t(y) * width + x] =
          channel(pixel, redMask) << 16 | channel(pixel, greenMask) << 8 | channel(pixel, blueMask);
    }
  }
  return image;
}

namespace {

// Reserves display number n for this process: an exclusive lock on a file of its own,
// held for the server's life. Servers that pick their own number (-displayfd alone) take the
// lowest free one, so two test programs starting at once, or one starting while another's
// server is being torn down, could each be told the same number; the lock makes the number
// ours before any server is asked to take it.
int ReserveDisplay(int n) {
  const std::string path = "/tmp/.pictavia-e2e-display-" + std::to_string(n) + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<TXServer> TXServer::Start(const std::string& logFile) {
  if (!HaveProgram("Xvfb")) return nullptr;
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
  // Display numbers from 50 up, away from the desktop's own; a number some other server
  // holds makes that server refuse to start, and the next number is tried.
  for (int n = 50; n < 150; ++n) {
    const int lock = ReserveDisplay(n);
    if (lock < 0) continue;
    // The server writes the number to the pipe once it accepts clients.
    int fds[2];
    if (pipe(fds) != 0) {
      ::close(lock);
      return nullptr;
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::unique_ptr<TXServer> server(new TXServer);
    server->FLock = lock;
    // -noreset: by default the server resets whenever its last client leaves, and drops any
    // client still connecting at that moment ("could not connect to display"); the
    // readiness probe below and every X tool the tests run are such last clients. The
    // server keeps its screen in a file in `folder`, which is what Screenshot reads.
    char folder[] = "/tmp/pictavia-e2e-screen-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
      ::close(fds[0]);
      ::close(fds[1]);
      return nullptr;
    }
    server->FScreenFolder = folder;
    server->FServer = std::make_unique<TProcess>(
        std::vector<std::string>{"Xvfb", ":" + std::to_string(n), "-displayfd",
                                 std::to_string(fds[1]), "-screen", "0", size, "-nolisten", "tcp",
                                 "-noreset", "-fbdir", folder},
        std::vector<std::string>{}, logFile);
    close(fds[1]);
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      if (poll(&pfd, 1, 200) > 0) {
        char c;
        const ssize_t r = read(fds[0], &c, 1);
        if (r <= 0 || c == '\n') break;
        number += c;
      } else if (!server->FServer->Running()) {
        break;
      }
    }
    close(fds[0]);
    if (number != std::to_string(n) || !server->FServer->Running()) continue;  // taken
    server->FDisplay = ":" + number;
    // Only a server that answers a client is handed out.
    if (server->Tool({"xdpyinfo"}).Status != 0) continue;
    return server;
  }
  return nullptr;
}

TXServer::~TXServer() {
  // The server is gone before its number is given back.
  FServer.reset();
  if (FLock >= 0) ::close(FLock);
  if (!FScreenFolder.empty()) {
    // A server that had to be killed leaves its screen file behind.
    ::unlink((FScreenFolder + "/Xvfb_screen0").c_str());
    ::rmdir(FScreenFolder.c_str());
  }
}

std::vector<std::string> TXServer::Environment() const {
  return {"DISPLAY=" + FDisplay, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY="};
}

TCommandResult TXServer::Tool(const std::vector<std::string>& argv) const {
  return RunCommand(argv, Environment());
}

std::vector<std::string> TXServer::FindWindows(const std::string& nameRegex) const {
  const TCommandResult r = Tool({"xdotool", "search", "--onlyvisible", "--name", nameRegex});
  std::vector<std::string> ids;
  std::istringstream in(r.Output);
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

std::optional<TGeometry> TXServer::Geometry(const std::string& window) const {
  const TCommandResult r = Tool({"xdotool", "getwindowgeometry", "--shell", window});
  if (r.Status != 0) return std::nullopt;
  TGeometry g;
  int found = 0;
  std::istringstream in(r.Output);
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.X = value, ++found;
    if (key == "Y") g.Y = value, ++found;
    if (key == "WIDTH") g.Width = value, ++found;
    if (key == "HEIGHT") g.Height = value, ++found;
  }
  if (found != 4) return std::nullopt;
  return g;
}

std::optional<TGeometry> TXServer::ScreenGeometry(const std::string& window) const {
  const TCommandResult r = Tool({"xwininfo", "-id", window});
  if (r.Status != 0) return std::nullopt;
  TGeometry g;
  int found = 0;
  std::istringstream in(r.Output);
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const int value = std::atoi(line.c_str() + colon + 1);
    if (line.find("Absolute upper-left X") != std::string::npos) g.X = value, ++found;
    if (line.find("Absolute upper-left Y") != std::string::npos) g.Y = value, ++found;
    if (line.find("  Width") == 0) g.Width = value, ++found;
    if (line.find("  Height") == 0) g.Height = value, ++found;
  }
  if (found != 4) return std::nullopt;
  return g;
}

std::optional<TScreenImage> TXServer::Screenshot() const {
  // The screen's memory itself, not the root window's image (GetImage, as xwd -root does):
  // this server answers that with black where a dialog stands, until the dialog is moved,
  // though the dialog is drawn on the screen.
  std::ifstream in(FScreenFolder + "/Xvfb_screen0", std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeXwd(data);
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

}  // namespace vx::e2e
