// Running a program under Wayland: a headless Weston compositor (drawing with pixman, so
// that the screen can be read back) on a socket and runtime folder of its own, and
// screenshots through Weston's screenshooter (allowed by its debug option).
#pragma once

#include <QImage>
#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/X11Session.h"

namespace vx::e2e {

class TWeston {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  // Starts the compositor; null, with the reason in `why`, when it cannot start here.
  static std::unique_ptr<TWeston> Start(std::string& why);
  ~TWeston();

  // The environment entries for a Wayland client of this compositor (and of no X server).
  std::vector<std::string> Environment() const;
  bool Running() { return FServer->Running(); }
  // What the screen shows, or nothing when the screenshot failed.
  std::optional<QImage> Screenshot() const;
  const std::string& Folder() const { return FFolder; }

 private:
  TWeston() = default;
  std::string FFolder;  // XDG_RUNTIME_DIR: the socket, the log and the screenshots
  std::unique_ptr<TProcess> FServer;
};

// The bounding box of the pixels that differ between two images of one size, leaving out
// the rows above `top` (Weston's panel, whose clock changes); empty when none differ.
QRect ChangedArea(const QImage& a, const QImage& b, int top = 0);
// How many pixels within `area` differ between the two images.
int ChangedPixels(const QImage& a, const QImage& b, const QRect& area);

}  // namespace vx::e2e
