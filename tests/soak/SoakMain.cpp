// pictavia_soak: the main window of the slide show, run through a fixed number of
// transitions as fast as its settings allow, to show that memory stays flat.
//
//   pictavia_soak [--transitions N] [--leaks-only]    (default 1000; at least 100)
//
// It makes a folder of small pictures of every kind the show reads, opens it, and lets the
// show run with the shortest display interval, every style in turn, threaded and not,
// exact timing and not. It prints the resident size after the first 50 transitions and at
// the end, and fails (status 1) when the end is more than 10 % above the first, when any
// error was reported, or when the show stalls. Built with AddressSanitizer, LeakSanitizer
// checks at exit that nothing was lost; --leaks-only then leaves the resident size
// unjudged, as it counts the sanitizer's quarantine of freed memory.
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QImageWriter>
#include <QSpinBox>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "raster/HeapSettings.h"
#include "runtime/Application.h"
#include "tests/picture/metafile/MetafileWriter.h"

namespace fs = std::filesystem;

namespace {

// Resident size in KiB.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Answers nothing and remembers what it was asked: no one sits at the keyboard.
class TQuietDialogs : public vx::TDialogs {
 public:
  int Warnings = 0;
  void Warning(QWidget*, const QString& text) override {
    ++Warnings;
    std::fprintf(stderr, "pictavia_soak: warning: %s\n", text.toLocal8Bit().constData());
  }
  std::optional<QString> SelectFolder(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }
  void Problem(QWidget*, const QString& text) override {
    ++Warnings;
    std::fprintf(stderr, "pictavia_soak: problem: %s\n", text.toLocal8Bit().constData());
  }
  std::optional<QString> OpenPicture(QWidget*, const QString&, const QString&,
                                     const QString&) override {
    return std::nullopt;
  }
  std::optional<vx::TColor> SelectColor(QWidget*, vx::TColor) override { return std::nullopt; }
};

void Save(const fs::path& path, const QByteArray& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

QByteArray Encode(int w, int h, const char* format, QRgb tint) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y,
                     qRgb((qRed(tint) + x * 3) & 255, (qGreen(tint) + y * 5) & 255,
                          (qBlue(tint) + x * y) & 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes;
}

QByteArray Bytes(const vx::test::TBytes& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// Small pictures of every kind, of several sizes (so that some transitions start from the
// background and some from the frame shown).
void MakePictures(const fs::path& folder) {
  Save(folder / "a.jpg", Encode(64, 48, "JPEG", qRgb(200, 40, 40)));
  Save(folder / "b.jpg", Encode(64, 48, "JPEG", qRgb(40, 200, 40)));
  Save(folder / "c.bmp", Encode(80, 60, "BMP", qRgb(40, 40, 200)));
  Save(folder / "d.ico", Encode(32, 32, "ICO", qRgb(220, 220, 30)));
  Save(folder / "e.jpeg", Encode(120, 90, "JPEG", qRgb(30, 220, 220)));
  vx::test::TWmfWriter wmf;
  wmf.SetWindowExt(96, 96);
  wmf.SelectObject(wmf.CreateBrush(0, vx::test::ColorRef(250, 120, 0)));
  wmf.Ellipse(4, 4, 92, 92);
  Save(folder / "f.wmf", Bytes(wmf.Finish()));
  vx::test::TEmfWriter emf;
  emf.SelectObject(emf.CreateBrush(0, vx::test::ColorRef(120, 0, 250)));
  emf.RoundRect(4, 4, 92, 92, 20, 20);
  emf.Rectangle(30, 30, 60, 60);
  Save(folder / "g.emf", Bytes(emf.Finish()));
}

}  // namespace

int main(int argc, char** argv) {
  vx::TuneHeapForFrames();
  int transitions = 1000;
  bool judgeMemory = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--transitions") == 0 && i + 1 < argc) {
      transitions = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--leaks-only") == 0) {
      judgeMemory = false;
    } else {
      std::fprintf(stderr, "usage: pictavia_soak [--transitions N] [--leaks-only]\n");
      return 2;
    }
  }
  if (transitions < 100) {
    std::fprintf(stderr, "pictavia_soak: at least 100 transitions\n");
    return 2;
  }

