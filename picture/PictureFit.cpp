#include "picture/PictureFit.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "raster/Errors.h"
#include "raster/MulDiv.h"
#include "raster/Vectorize.h"

namespace vx {

TPictureSize FitSize(int32_t width, int32_t height, const TFitBox& box) {
  const int32_t CW = box.Width, CH = box.Height;
  if (width <= 0 || height <= 0 || CW <= 0 || CH <= 0) return {width, height};
  switch (box.Mode) {
    case fmActualSize:
      break;
    case fmStretch:
      return {std::min(width, CW), std::min(height, CH)};
    case fmProportional:
      if (width <= CW && height <= CH) break;
      // The display's own rule, compared the same way, so that the display rectangle of the
      // prepared picture is the one the picture would have had.
      if (static_cast<long double>(CH) / height > static_cast<long double>(CW) / width)
        return {CW, std::max(MulDiv(height, CW, width), 1)};
      return {std::max(MulDiv(width, CH, height), 1), CH};
  }
  return {width, height};
}

namespace {

// Weights have 14 fractional bits. A column sum of rows keeps 8 fractional bits per channel
// in 16 bits, and the sum of those across fits 32 bits: 255·2^8 · 2^14 < 2^32.
constexpr int kWeightBits = 14;
constexpr uint32_t kOne = 1u << kWeightBits;
constexpr int kDownShift = 6;                  // 8 + 14 bits of a sum down, to 8 + 8
constexpr int kAcrossShift = 8 + kWeightBits;  // 8 + 8 + 14 bits of a sum across, to 8

// For each of `to` new pixels along one axis, the `from` old pixels it covers and how much
// of it each covers. New pixel i covers old [i·from/to, (i+1)·from/to); an old pixel's
// weight is the part of the new pixel it covers, so the weights of a new pixel sum to one.
// Every new pixel has Taps weights, the ones past its last old pixel zero.
struct TAxis {
  std::vector<int32_t> First;    // the first old pixel of each new one
  std::vector<int32_t> Count;    // how many old pixels each new one covers
  std::vector<uint16_t> Weight;  // Taps weights per new pixel
  int32_t Taps = 0;

