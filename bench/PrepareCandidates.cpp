#include "bench/PrepareCandidates.h"

#ifdef VX_BENCH_VIPS
#include <vips/vips.h>
#endif

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "picture/ImageFile.h"
#include "raster/Raster.h"

namespace vx::bench {

namespace {

// Weights have 14 fractional bits; a row reduced across keeps 8 fractional bits per
// channel in 16 bits, and the sum of rows down fits 32 bits: 255·2^8 · 2^14 < 2^32.
constexpr int kWeightBits = 14;
constexpr uint32_t kOne = 1u << kWeightBits;
constexpr int kRowShift = 6;  // 8 + 14 bits of a sum across, down to 8 fractional bits

// For each of `to` new pixels along one axis, the `from` old pixels it covers and how much
// of it each covers. New pixel i covers old [i·from/to, (i+1)·from/to); an old pixel's
// weight is the part of the new pixel it covers, so the weights of a new pixel sum to one.
struct TAxis {
  std::vector<int32_t> First;    // the first old pixel of each new one
  std::vector<int32_t> Count;    // how many old pixels each new one covers
  std::vector<uint16_t> Weight;  // Count weights per new pixel, at Stride apart
  int32_t Stride = 0;

  TAxis(int32_t from, int32_t to) {
    // At most ⌈from/to⌉ + 1 old pixels meet one new pixel.
    Stride = int32_t((int64_t(from) + to - 1) / to) + 1;
    First.resize(size_t(to));
    Count.resize(size_t(to));
    Weight.assign(size_t(to) * size_t(Stride), 0);
    // Lengths in units of 1/to of an old pixel: old pixel j spans [j·to, (j+1)·to), new
    // pixel i spans [i·from, (i+1)·from).
    for (int32_t i = 0; i < to; ++i) {
      const int64_t lo = int64_t(i) * from, hi = lo + from;
      const int32_t j0 = int32_t(lo / to), j1 = int32_t((hi - 1) / to);
      First[size_t(i)] = j0;
      Count[size_t(i)] = j1 - j0 + 1;
      uint16_t* w = &Weight[size_t(i) * size_t(Stride)];
      uint32_t sum = 0;
      int largest = 0;
      for (int32_t j = j0; j <= j1; ++j) {
        const int64_t covered =
            std::min<int64_t>(hi, int64_t(j + 1) * to) - std::max<int64_t>(lo, int64_t(j) * to);
        w[j - j0] = uint16_t((covered * kOne + from / 2) / from);
        sum += w[j - j0];
        if (w[j - j0] > w[largest]) largest = j - j0;
      }
      // Rounding must not brighten or darken: the largest weight takes the difference.
      w[largest] = uint16_t(int32_t(w[largest]) + int32_t(kOne) - int32_t(sum));
    }
  }
};

// One old row reduced across: four channels per new pixel, 8 fractional bits each.
void ReduceRow(const TPixel* src, const TAxis& across, int32_t width, uint16_t* out) {
  for (int32_t i = 0; i < width; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(src + across.First[size_t(i)]);
    const uint16_t* w = &across.Weight[size_t(i) * size_t(across.Stride)];
    uint32_t b = 0, g = 0, r = 0;
    for (int32_t k = 0; k < across.Count[size_t(i)]; ++k, p += 4) {
      b += w[k] * uint32_t(p[0]);
      g += w[k] * uint32_t(p[1]);
      r += w[k] * uint32_t(p[2]);
    }
    out[3 * i + 0] = uint16_t(b >> kRowShift);
    out[3 * i + 1] = uint16_t(g >> kRowShift);
    out[3 * i + 2] = uint16_t(r >> kRowShift);
  }
}

// Our own area averaging, exact to the rounding: measured against the libraries.
void AreaReduce(TBitmap& picture, int32_t width, int32_t height) {
  const int32_t sw = picture.Width(), sh = picture.Height();
  width = std::min(width, sw);
  height = std::min(height, sh);
  if (width <= 0 || height <= 0 || (width == sw && height == sh)) return;
  const TAxis across(sw, width), down(sh, height);
  TBitmap result(width, height);
  // Old rows reduced across, kept while new rows still need them: the rows of one new row
  // and the last row of the one before.
  const int32_t ring = down.Stride + 1;
  std::vector<uint16_t> rows(size_t(ring) * size_t(width) * 3);
  auto row = [&](int32_t j) { return &rows[size_t(j % ring) * size_t(width) * 3]; };
  int32_t reduced = -1;  // the last old row reduced so far
  std::vector<uint32_t> sum(size_t(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t first = down.First[size_t(y)], count = down.Count[size_t(y)];
    for (; reduced < first + count - 1; ++reduced)
      ReduceRow(picture.ScanLine(reduced + 1), across, width, row(reduced + 1));
    std::fill(sum.begin(), sum.end(), 0u);
    const uint16_t* w = &down.Weight[size_t(y) * size_t(down.Stride)];
    for (int32_t k = 0; k < count; ++k) {
      const uint16_t* r = row(first + k);
      const uint32_t wk = w[k];
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += wk * r[i];
    }
    TPixel* out = result.ScanLine(y);
    constexpr int kShift = 8 + kWeightBits;
    constexpr uint32_t kHalf = 1u << (kShift - 1);
    for (int32_t x = 0; x < width; ++x)
      out[x] = ((sum[3 * size_t(x) + 2] + kHalf) >> kShift) << 16 |
               ((sum[3 * size_t(x) + 1] + kHalf) >> kShift) << 8 |
               ((sum[3 * size_t(x)] + kHalf) >> kShift);
  }
  picture.Swap(result);
}

// Decodes with DCT scaling at the smallest scale not below the fitted size; `target` gets
// that size.
void DecodeForBox(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out,
                  TPictureSize& target) {
  DecodeJpeg(jpeg.data(), jpeg.size(), "bench.jpg", out, [&](int32_t w, int32_t h) {
    target = FitSize(w, h, box);
    return target;
  });
}

void DecodeFull(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out,
                TPictureSize& target) {
  DecodeJpeg(jpeg.data(), jpeg.size(), "bench.jpg", out);
  target = FitSize(out.Width(), out.Height(), box);
}

// What the display does today: pixel centres sampled.
void Nearest(TBitmap& picture, TPictureSize t) {
  TBitmap out(t.Width, t.Height);
  StretchBlt(out, 0, 0, t.Width, t.Height, picture, 0, 0, picture.Width(), picture.Height());
  picture.Swap(out);
}

void QtSmooth(TBitmap& picture, TPictureSize t) {
  ReducePicture(picture, t.Width, t.Height);
}

void Area(TBitmap& picture, TPictureSize t) {
  AreaReduce(picture, t.Width, t.Height);
}

void Pixman(TBitmap& picture, TPictureSize t, pixman_kernel_t sample) {
  TBitmap out(t.Width, t.Height);
  pixman_image_t* from = pixman_image_create_bits(
      PIXMAN_x8r8g8b8, picture.Width(), picture.Height(), picture.Bits(), picture.Width() * 4);
  pixman_image_t* to =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, t.Width, t.Height, out.Bits(), t.Width * 4);
  const double sx = double(picture.Width()) / t.Width, sy = double(picture.Height()) / t.Height;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(from, &transform);
  int n = 0;
  // A box reconstruction sampled by the kernel over each new pixel, as cairo does it.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy), PIXMAN_KERNEL_BOX,
      PIXMAN_KERNEL_BOX, sample, sample, 4, 4);
  pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  std::free(params);
  pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, t.Width, t.Height);
  pixman_image_unref(from);
  pixman_image_unref(to);
  for (int32_t y = 0; y < out.Height(); ++y) {
    TPixel* row = out.ScanLine(y);
    for (int32_t x = 0; x < out.Width(); ++x) row[x] &= 0x00FFFFFFu;
  }
  picture.Swap(out);
}

