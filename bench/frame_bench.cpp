// Time of one frame of every style, next to one memcpy of a frame of the same size. The
// frames are composed by the transition object the control composes with, as the control
// calls it when no frame event draws.
//
//   frame_bench --benchmark_filter='1920x1080'
//
// After the table it prints, per size, the median and the slowest style as ratios to the
// memcpy of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "effects/Transition.h"
#include "effects/VXEffect.h"
#include "raster/HeapSettings.h"

using namespace vx;

namespace {

struct TSize {
  int32_t W, H;
};
constexpr TSize kSizes[] = {{1920, 1080}, {6000, 4000}};

std::string SizeName(TSize s) {
  return std::to_string(s.W) + "x" + std::to_string(s.H);
}

// Two pictures with content everywhere, so that no copy is cheaper than it should be.
void FillPictures(TBitmap& oldFrame, TBitmap& picture) {
  for (int32_t y = 0; y < picture.Height(); ++y) {
    TPixel* a = oldFrame.ScanLine(y);
    TPixel* b = picture.ScanLine(y);
    for (int32_t x = 0; x < picture.Width(); ++x) {
      a[x] = TPixel(x * 7 + y * 13) & 0xFFFFFF;
      b[x] = TPixel(x * 3 ^ y * 5) & 0xFFFFFF;
    }
  }
}

void MemcpyFrame(benchmark::State& state, TSize s) {
  TBitmap a(s.W, s.H), b(s.W, s.H);
  FillPictures(a, b);
  for (auto _ : state) {
    std::memcpy(a.Bits(), b.Bits(), a.ByteSize());
    benchmark::DoNotOptimize(a.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.ByteSize()));
}

// The frame events of a control that has handlers for none of them.
class TNoFrameEvents final : public TFrameHooks {
 public:
  bool HasBeforeNewFrame() const override { return false; }
  void BeforeNewFrame(TBitmap&, TBitmap&) override {}
  void CustomDraw(TBitmap&, TBitmap&) override {}
  void AfterNewFrame(TBitmap&, TBitmap&) override {}
};

void ComposeStyleFrame(benchmark::State& state, int style, TSize s) {
  TTransition transition;
  transition.Prepare(s.W, s.H);
  FillPictures(transition.OldFrame(), transition.Picture());
  transition.SetStyle(style);
  TNoFrameEvents events;
  // A transition composes many frames; its first ones grow the scratch memory (and on a
  // large picture touch fresh pages). Time the frames after that.
  for (int p : {99, 50, 1}) transition.Compose(uint8_t(p), &events);
  int progress = 1;
  for (auto _ : state) {
    transition.Compose(uint8_t(progress), &events);
    benchmark::DoNotOptimize(transition.Screen().Bits());
    benchmark::ClobberMemory();
    progress = progress % 99 + 1;
  }
}

const bool kRegistered = [] {
  for (TSize s : kSizes) {
    benchmark::RegisterBenchmark(("MemcpyFrame/" + SizeName(s)).c_str(), MemcpyFrame, s)
        ->Unit(benchmark::kMicrosecond);
    for (int style = 1; style <= kStyleCount; ++style)
      benchmark::RegisterBenchmark(
          ("ComposeFrame/" + std::to_string(style) + "/" + SizeName(s)).c_str(), ComposeStyleFrame,
          style, s)
          ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

// Prints the usual table, then for each size the styles' frame times as ratios to one
// memcpy of a frame: the median over the styles run and the slowest.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      const double t = run.GetAdjustedRealTime();
      const std::string size = name.substr(name.rfind('/') + 1);
      if (name.rfind("MemcpyFrame/", 0) == 0) FMemcpy[size] = t;
      if (name.rfind("ComposeFrame/", 0) == 0) {
        const std::string style = name.substr(13, name.rfind('/') - 13);
        FStyles[size].push_back({t, style});
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [size, styles] : FStyles) {
      const auto memcpy = FMemcpy.find(size);
      if (memcpy == FMemcpy.end() || styles.empty()) continue;
      std::sort(styles.begin(), styles.end());
      const auto& median = styles[styles.size() / 2];
      const auto& slowest = styles.back();
      std::printf("%s: %zu styles; median %.2f x memcpy (style %s), slowest %.2f x (style %s)\n",
                  size.c_str(), styles.size(), median.first / memcpy->second, median.second.c_str(),
                  slowest.first / memcpy->second, slowest.second.c_str());
    }
  }

 private:
  std::map<std::string, double> FMemcpy;
  std::map<std::string, std::vector<std::pair<double, std::string>>> FStyles;
};

}  // namespace

int main(int argc, char** argv) {
  TuneHeapForFrames();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