  TAxis(int32_t from, int32_t to) {
    // At most ⌈from/to⌉ + 1 old pixels meet one new pixel.
    Taps = int32_t((int64_t(from) + to - 1) / to) + 1;
    First.resize(size_t(to));
    Count.resize(size_t(to));
    Weight.assign(size_t(to) * size_t(Taps), 0);
    // Lengths in units of 1/to of an old pixel: old pixel j spans [j·to, (j+1)·to), new
    // pixel i spans [i·from, (i+1)·from).
    for (int32_t i = 0; i < to; ++i) {
      const int64_t lo = int64_t(i) * from, hi = lo + from;
      const int32_t j0 = int32_t(lo / to), j1 = int32_t((hi - 1) / to);
      First[size_t(i)] = j0;
      Count[size_t(i)] = j1 - j0 + 1;
      uint16_t* w = &Weight[size_t(i) * size_t(Taps)];
      uint32_t sum = 0;
      int32_t largest = 0;
      for (int32_t j = j0; j <= j1; ++j) {
        const int64_t covered =
            std::min<int64_t>(hi, int64_t(j + 1) * to) - std::max<int64_t>(lo, int64_t(j) * to);
        w[j - j0] = uint16_t((covered * kOne + from / 2) / from);
        sum += w[j - j0];
        if (w[j - j0] > w[largest]) largest = j - j0;
      }
      // Rounding must neither brighten nor darken: the largest weight takes the difference.
      w[largest] = uint16_t(int32_t(w[largest]) + int32_t(kOne) - int32_t(sum));
    }
  }
};

// One new row from the old rows it covers: each column's weighted sum, all four bytes of
// each pixel alike (a loop the compiler turns into vector code).
VX_VECTOR_CLONES void SumDown(const TBitmap& picture, const TAxis& down, int32_t y, uint32_t* sum,
                              uint16_t* column) {
  const size_t n = size_t(picture.Width()) * 4;
  std::fill(sum, sum + n, 0u);
  const uint16_t* w = &down.Weight[size_t(y) * size_t(down.Taps)];
  for (int32_t k = 0; k < down.Count[size_t(y)]; ++k) {
    const auto* row = reinterpret_cast<const uint8_t*>(picture.ScanLine(down.First[size_t(y)] + k));
    const uint32_t wk = w[k];
    for (size_t i = 0; i < n; ++i) sum[i] += wk * row[i];
  }
  for (size_t i = 0; i < n; ++i) column[i] = uint16_t(sum[i] >> kDownShift);
}

// The new row's pixels from the column sums, `taps` weights each (zero past the last old
// pixel, whose columns lie inside `column` thanks to its padding).
template <int taps>
void SumAcross(const uint16_t* column, const TAxis& across, TPixel* out, int32_t width) {
  constexpr uint32_t kHalf = 1u << (kAcrossShift - 1);
  const int32_t n = taps > 0 ? taps : across.Taps;
  for (int32_t x = 0; x < width; ++x) {
    const uint16_t* c = column + size_t(across.First[size_t(x)]) * 4;
    const uint16_t* w = &across.Weight[size_t(x) * size_t(across.Taps)];
    uint32_t b = kHalf, g = kHalf, r = kHalf;
    for (int32_t k = 0; k < n; ++k, c += 4) {
      b += w[k] * uint32_t(c[0]);
      g += w[k] * uint32_t(c[1]);
      r += w[k] * uint32_t(c[2]);
    }
    out[x] = (r >> kAcrossShift) << 16 | (g >> kAcrossShift) << 8 | (b >> kAcrossShift);
  }
}

}  // namespace

void ReducePicture(TBitmap& picture, int32_t width, int32_t height) {
  const int32_t sw = picture.Width(), sh = picture.Height();
  width = std::min(width, sw);
  height = std::min(height, sh);
  if (width <= 0 || height <= 0 || (width == sw && height == sh)) return;
  TBitmap result(width, height);
  // One row of column sums; padded so that the zero weights past a row's last old pixel
  // read columns that exist. (Small, but a failure to get them is reported like the
  // bitmap's.)
  const size_t n = size_t(sw) * 4;
  std::optional<TAxis> across, down;
  std::vector<uint32_t> sum;
  std::vector<uint16_t> column;
  try {
    across.emplace(sw, width);
    down.emplace(sh, height);
    sum.resize(n);
    column.assign(n + size_t(across->Taps) * 4, 0);
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Out of memory for reducing a picture to " + std::to_string(width) +
                          " x " + std::to_string(height) + " pixels");
  }
  for (int32_t y = 0; y < height; ++y) {
    SumDown(picture, *down, y, sum.data(), column.data());
    TPixel* out = result.ScanLine(y);
    // The common ratios get loops of fixed length.
    switch (across->Taps) {
      case 2:
        SumAcross<2>(column.data(), *across, out, width);
        break;
      case 3:
        SumAcross<3>(column.data(), *across, out, width);
        break;
      case 4:
        SumAcross<4>(column.data(), *across, out, width);
        break;
      default:
        SumAcross<0>(column.data(), *across, out, width);
        break;
    }
  }
  picture.Swap(result);
}

namespace {

// Reads through `read` with the fitting rule as its size hint, then reduces what was read
// to the fitted size of the full picture: a JPEG reader tells the full size and decodes at
// a scale not below the fitted one; other pictures come at their full size.
template <typename TRead>
void ReadFitted(const std::string& name, const TFitBox& box, TBitmap& out, TRead read,
                TPictureSize* full = nullptr) {
  bool told = false;
  TPictureSize own{}, target{};
  read([&](int32_t w, int32_t h) {
    told = true;
    own = {w, h};
    target = FitSize(w, h, box);
    return target;
  });
  if (!told) {
    own = {out.Width(), out.Height()};
    target = FitSize(out.Width(), out.Height(), box);
  }
  if (full != nullptr) *full = own;
  try {
    ReducePicture(out, target.Width, target.Height);
  } catch (const EOutOfResources&) {
    out.SetSize(0, 0);
    throw EInvalidGraphic("Cannot read picture \"" + name +
                          "\": not enough memory to reduce it to " + std::to_string(target.Width) +
                          " x " + std::to_string(target.Height) + " pixels");
  }
}

}  // namespace

bool IsOpaquePictureFile(const std::string& path) {
  const std::string ext = FileExtension(path);
  return ext == "jpg" || ext == "jpeg" || ext == "bmp" || ext == "png";
}

void LoadFittedImageFile(const std::string& path, const TFitBox& box, TBitmap& out,
                         TPixel background, TPictureSize* full) {
  ReadFitted(
      path, box, out, [&](const TLeastSize& least) { LoadImageFile(path, out, background, least); },
      full);
}

void LoadFittedImageFromBytes(const unsigned char* data, size_t size, const std::string& name,
                              const TFitBox& box, TBitmap& out, TPixel background) {
  ReadFitted(name, box, out, [&](const TLeastSize& least) {
    LoadImageFromBytes(data, size, name, out, background, least);
  });
}

}  // namespace vx
