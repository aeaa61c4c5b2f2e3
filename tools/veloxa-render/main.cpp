// veloxa-render: frames of any transition style between two pictures, to picture files
// or as raw frames on standard output.
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "effects/Transition.h"
#include "effects/VXEffect.h"
#include "picture/ImageFile.h"
#include "picture/PictureFormats.h"
#include "raster/Errors.h"
#include "raster/HeapSettings.h"
#include "tools/veloxa-render/RenderOptions.h"
#include "tools/veloxa-render/RenderPictures.h"

using namespace vx;

namespace {

constexpr int kExitInput = 1;
constexpr int kExitUsage = 2;

void WriteRaw(const TBitmap& frame) {
  const auto* p = reinterpret_cast<const char*>(frame.Bits());
  size_t left = frame.ByteSize();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EInvalidGraphic(std::string("Cannot write frames to standard output: ") +
                            std::strerror(errno));
    }
    p += n;
    left -= size_t(n);
  }
}

int Run(const TRenderOptions& o) {
  // The frames are made by the transition object that the control composes with.
  TTransition transition;
  std::optional<TFitBox> fit;
  if (o.FitWidth > 0) fit = TFitBox{o.FitWidth, o.FitHeight, fmProportional};
  ReadRenderPictures(o.From, o.To, transition.OldFrame(), transition.Picture(), kRenderColor, fit);
  // Both have TO's size now; Prepare keeps their pixels and sizes the screen.
  transition.Prepare(transition.Picture().Width(), transition.Picture().Height());
  transition.SetStyle(o.Style);

  const auto pattern = o.Output == "-" ? std::nullopt : TFramePattern::Parse(o.Output);
  for (int p : o.Progress) {
    transition.Compose(uint8_t(p));
    if (o.Output == "-")
      WriteRaw(transition.Screen());
    else
      SaveImageFile(pattern ? pattern->Format(p) : o.Output, transition.Screen());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TuneHeapForFrames();
  // Qt's picture readers warn on standard error about what they cannot read ("libpng
  // error: …"); the program's own message says it, in the one line it promises.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
      std::fprintf(stderr, "veloxa-render: %s\n", text.toLocal8Bit().constData());
      std::abort();
    }
  });
  std::vector<std::string> args(argv + 1, argv + argc);
  TRenderOptions o;
  try {
    o = ParseRenderOptions(args);
  } catch (const EUsageError& e) {
    std::fprintf(stderr, "veloxa-render: %s\n", e.what());
    std::fprintf(stderr, "Try 'veloxa-render --help'.\n");
    return kExitUsage;
  }
  if (o.Help) {
    std::fputs(kRenderUsage, stdout);
    // The pictures it reads are the slide show's: one list of extensions.
    std::string formats;
    for (const std::string& ext : PictureFileExtensions()) formats += " " + ext;
    std::printf("FROM and TO may be any picture file it reads:%s\n", formats.c_str());
    return 0;
  }
  if (o.Version) {
    std::printf("veloxa-render %s\n", VX_VERSION);
    return 0;
  }
  if (o.ListStyles) {
    for (int i = 1; i <= kStyleCount; ++i)
      std::printf("%d\t%.*s\n", i, int(StyleNameOf(i).size()), StyleNameOf(i).data());
    return 0;
  }
  try {
    return Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veloxa-render: %s\n", e.what());
    return kExitInput;
  }
}
