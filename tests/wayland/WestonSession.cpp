/*
 * Runs a private headless Weston, photographs its screen and measures where two such pictures
 * differ. Start makes a runtime folder, launches the server in it and hands the session out only
 * after the desktop has settled. Clients join through Environment, which names the same folder and
 * socket that the server was given; Screenshot runs the screenshooter as such a client and reads
 * the file it leaves. A TWeston owns both server and folder, and its destructor ends the one
 * before it deletes the other.
 */
#include "tests/wayland/WestonSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vx::e2e {

namespace {

// One fixed name is enough, because each session has its socket in a folder of its own.
constexpr const char* kSocket = "wayland-vx";

// Returns at most the last 1500 bytes, where the reason for a failed start is likely to be. A file
// that cannot be opened gives an empty string.
std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string all = s.str();
  return all.size() > 1500 ? all.substr(all.size() - 1500) : all;
}

// Reads rows as 32-bit pixels, so the image must be in such a format, as those from Screenshot
// are, and must not be empty.
bool OneColour(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] != first) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<TWeston> TWeston::Start(std::string& why) {
  if (!HaveProgram("weston")) {
    why = "weston is not installed";
    return nullptr;
  }
  // mkdtemp writes the chosen name over the X letters, so this has to be an array that can be
  // changed.
  char folderTemplate[] = "/tmp/vx-weston-XXXXXX";
  if (mkdtemp(folderTemplate) == nullptr) {
    why = "cannot make a runtime folder";
    return nullptr;
  }
  // From here on, returning null also destroys the object, which stops the server and removes the
  // folder. The destructor uses FServer without a check, so it must be set before any return.
  std::unique_ptr<TWeston> weston(new TWeston);
  weston->FFolder = folderTemplate;
  chmod(folderTemplate, 0700);
  const std::string log = weston->FFolder + "/weston.log";
  // The empty display entries keep the server from attaching to the desktop the tests were started
  // on, --no-config leaves the user's settings out, and an idle time of 0 keeps the screen from
  // going blank.
  weston->FServer = std::make_unique<TProcess>(
      std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman",
                               "--width=" + std::to_string(kWidth),
                               "--height=" + std::to_string(kHeight),
                               std::string("--socket=") + kSocket, "--idle-time=0", "--no-config",
                               "--debug", "--log=" + log},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + weston->FFolder,
                               "WAYLAND_DISPLAY=", "DISPLAY="},
      weston->FFolder + "/weston.out");
  const std::string socket = weston->FFolder + "/" + kSocket;
  // Up once its socket is there and its desktop has been drawn.
  bool up = WaitFor([&] { return std::filesystem::exists(socket) || !weston->FServer->Running(); },
                    std::chrono::seconds(30));
  // A screenshot can come before the desktop's first drawing (all black on a loaded
  // machine); tests compare against the desktop, so wait until two shots in a row agree and
  // hold more than one colour.
  std::optional<QImage> previous;
  // The wait for the socket also ends when the server has died, so Running is asked again before
  // any screenshot is tried.
  up = up && weston->FServer->Running() &&
       WaitFor(
           [&] {
             auto shot = weston->Screenshot();
             if (!shot) return false;
             const bool drawn = !OneColour(*shot);
             // The first shot has nothing to be compared with, so at least two are needed.
             const bool same = previous && *previous == *shot;
             // Moved last, because both tests above still need the new shot and the one before it.
             previous = std::move(shot);
             return drawn && same;
           },
           std::chrono::seconds(30));
  if (!up) {
    // The logs are read before the return, which deletes the folder they are in.
    why = "weston did not start: " + Tail(log) + Tail(weston->FFolder + "/weston.out");
    return nullptr;
  }
  return weston;
}

TWeston::~TWeston() {
  FServer->Stop();
  // With an error code remove_all reports a failure there instead of throwing, which a destructor
  // must not do.
  std::error_code ignored;
  std::filesystem::remove_all(FFolder, ignored);
}

std::vector<std::string> TWeston::Environment() const {
  return {"XDG_RUNTIME_DIR=" + FFolder, std::string("WAYLAND_DISPLAY=") + kSocket,
          "QT_QPA_PLATFORM=wayland", "DISPLAY="};
}

std::optional<QImage> TWeston::Screenshot() const {
  // The screenshooter writes a file named by the time into its working folder.
  const std::string shots = FFolder + "/shots";
  std::error_code ignored;
  // Emptied before each shot, so that the loop below cannot pick up an older picture.
  std::filesystem::remove_all(shots, ignored);
  std::filesystem::create_directory(shots, ignored);
  const TCommandResult r =
      RunCommand({"sh", "-c", "cd '" + shots + "' && exec weston-screenshooter"}, Environment());
  if (r.Status != 0) return std::nullopt;
  for (const auto& entry : std::filesystem::directory_iterator(shots, ignored)) {
    QImage image(QString::fromStdString(entry.path().string()));
    // One fixed format of four bytes per pixel lets the comparisons below walk through rows as
    // QRgb values.
    if (!image.isNull()) return image.convertToFormat(QImage::Format_RGB32);
  }
  return std::nullopt;
}

QRect ChangedArea(const QImage& a, const QImage& b, int top) {
  QRect box;
  // Images of different sizes cannot be compared pixel by pixel, so the whole of b counts as
  // changed and top is not applied.
  if (a.size() != b.size()) return QRect(QPoint(0, 0), b.size());
  for (int y = top; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      if (ra[x] != rb[x]) box |= QRect(x, y, 1, 1);
  }
  return box;
}

int ChangedPixels(const QImage& a, const QImage& b, const QRect& area) {
  int n = 0;
  // Clipped to both images, so the rows are never read past their ends.
  const QRect r = area & a.rect() & b.rect();
  // bottom() and right() of a QRect are the last row and column inside it, hence the <=. For an
  // empty area they lie before the first, and the count stays 0.
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) n += ra[x] != rb[x] ? 1 : 0;
  }
  return n;
}

}  // namespace vx::e2e
