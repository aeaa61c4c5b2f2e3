// present-check: shows a transition control in a real window, runs transitions of several
// styles and prints how many of the frames composed reached the screen, and how late.
//
//   xvfb-run -a -s '-screen 0 1920x1200x24' build/bin/present-check
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/Veloxa.h"
#include "raster/HeapSettings.h"
#include "runtime/Application.h"

using namespace vx;

namespace {

// The defaults in this text are written by hand and have to be changed together with those in
// TOptions.
const char* const kUsage =
    "usage: present-check [--size WxH] [--delay MS] [--step N] [--exact] [--non-threaded]\n"
    "                     [--styles N,N,...] [--prepare-ahead] [--strict]\n"
    "\n"
    "Shows a control of the given size (default 1920x1080) in a window, runs one transition\n"
    "of each style (default 119,5,3,169,168,84,51) with Step N (default 1) and Delay MS\n"
    "(default 10) on the timer thread, and prints for each: frames composed, frames a paint\n"
    "showed, frames lost, the lag from composing a frame to the paint that showed it, the time\n"
    "from Start until the transition was prepared, and the whole run.\n"
    "  --exact         ExactTiming on\n"
    "  --non-threaded  the loop inside Start instead of the timer thread\n"
    "  --prepare-ahead PrepareAhead on, and each picture set half a second before its Start,\n"
    "                  as a slide show sets the next picture a while before its transition\n"
    "  --strict        exit with status 1 when a frame was lost\n";

struct TOptions {
  int W = 1920, H = 1080;
  int Delay = 10, Step = 1;
  bool Exact = false, Threaded = true, Strict = false, Ahead = false;
  std::vector<int> Styles{119, 5, 3, 169, 168, 84, 51};
};

// Ends the program, so callers need no return after it. Status 2 keeps a wrong command line apart
// from status 1, for a window that never appeared or, with --strict, a lost frame.
[[noreturn]] void Usage(const std::string& error) {
  std::fprintf(stderr, "present-check: %s\n%s", error.c_str(), kUsage);
  std::exit(2);
}

// Accepts a whole decimal number from lo to hi. "12a" fails because strtol stops at the a; an
// empty string needs its own test, since it leaves end on the terminator. A number too large for
// long comes back as the largest long and fails the range test.
int ToInt(const std::string& s, int lo, int hi) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || v < lo || v > hi) Usage("bad number \"" + s + "\"");
  return int(v);
}

TOptions Parse(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i onto it, so that the loop does not read the value as an
    // option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage("option " + a + " needs a value");
      return argv[++i];
    };
    if (a == "--size") {
      const std::string v = value();
      const size_t x = v.find('x');
      if (x == std::string::npos) Usage("size must be WxH");
      o.W = ToInt(v.substr(0, x), 1, 8192);
      o.H = ToInt(v.substr(x + 1), 1, 8192);
    } else if (a == "--delay") {
      o.Delay = ToInt(value(), 1, 1000);
    } else if (a == "--step") {
      o.Step = ToInt(value(), 1, 100);
    } else if (a == "--exact") {
      o.Exact = true;
    } else if (a == "--non-threaded") {
      o.Threaded = false;
    } else if (a == "--prepare-ahead") {
      o.Ahead = true;
    } else if (a == "--strict") {
      o.Strict = true;
    } else if (a == "--styles") {
      // The list given replaces the default styles instead of adding to them.
      o.Styles.clear();
      const std::string v = value();
      size_t start = 0;
      for (;;) {
        const size_t comma = v.find(',', start);
        // Without a further comma the count is npos minus start, still far beyond the end, so
        // substr takes the rest. An empty piece, as in "5,,3", is refused by ToInt.
        o.Styles.push_back(ToInt(v.substr(start, comma - start), 1, kMaxShowStyle));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      Usage("unknown argument " + a);
    }
  }
  return o;
}

// Two pictures unlike each other everywhere, so that every frame differs from the last.
void MakePicture(TBitmap& b, int W, int H, bool second) {
  b.SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    TPixel* row = b.ScanLine(y);
    for (int x = 0; x < W; ++x) {
      // The ramps run across the width and down the height from 0 to just under 255: at x = 1919
      // of 1920, r is 254.
      const uint32_t r = uint32_t(x * 255 / W), g = uint32_t(y * 255 / H);
      const uint32_t c = ((x / 64 + y / 64) & 1) ? 0x40 : 0xC0;
      // The same three values go into different channels. At the top left c is 0xC0 and the ramps
      // are 0, so the first picture has 0x0000C0 there and the second 0xC00000.
      row[x] = second ? (c << 16) | (r << 8) | g : (r << 16) | (g << 8) | c;
    }
  }
}

