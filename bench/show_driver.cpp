// Drives the slide show's main window as a user watching it full screen does, and reports
// what it cost: the peak resident size of the process, the processor time spent while
// transitions ran (all threads: composing, presenting, and reading the next picture when
// that is done during them), the processor time of whole turns of the show (a transition,
// the reading of the next picture and the display interval), and how many of the composed
// frames were presented.
//   show_driver FOLDER TRANSITIONS on|off [during]
// on a real or virtual X display; on/off is "Smooth scaling", `during` checks "Read next
// image during transition".
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/MainForm.h"
#include "raster/HeapSettings.h"
#include "runtime/Application.h"

using namespace vx;

namespace {

// Processor time of the whole process so far, user and system, in ms.
double CpuMs() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The fields after the command's closing parenthesis; utime and stime are the 12th and
  // 13th of them.
  std::size_t at = text.rfind(')') + 2;
  unsigned long long utime = 0, stime = 0;
  for (int field = 1; field <= 13; ++field) {
    const std::size_t end = text.find(' ', at);
    if (field == 12) utime = std::stoull(text.substr(at, end - at));
    if (field == 13) stime = std::stoull(text.substr(at, end - at));
    at = end + 1;
  }
  return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

std::string StatusLine(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return line;
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "during")) {
    std::fprintf(stderr, "usage: show_driver FOLDER TRANSITIONS on|off [during]\n");
    return 2;
  }
  TuneHeapForFrames();
  const std::string folder = argv[1];
  const int wanted = std::atoi(argv[2]);
  const bool smooth = std::string(argv[3]) == "on";
  const bool during = argc == 5;
  TApplication app(argc, argv);
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("pictavia.conf")), QSettings::IniFormat);
  settings.setValue(QStringLiteral("layout/smoothScaling"), smooth);
  settings.setValue(QStringLiteral("images/readDuringTransition"), during);
  TMainForm form({folder}, "/nonexistent/", MakeQtDialogs(), &settings);
  TVeloxa* veloxa = form.findChild<TVeloxa*>(QStringLiteral("Veloxa"));
  form.show();
  form.VeloxaDblClick();

  int done = 0, started = 0;
  double cpuAtStart = 0, cpuInTransitions = 0, cpuAtFirstStart = 0, cpuInTurns = 0;
  const auto onStart = veloxa->OnStart;
  const auto onStop = veloxa->OnStop;
  veloxa->OnStart = [&](TCustomVeloxa& s, TBitmap& p, TBitmap& o) {
    cpuAtStart = CpuMs();
    if (started++ == 0) cpuAtFirstStart = cpuAtStart;
    // The turn after the last one measured begins: the turns before it are whole.
    if (started == wanted + 1) {
      cpuInTurns = cpuAtStart - cpuAtFirstStart;
      // exit(), not quit(): a quit asks the windows to close first, and the full-screen
      // display may turn that down, which left the driver running for ever now and then.
      QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    }
    onStart(s, p, o);
  };
  veloxa->OnStop = [&](TCustomVeloxa& s) {
    if (done < wanted) {
      cpuInTransitions += CpuMs() - cpuAtStart;
      ++done;
    }
    onStop(s);
  };
  app.exec();
  const TPresentStats stats = veloxa->PresentStats();
  std::printf(
      "smooth scaling %s, next image read %s: %d transitions, %.0f ms processor time "
      "in them (%.0f each); %.0f ms a whole turn\n",
      smooth ? "on" : "off", during ? "during transitions" : "after them", done, cpuInTransitions,
      cpuInTransitions / done, cpuInTurns / done);
  std::printf("frames composed %u, presented %u, skipped %u, out of order %u\n", stats.Composed,
              stats.Presented, stats.Skipped, stats.OutOfOrder);
  std::printf("%s\n", StatusLine("VmHWM").c_str());
  form.close();
  return 0;
}
