// Running the real program on a virtual X server: the server, child processes, the X
// command-line tools, and screenshots of the screen.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::e2e {

// A child process whose output goes to a file; ended (and reaped) when destroyed.
class TProcess {
 public:
  TProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
           const std::string& outputFile);
  ~TProcess();
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  pid_t Pid() const { return FPid; }
  bool Running();
  // Asks the process to end, then makes it; returns once it is gone.
  void Stop();

 private:
  pid_t FPid = -1;
  bool FExited = false;
};

struct TCommandResult {
  int Status = -1;  // exit status, or −1 when it did not exit normally
  std::string Output;
};

// Runs a command to its end and returns what it wrote on standard output.
TCommandResult RunCommand(const std::vector<std::string>& argv,
                          const std::vector<std::string>& env = {});

// True when a program of that name is on the search path.
bool HaveProgram(const std::string& name);

struct TGeometry {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// A screenshot: 0xRRGGBB per pixel, top row first.
struct TScreenImage {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
  // The pixels of a rectangle, row by row.
  std::vector<uint32_t> Crop(int x, int y, int w, int h) const;
};

// Decodes an XWD image (a Z-pixmap of 24 or 32 bits per pixel), as `xwd` writes it and as
// Xvfb keeps its screen.
std::optional<TScreenImage> DecodeXwd(const std::string& data);

// An Xvfb server on a display number of its own.
class TXServer {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 1024;

  // Starts the server; null when none can be started here.
  static std::unique_ptr<TXServer> Start(const std::string& logFile);
  ~TXServer();

  const std::string& Display() const { return FDisplay; }
  // The environment entries for a program that should use this server.
  std::vector<std::string> Environment() const;
  // Runs an X command-line tool against this server.
  TCommandResult Tool(const std::vector<std::string>& argv) const;

  // The visible windows whose name matches the regular expression (xdotool's search).
  std::vector<std::string> FindWindows(const std::string& nameRegex) const;
  std::optional<TGeometry> Geometry(const std::string& window) const;
  // The window's place on the screen (xwininfo's absolute corner): under a window manager,
  // which puts each window into a frame of its own, Geometry tells the place in the frame.
  std::optional<TGeometry> ScreenGeometry(const std::string& window) const;
  // What the screen shows, the pointer included.
  std::optional<TScreenImage> Screenshot() const;

 private:
  TXServer() = default;
  std::string FDisplay;
  int FLock = -1;  // holds the display number for this process
  std::string FScreenFolder;
  std::unique_ptr<TProcess> FServer;
};

// Polls the condition every 100 ms until it holds; false after the time-out. Only for
// waiting, never for asserting how fast something happens.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace vx::e2e