// Processes events for a while, so that paints still queued land before a reading.
void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  TuneHeapForFrames();
  // Read before the application is made, so --help and a wrong option are answered without a
  // display. Parse refuses what it does not know, Qt's own options included.
  const TOptions o = Parse(argc, argv);
  TApplication app(argc, argv);

  TVeloxa c;
  c.setWindowTitle("present-check");
  c.resize(o.W, o.H);
  c.SetThreaded(o.Threaded);
  c.SetExactTiming(o.Exact);
  c.SetStep(uint16_t(o.Step));
  c.SetPrepareAhead(o.Ahead);
  c.show();
  QElapsedTimer wait;
  wait.start();
  // windowHandle is null until the native window exists, so it is tested before isExposed. The
  // wait gives up after five seconds.
  while (!(c.windowHandle() && c.windowHandle()->isExposed()) && wait.elapsed() < 5000)
    app.processEvents(QEventLoop::AllEvents, 10);
  if (!c.windowHandle() || !c.windowHandle()->isExposed()) {
    std::fprintf(stderr, "present-check: the window was never shown (no display?)\n");
    return 1;
  }
  // Lets the window's first paints pass before anything is measured.
  Settle(200);

  TBitmap pictures[2];
  MakePicture(pictures[0], o.W, o.H, false);
  MakePicture(pictures[1], o.W, o.H, true);
  std::printf("%s, %dx%d, Step %d, Delay %d%s%s, platform %s\n",
              o.Threaded ? "threaded" : "non-threaded", o.W, o.H, o.Step, o.Delay,
              o.Exact ? ", ExactTiming" : "", o.Ahead ? ", PrepareAhead" : "",
              qPrintable(QGuiApplication::platformName()));
  std::printf("%5s  %-34s %8s %9s %5s %8s %10s %8s %8s %8s\n", "style", "name", "composed",
              "presented", "lost", "skipped", "lag median", "lag max", "prepare", "run");

  bool lostAny = false;
  for (size_t i = 0; i < o.Styles.size(); ++i) {
    c.SetStyle(o.Styles[i]);
    c.SetDelay(uint16_t(o.Delay));
    // The two pictures take turns, so each transition leads to a picture unlike the one before it.
    c.Picture().Bitmap().Assign(pictures[i % 2]);
    if (o.Ahead) Settle(500);
    // Without the timer thread the whole run happens inside Start, and OnStop comes before
    // loop.exec. A quit sent to a loop that is not running is lost, so this flag is what keeps
    // exec from waiting for ever.
    bool stopped = false;
    QEventLoop loop;
    // This handler and OnStart refer to variables of the current round, so both are set anew
    // before each Start.
    c.OnStop = [&](TCustomVeloxa&) {
      stopped = true;
      loop.quit();
    };
    // Cleared after the picture is set and the waiting is done, so paints from the set-up are not
    // counted.
    c.ResetPresentStats();
    QElapsedTimer run;
    // Preparing (the old frame, the picture, the storage a first run maps) is part of the run;
    // shown apart, it tells a slow start from a late frame.
    qint64 prepared = -1;
    c.OnStart = [&](TCustomVeloxa&, TBitmap&, TBitmap&) { prepared = run.elapsed(); };
    run.start();
    c.Start();
    if (!stopped) loop.exec();
    const qint64 ms = run.elapsed();
    // The run time was taken just before, so this pause is not part of it. It lets the last
    // frame's paint arrive before the figures are read; otherwise that frame could count as lost.
    Settle(200);
    const TPresentStats s = c.PresentStats();
    lostAny = lostAny || s.Lost() != 0;
    std::printf("%5d  %-34.34s %8u %9u %5u %8u %7.2f ms %5.2f ms %5lld ms %5lld ms\n", o.Styles[i],
                c.StyleName().c_str(), s.Composed, s.Presented, s.Lost(), s.Skipped, s.LagMedianMs,
                s.LagMaxMs, static_cast<long long>(prepared), static_cast<long long>(ms));
    // Shows each line as soon as its style is done, also when the output goes to a file or a pipe.
    std::fflush(stdout);
  }
  // A lost frame in any of the styles is enough, but it changes the status only with --strict.
  return o.Strict && lostAny ? 1 : 0;
}