void PixmanLanczos(TBitmap& picture, TPictureSize t) {
  Pixman(picture, t, PIXMAN_KERNEL_LANCZOS3);
}

void PixmanBox(TBitmap& picture, TPictureSize t) {
  Pixman(picture, t, PIXMAN_KERNEL_BOX);
}

template <TReduce reduce>
void Scaled(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  TPictureSize t;
  DecodeForBox(jpeg, box, out, t);
  reduce(out, t);
}

template <TReduce reduce>
void Full(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  TPictureSize t;
  DecodeFull(jpeg, box, out, t);
  reduce(out, t);
}

// The module itself, as the show will call it.
void Module(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  LoadFittedImageFromBytes(jpeg.data(), jpeg.size(), "bench.jpg", box, out);
}

#ifdef VX_BENCH_VIPS
// libvips's thumbnail: shrink-on-load, the orientation, a Lanczos-3 reduction.
void Vips(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out) {
  static const bool started = VIPS_INIT("prepare") == 0;
  if (!started) throw std::runtime_error("libvips did not start");
  VipsImage* image = nullptr;
  if (vips_thumbnail_buffer(const_cast<unsigned char*>(jpeg.data()), jpeg.size(), &image, box.Width,
                            "height", box.Height, "size", VIPS_SIZE_DOWN, nullptr) != 0)
    throw std::runtime_error(vips_error_buffer());
  size_t size = 0;
  auto* rgb = static_cast<unsigned char*>(vips_image_write_to_memory(image, &size));
  const int w = vips_image_get_width(image), h = vips_image_get_height(image);
  const int bands = vips_image_get_bands(image);
  g_object_unref(image);
  if (rgb == nullptr || bands < 3) throw std::runtime_error("libvips gave no RGB picture");
  out.SetSize(w, h);
  const unsigned char* p = rgb;
  for (int y = 0; y < h; ++y) {
    TPixel* row = out.ScanLine(y);
    for (int x = 0; x < w; ++x, p += bands) row[x] = TPixel(p[0]) << 16 | TPixel(p[1]) << 8 | p[2];
  }
  g_free(rgb);
}
#endif

}  // namespace

const std::vector<TCandidate>& Candidates() {
  static const std::vector<TCandidate> all = {
      {"nearest", "full decode, pixel centres sampled (the display today)", Full<Nearest>, Nearest},
#ifdef VX_BENCH_VIPS
      {"vips", "libvips thumbnail (shrink-on-load, Lanczos 3)", Vips, nullptr},
#endif
      {"pixman-lanczos", "DCT-scaled decode, pixman separable Lanczos 3", Scaled<PixmanLanczos>,
       PixmanLanczos},
      {"pixman-box", "DCT-scaled decode, pixman separable box", Scaled<PixmanBox>, PixmanBox},
      {"qt-smooth", "DCT-scaled decode, Qt smooth scaling (LoadFittedImageFromBytes)", Module,
       QtSmooth},
      {"qt-smooth-full", "full decode, Qt smooth scaling", Full<QtSmooth>, QtSmooth},
      {"area", "DCT-scaled decode, our own area averaging", Scaled<Area>, Area},
      {"area-full", "full decode, our own area averaging", Full<Area>, Area},
  };
  return all;
}

const TCandidate* FindCandidate(const std::string& name) {
  for (const TCandidate& c : Candidates())
    if (name == c.Name) return &c;
  return nullptr;
}

}  // namespace vx::bench
