// Test fixtures for raster work: bitmaps whose every pixel has its own colour, and a
// plain per-pixel model of the blits to compare the real operations against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "raster/Bitmap.h"
#include "raster/Types.h"

namespace vx::test {

// Pixel (x, y) of bitmap `tag` (0…15) holds tag << 20 | (y · W + x), so every pixel of
// up to 2^20 has its own value and the value says which bitmap and where it came from.
inline TPixel UniquePixel(int tag, int32_t W, int32_t x, int32_t y) {
  return (TPixel(tag) << 20) | TPixel(y * W + x);
}

inline void FillUnique(TBitmap& b, int tag) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) b.SetPixel(x, y, UniquePixel(tag, b.Width(), x, y));
}

inline constexpr int kOldTag = 1;
inline constexpr int kNewTag = 2;

// A W × H image as a plain array, used as the expected result.
struct TImage {
  int32_t W = 0, H = 0;
  std::vector<TPixel> Px;

  TImage() = default;
  TImage(int32_t w, int32_t h, TPixel fill = 0) : W(w), H(h), Px(size_t(w) * size_t(h), fill) {}
  explicit TImage(const TBitmap& b) : TImage(b.Width(), b.Height()) {
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) At(x, y) = b.Pixel(x, y);
  }
  TPixel& At(int32_t x, int32_t y) { return Px[size_t(y) * size_t(W) + size_t(x)]; }
  TPixel At(int32_t x, int32_t y) const { return Px[size_t(y) * size_t(W) + size_t(x)]; }
  bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < W && y < H; }
};

// Model of a copy: destination block (dx, dy, w, h) from source (sx, sy), cut to both
// images, limited to pixels where `clip` says yes.
inline void ModelCopy(TImage& dst, const TImage& src, int32_t dx, int32_t dy, int32_t w, int32_t h,
                      int32_t sx, int32_t sy,
                      const std::function<bool(int32_t, int32_t)>& clip = nullptr) {
  TImage from = src;  // read the whole source first
  for (int64_t j = 0; j < h; ++j)
    for (int64_t i = 0; i < w; ++i) {
      const int64_t x = dx + i, y = dy + j, u = sx + i, v = sy + j;
      if (!dst.Inside(x, y) || !from.Inside(u, v)) continue;
      if (clip && !clip(int32_t(x), int32_t(y))) continue;
      dst.At(int32_t(x), int32_t(y)) = from.At(int32_t(u), int32_t(v));
    }
}

// Model of a stretch by the pixel-centre rule: destination pixel i of an extent |dw|
// takes source pixel ⌊(2i + 1)·|sw| / (2·|dw|)⌋ of its extent; negative extents mirror.
inline void ModelStretch(TImage& dst, const TImage& src, int32_t dx, int32_t dy, int32_t dw,
                         int32_t dh, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                         const std::function<bool(int32_t, int32_t)>& clip = nullptr) {
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
  TImage from = src;
  const int64_t adw = dw < 0 ? -int64_t(dw) : dw, adh = dh < 0 ? -int64_t(dh) : dh;
  const int64_t asw = sw < 0 ? -int64_t(sw) : sw, ash = sh < 0 ? -int64_t(sh) : sh;
  for (int64_t j = 0; j < adh; ++j)
    for (int64_t i = 0; i < adw; ++i) {
      const int64_t x = dw > 0 ? dx + i : dx - i;
      const int64_t y = dh > 0 ? dy + j : dy - j;
      const int64_t si = (2 * i + 1) * asw / (2 * adw), sj = (2 * j + 1) * ash / (2 * adh);
      const int64_t u = sw > 0 ? sx + si : sx - si;
      const int64_t v = sh > 0 ? sy + sj : sy - sj;
      if (!dst.Inside(x, y) || !from.Inside(u, v)) continue;
      if (clip && !clip(int32_t(x), int32_t(y))) continue;
      dst.At(int32_t(x), int32_t(y)) = from.At(int32_t(u), int32_t(v));
    }
}

// Describes a pixel value of the unique fixtures for failure messages.
inline std::string DescribePixel(TPixel p, int32_t W) {
  std::ostringstream s;
  const int tag = int(p >> 20);
  const uint32_t index = p & 0xFFFFF;
  if (W > 0 && (tag == kOldTag || tag == kNewTag))
    s << (tag == kOldTag ? "old" : "new") << "(" << index % uint32_t(W) << ","
      << index / uint32_t(W) << ")";
  else
    s << "0x" << std::hex << p;
  return s.str();
}

// Compares a bitmap with the expected image and reports the first few differences with
// where each pixel came from.
inline ::testing::AssertionResult SameImage(const TImage& expected, const TBitmap& actual) {
  if (expected.W != actual.Width() || expected.H != actual.Height())
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height()
                                         << ", expected " << expected.W << "x" << expected.H;
  int bad = 0;
  std::ostringstream s;
  for (int32_t y = 0; y < expected.H; ++y)
    for (int32_t x = 0; x < expected.W; ++x)
      if (expected.At(x, y) != actual.Pixel(x, y)) {
        if (bad < 8)
          s << "\n  at (" << x << "," << y << "): " << DescribePixel(actual.Pixel(x, y), expected.W)
            << ", expected " << DescribePixel(expected.At(x, y), expected.W);
        ++bad;
      }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " pixels differ" << s.str();
}

}  // namespace vx::test
