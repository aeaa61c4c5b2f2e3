// Preparing a 6000 × 4000 photograph for a 1920 × 1080 display (proportional: 1620 × 1080),
// every candidate side by side, next to a plain full decode; then the reductions alone,
// from the 2250 × 1500 picture that DCT scaling (3/8) gives.
//
//   prepare_bench [--benchmark_filter=…]
//
// The JPEG (the photo-like picture of PhotoLike.h, quality 90, 4:2:0) is made once in
// memory; the time is from its bytes to the prepared bitmap. Times are wall-clock; the CPU
// column is the processor time of all the program's threads (libvips and Qt use several).
#include <benchmark/benchmark.h>

#include "bench/PhotoLike.h"
#include "bench/PrepareCandidates.h"
#include "picture/ImageFile.h"
#include "picture/PictureFit.h"

using namespace vx;
using namespace vx::bench;

namespace {

const std::vector<unsigned char>& Photo() {
  static const std::vector<unsigned char> jpeg = [] {
    TBitmap b(6000, 4000);
    DrawPhotoLike(b);
    return EncodeJpeg(b);
  }();
  return jpeg;
}

constexpr TFitBox kBox{1920, 1080, fmProportional};

void FullDecode(benchmark::State& state) {
  const std::vector<unsigned char>& jpeg = Photo();
  state.counters["file_MB"] = double(jpeg.size()) / 1e6;
  for (auto _ : state) {
    TBitmap b;
    DecodeJpeg(jpeg.data(), jpeg.size(), "photo.jpg", b);
    benchmark::DoNotOptimize(b.Bits());
  }
}

void Prepare(benchmark::State& state, const TCandidate* candidate) {
  const std::vector<unsigned char>& jpeg = Photo();
  for (auto _ : state) {
    TBitmap b;
    candidate->Prepare(jpeg, kBox, b);
    benchmark::DoNotOptimize(b.Bits());
  }
}

void Reduce(benchmark::State& state, const TCandidate* candidate) {
  const std::vector<unsigned char>& jpeg = Photo();
  TBitmap decoded;
  DecodeJpeg(jpeg.data(), jpeg.size(), "photo.jpg", decoded,
             [](int32_t w, int32_t h) { return FitSize(w, h, kBox); });
  TBitmap b;
  for (auto _ : state) {
    state.PauseTiming();
    b.Assign(decoded);
    state.ResumeTiming();
    candidate->Reduce(b, {1620, 1080});
    benchmark::DoNotOptimize(b.Bits());
  }
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("FullDecode/6000x4000", FullDecode)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
  for (const TCandidate& c : Candidates())
    benchmark::RegisterBenchmark(("Prepare/" + std::string(c.Name)).c_str(), Prepare, &c)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
  for (const TCandidate& c : Candidates())
    if (c.Reduce != nullptr && std::string(c.Name).find("-full") == std::string::npos)
      benchmark::RegisterBenchmark(("Reduce/2250x1500/" + std::string(c.Name)).c_str(), Reduce, &c)
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime()
          ->UseRealTime();
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
