// Time to load a 24-megapixel JPEG, next to the time of one transition frame of that size.
//
//   load_bench
//
// The JPEG is drawn and written once per run (libjpeg, quality 90, 4:2:0 chroma, as
// cameras write them) into a temporary file, removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "effects/VXEffect.h"
#include "picture/ImageFile.h"
#include "picture/Picture.h"
#include "raster/Bitmap.h"

using namespace vx;

namespace {

constexpr int32_t kW = 6000, kH = 4000;

// Smooth shading with fine texture, so that the file compresses like a photograph
// (several megabytes) rather than like a flat test card.
void DrawPhotoLike(TBitmap& b) {
  uint32_t noise = 12345;
  for (int32_t y = 0; y < b.Height(); ++y) {
    TPixel* row = b.ScanLine(y);
    for (int32_t x = 0; x < b.Width(); ++x) {
      noise = noise * 1664525u + 1013904223u;
      const int n = int(noise >> 28) - 8;
      const int r = (x * 255 / b.Width() + n) & 0xFF;
      const int g = (y * 255 / b.Height() + ((x ^ y) & 31) + n) & 0xFF;
      const int bl = ((x + y) / 40 * 17 + n) & 0xFF;
      row[x] = TPixel(r) << 16 | TPixel(g) << 8 | TPixel(bl);
    }
  }
}

void WriteJpeg(const TBitmap& b, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = JDIMENSION(b.Width());
  cinfo.image_height = JDIMENSION(b.Height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(const_cast<TPixel*>(b.ScanLine(int32_t(cinfo.next_scanline))));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

// The test file, written on first use and removed when the program ends.
struct TJpegFile {
  std::string Path;
  TJpegFile() {
    Path = (std::filesystem::temp_directory_path() /
            ("vx-load-bench-" + std::to_string(::getpid()) + ".jpg"))
               .string();
    TBitmap b(kW, kH);
    DrawPhotoLike(b);
    WriteJpeg(b, Path);
  }
  ~TJpegFile() { std::remove(Path.c_str()); }
};

const std::string& JpegPath() {
  static TJpegFile file;
  return file.Path;
}

void LoadJpegFile(benchmark::State& state) {
  const std::string& path = JpegPath();
  state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
  for (auto _ : state) {
    TBitmap b;
    LoadImageFile(path, b);
    benchmark::DoNotOptimize(b.Bits());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

// The same through the picture container, as the application loads its pictures.
void PictureLoadFromFile(benchmark::State& state) {
  const std::string& path = JpegPath();
  for (auto _ : state) {
    TPicture picture;
    picture.LoadFromFile(path);
    benchmark::DoNotOptimize(picture.Graphic());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void FillPictures(TBitmap& oldFrame, TBitmap& picture) {
  DrawPhotoLike(oldFrame);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    TPixel* b = picture.ScanLine(y);
    for (int32_t x = 0; x < picture.Width(); ++x) b[x] = TPixel(x * 3 ^ y * 5) & 0xFFFFFF;
  }
}

// The floor of a frame: one copy of it.
void MemcpyFrame(benchmark::State& state) {
  TBitmap a(kW, kH), b(kW, kH);
  FillPictures(a, b);
  for (auto _ : state) {
    std::memcpy(a.Bits(), b.Bits(), a.ByteSize());
    benchmark::DoNotOptimize(a.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.ByteSize()));
}

// One frame of the control's default style.
void ComposeDefaultStyleFrame(benchmark::State& state) {
  TBitmap oldFrame(kW, kH), picture(kW, kH), screen(kW, kH);
  FillPictures(oldFrame, picture);
  int progress = 1;
  for (auto _ : state) {
    ComposeFrame(51, screen, oldFrame, picture, uint8_t(progress));
    benchmark::DoNotOptimize(screen.Bits());
    benchmark::ClobberMemory();
    progress = progress % 99 + 1;
  }
}

}  // namespace

BENCHMARK(LoadJpegFile)->Name("LoadJpegFile/6000x4000")->Unit(benchmark::kMillisecond);
BENCHMARK(PictureLoadFromFile)
    ->Name("PictureLoadFromFile/6000x4000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyFrame)->Name("MemcpyFrame/6000x4000")->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeDefaultStyleFrame)
    ->Name("ComposeFrame/51/6000x4000")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