  const fs::path folder =
      fs::temp_directory_path() / ("pictavia-soak-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  MakePictures(folder);

  int status = 1;
  {
    vx::TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TVeloxa Demo"));
    int errors = 0;
    vx::SetExceptionHook([&](const std::string& message) {
      ++errors;
      std::fprintf(stderr, "pictavia_soak: error: %s\n", message.c_str());
    });

    auto dialogs = std::make_unique<TQuietDialogs>();
    TQuietDialogs* quiet = dialogs.get();
    vx::TMainForm form({folder.string()}, "/nonexistent/", std::move(dialogs));
    form.show();
    auto* veloxa = form.findChild<vx::TVeloxa*>(QStringLiteral("Veloxa"));
    auto* timer = form.findChild<QTimer*>(QStringLiteral("Timer"));
    auto* step = form.findChild<QSpinBox*>(QStringLiteral("edtProgressStep"));
    auto* delay = form.findChild<QSpinBox*>(QStringLiteral("edtProgressDelay"));
    auto* threaded = form.findChild<QCheckBox*>(QStringLiteral("ckThreaded"));
    auto* exactTiming = form.findChild<QCheckBox*>(QStringLiteral("ckExactTiming"));
    if (!veloxa || !timer || !step || !delay || !threaded || !exactTiming) {
      std::fprintf(stderr, "pictavia_soak: the main window lacks a component it needs\n");
      fs::remove_all(folder);
      return 1;
    }

    // As fast as the panel allows: the largest step, the shortest delay, and a display
    // interval of one millisecond.
    step->setValue(step->maximum());
    delay->setValue(delay->minimum());
    timer->setInterval(1);

    int done = 0;
    long after50 = 0;
    std::set<int> styles;
    int threadedRuns = 0, plainRuns = 0;
    bool stalled = false;
    // The show must move: ten seconds without a finished transition is a stall.
    QTimer watchdog;
    watchdog.setInterval(10000);
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      stalled = true;
      QCoreApplication::quit();
    });
    watchdog.start();

    const vx::TNotifyEvent onStop = veloxa->OnStop;
    veloxa->OnStop = [&](vx::TCustomVeloxa& sender) {
      styles.insert(veloxa->Style());
      (veloxa->Threaded() ? threadedRuns : plainRuns)++;
      onStop(sender);
      ++done;
      watchdog.start();
      if (done == 50) after50 = ResidentKiB();
      if (done == transitions) {
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        return;
      }
      // Between transitions, as a user would: switch the timer thread on or off, and exact
      // timing now and then.
      if (done % 25 == 0) QTimer::singleShot(0, [&] { threaded->click(); });
      if (done % 40 == 0) QTimer::singleShot(0, [&] { exactTiming->click(); });
    };

    app.exec();
    watchdog.stop();
    const long atEnd = ResidentKiB();
    veloxa->OnStop = onStop;
    timer->stop();

    const double growth = after50 > 0 ? 100.0 * double(atEnd - after50) / double(after50) : 0;
    std::printf("transitions: %d (threaded %d, in the message loop %d), styles: %zu\n", done,
                threadedRuns, plainRuns, styles.size());
    std::printf("resident after 50: %ld KiB, at the end: %ld KiB (%+.1f %%)%s\n", after50, atEnd,
                growth, judgeMemory ? "" : ", not judged");
    std::printf("errors reported: %d, warnings: %d\n", errors, quiet->Warnings);
    status = 0;
    if (stalled) {
      std::printf("FAILED: the show stalled after %d transitions\n", done);
      status = 1;
    }
    if (done < transitions) status = 1;
    if (done >= 172 && styles.size() < 172) {
      std::printf("FAILED: not every style was shown\n");
      status = 1;
    }
    if (judgeMemory && growth > 10.0) {
      std::printf("FAILED: memory grew by more than 10 %%\n");
      status = 1;
    }
    if (errors != 0 || quiet->Warnings != 0) status = 1;
    vx::SetExceptionHook(nullptr);
  }
  fs::remove_all(folder);
  // LeakSanitizer reports at exit and ends the program without flushing: the figures above
  // must be out before.
  std::fflush(stdout);
  return status;
}
