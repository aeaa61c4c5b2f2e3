#include "effects/PixelRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "raster/MulDiv.h"
#include "raster/Vectorize.h"

namespace vx {

namespace {

// The row loops below are the hot part; they are written as plain arithmetic on whole
// pixels (0xXXRRGGBB) so that the compiler turns them into vector code.

inline int32_t Clamp255(int32_t v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Adds ramp[i] to red, green and blue of p[i], each clamped to 0…255.
VX_VECTOR_CLONES void ShadeSpan(TPixel* p, const int32_t* ramp, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const TPixel q = p[i];
    const int32_t a = ramp[i];
    const TPixel b = TPixel(Clamp255(int32_t(q & 0xFF) + a));
    const TPixel g = TPixel(Clamp255(int32_t(q >> 8 & 0xFF) + a));
    const TPixel r = TPixel(Clamp255(int32_t(q >> 16 & 0xFF) + a));
    p[i] = (q & 0xFF000000u) | r << 16 | g << 8 | b;
  }
}

// Adds a to red, green and blue of every pixel of p[0 … n), each clamped to 0…255.
VX_VECTOR_CLONES void ShadeRow(TPixel* p, int32_t a, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const TPixel q = p[i];
    const TPixel b = TPixel(Clamp255(int32_t(q & 0xFF) + a));
    const TPixel g = TPixel(Clamp255(int32_t(q >> 8 & 0xFF) + a));
    const TPixel r = TPixel(Clamp255(int32_t(q >> 16 & 0xFF) + a));
    p[i] = (q & 0xFF000000u) | r << 16 | g << 8 | b;
  }
}

// One channel byte d moved towards s by weight w: d + ((s − d)·w >> 8) with a 32-bit
// product, kept as 8 bits. Unsigned arithmetic gives the 32-bit wrap-around without
// overflow; the conversion back to signed makes the shift arithmetic.
inline TPixel BlendByte(TPixel d, TPixel s, uint32_t w) {
  return (d + TPixel(int32_t((s - d) * w) >> 8)) & 0xFF;
}

VX_VECTOR_CLONES void BlendSpan(TPixel* dst, const TPixel* src, int32_t n, uint32_t w) {
  for (int32_t i = 0; i < n; ++i) {
    const TPixel d = dst[i], s = src[i];
    dst[i] = (d & 0xFF000000u) | BlendByte(d >> 16 & 0xFF, s >> 16 & 0xFF, w) << 16 |
             BlendByte(d >> 8 & 0xFF, s >> 8 & 0xFF, w) << 8 | BlendByte(d & 0xFF, s & 0xFF, w);
  }
}

bool FitsInt32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}

// The first x in [0, n) from which `reached` holds on, or n when it never does.
template <class F>
int64_t FirstReached(int64_t n, F reached) {
  int64_t lo = 0, hi = n;
  while (lo < hi) {
    const int64_t m = lo + (hi - lo) / 2;
    if (reached(m))
      hi = m;
    else
      lo = m + 1;
  }
  return lo;
}

// Cuts [lo, hi) down to the x (of 0 … n − 1) for which base + ((v0 + x·step) >> 16)
// lies in [0, size): the value only grows with x (step > 0), only falls, or stays.
void KeepInside(int64_t base, int64_t v0, int64_t step, int64_t size, int64_t n, int64_t& lo,
                int64_t& hi) {
  const auto at = [&](int64_t x) { return base + ((v0 + x * step) >> 16); };
  if (step > 0) {
    lo = std::max(lo, FirstReached(n, [&](int64_t x) { return at(x) >= 0; }));
    hi = std::min(hi, FirstReached(n, [&](int64_t x) { return at(x) >= size; }));
  } else if (step < 0) {
    lo = std::max(lo, FirstReached(n, [&](int64_t x) { return at(x) < size; }));
    hi = std::min(hi, FirstReached(n, [&](int64_t x) { return at(x) < 0; }));
  } else if (at(0) < 0 || at(0) >= size) {
    hi = lo;
  }
}

// One row of RotateBitmap pixel by pixel, for the rows of huge bitmaps where the 32-bit
// sums wrap. All of it is 32-bit arithmetic that wraps, done unsigned to stay defined;
// stepping x adds C and S to the sums, which is the same product modulo 2^32.
void RotateRowWrapping(TPixel* d, int32_t dw, const TPixel* src, int32_t sw, int32_t sh, int32_t CX,
                       int32_t CY, int32_t C, int32_t S, uint32_t a, uint32_t b) {
  for (int32_t x = 0; x < dw; ++x) {
    const int32_t sx = int32_t(uint32_t(CX) + uint32_t(int32_t(a) >> 16));
    const int32_t su = int32_t(uint32_t(CY) + uint32_t(int32_t(b) >> 16));
    if (uint32_t(sx) < uint32_t(sw) && uint32_t(su) < uint32_t(sh))
      d[x] = src[ptrdiff_t(sh - 1 - su) * sw + sx];
    a += uint32_t(C);
    b += uint32_t(S);
  }
}

// n pixels of a turned row of Source into d: pixel i reads Source at the 16.16 sums
// a + i·C (column) and b + i·S (row, counted upward). Along a run the sums and the index
// of every pixel read fit in 32 bits; the arithmetic is unsigned only to keep the steps
// that wrap on the way defined. Without a test or a division inside, the index sums of
// several pixels are computed at once in vector registers. Dest and Source are apart.
VX_VECTOR_CLONES void RotateSpan(TPixel* __restrict d, const TPixel* __restrict src, int32_t n,
                                 uint32_t a, uint32_t b, uint32_t C, uint32_t S, uint32_t sw,
                                 uint32_t origin) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t sx = int32_t(a + uint32_t(i) * C) >> 16;
    const int32_t su = int32_t(b + uint32_t(i) * S) >> 16;
    d[i] = src[int32_t(origin + uint32_t(sx) - uint32_t(su) * sw)];
  }
}

}  // namespace

void ShadeColumns(TBitmap& Bitmap, uint8_t Depth, int32_t FirstColumn, int32_t Count) {
  if (Count < 2 || Depth == 0) return;
  // Ramp positions [from, to) are the columns of the band that exist in the bitmap; the
  // ramp is still counted from the band's first column.
  const int64_t from = std::max<int64_t>(0, -int64_t(FirstColumn));
  const int64_t to = std::min<int64_t>(Count, int64_t(Bitmap.Width()) - FirstColumn);
  if (from >= to || Bitmap.Height() == 0) return;

  const size_t n = size_t(to - from);
  int32_t* ramp = Bitmap.Canvas().IndexScratch(n);

  const int32_t depth = Depth, half = Count / 2;
  int32_t v = -depth;
  if (depth > half) {
    // Few columns for the depth: climb by whole steps to the middle, then fall.
    int32_t step = depth / half;
    for (int64_t i = 1; i <= to; ++i) {
      if (i > from) ramp[i - 1 - from] = v;
      v += step;
      if (i == half) step = -step;
    }
  } else {
    // Many columns: one unit every `every` columns, rising before the middle and falling
    // from it on.
    const int64_t every = half / depth;
    int64_t next = every;
    for (int64_t i = 1; i <= to; ++i) {
      if (i > from) ramp[i - 1 - from] = v;
      if (i == next) {
        next += every;
        v += i >= half ? -1 : 1;
      }
    }
  }

  const int32_t x0 = int32_t(FirstColumn + from);
  for (int32_t y = 0; y < Bitmap.Height(); ++y)
    ShadeSpan(Bitmap.ScanLine(y) + x0, ramp, int32_t(n));
}

void ShadeRows(TBitmap& Bitmap, uint8_t Depth, int32_t FirstRow, int32_t Count) {
  if (Count < 2 || Depth == 0) return;
  const int32_t depth = Depth, half = Count / 2;
  int64_t every;
  int32_t step;
  if (depth > half) {
    every = 1;
    step = depth / half;
  } else {
    every = half / depth;
    step = 1;
  }
  int64_t next = every;
  int32_t v = -depth;
  // The band is treated from its last row up to its first. The ramp turns on the middle
  // row itself, one step earlier than the column ramp, so it falls one step more than it
  // rose and row FirstRow ends darker than −Depth.
  for (int64_t k = 1; k <= Count; ++k) {
    const int64_t row = int64_t(FirstRow) + Count - k;
    if (row >= 0 && row < Bitmap.Height())
      ShadeRow(Bitmap.ScanLine(int32_t(row)), v, Bitmap.Width());
    if (k == next) {
      v += k < half ? step : -step;
      next += every;
    }
  }
}

void BlendRect(TBitmap& Dest, const TBitmap& Source, int32_t Percent, int32_t Left, int32_t Top,
               int32_t Width, int32_t Height) {
  const uint32_t w = uint32_t(MulDiv(256, Percent, 100));
  const int64_t l = std::max<int64_t>(Left, 0), t = std::max<int64_t>(Top, 0);
  const int64_t r =
      std::min({int64_t(Left) + Width, int64_t(Dest.Width()), int64_t(Source.Width())});
  const int64_t b =
      std::min({int64_t(Top) + Height, int64_t(Dest.Height()), int64_t(Source.Height())});
  if (l >= r || t >= b) return;
  for (int64_t y = t; y < b; ++y)
    BlendSpan(Dest.ScanLine(int32_t(y)) + l, Source.ScanLine(int32_t(y)) + l, int32_t(r - l), w);
}

void RotateBitmap(TBitmap& Dest, const TBitmap& Source, int32_t CX, int32_t CY, long double Angle) {
  // cos and sin of the opposite angle map each Dest pixel back to its Source pixel.
  const int32_t C = int32_t(std::cos(-Angle) * 65536.0L);
  const int32_t S = int32_t(std::sin(-Angle) * 65536.0L);
  const int32_t sw = Source.Width(), sh = Source.Height();
  const int32_t dw = Dest.Width(), dh = Dest.Height();
  const TPixel* src = Source.Bits();
  // Source pixel (CX + i, CY + j) lies at index origin + i − j·sw: rows count upward.
  const int64_t origin = (int64_t(sh) - 1 - CY) * sw + CX;
  const bool apart = &Dest != &Source;
  // Rows counted from the bottom: row u lies at ScanLine(height − 1 − u). The bottom row
  // is visited first and each row from the left, a fixed order that also defines the
  // result when Dest and Source are one bitmap.
  for (int32_t u = 0; u < dh; ++u) {
    TPixel* d = Dest.ScanLine(dh - 1 - u);
    const int64_t dx = 1 - int64_t(CX), du = int64_t(u) + 1 - CY;
    const int64_t a0 = dx * C - du * S, b0 = dx * S + du * C;  // the sums at x = 0
    const int64_t a1 = a0 + int64_t(dw - 1) * C, b1 = b0 + int64_t(dw - 1) * S;
    if (!FitsInt32(a0) || !FitsInt32(a1) || !FitsInt32(b0) || !FitsInt32(b1)) {
      RotateRowWrapping(d, dw, src, sw, sh, CX, CY, C, S, uint32_t(a0), uint32_t(b0));
      continue;
    }
    // The sums never wrap along this row, so source column and row are monotonic in x
    // and the pixels with a source inside Source form one run: its ends are found once,
    // and the run is copied without a test.
    int64_t lo = 0, hi = dw;
    KeepInside(CX, a0, C, sw, dw, lo, hi);
    KeepInside(CY, b0, S, sh, dw, lo, hi);
    if (lo >= hi) continue;
    const int64_t a = a0 + lo * C, b = b0 + lo * S;
    if (apart) {
      RotateSpan(d + lo, src, int32_t(hi - lo), uint32_t(a), uint32_t(b), uint32_t(C), uint32_t(S),
                 uint32_t(sw), uint32_t(origin));
    } else {
      // One bitmap: a pixel may read one written earlier in this row, so one at a time.
      for (int64_t x = lo, i = 0; x < hi; ++x, ++i)
        d[x] = src[origin + ((a + i * C) >> 16) - ((b + i * S) >> 16) * sw];
    }
  }
}

VX_VECTOR_CLONES void SelectPixels(TPixel* dst, const TPixel* old, const TPixel* __restrict src,
                                   const TPixel* __restrict mask, int32_t n) {
  for (int32_t i = 0; i < n; ++i) dst[i] = (src[i] & mask[i]) | (old[i] & ~mask[i]);
}

void RotatePoints(std::span<TPoint> Points, int32_t CX, int32_t CY, long double Angle) {
  const long double s = std::sin(Angle), c = std::cos(Angle);
  for (TPoint& p : Points) {
    const long double dx = static_cast<long double>(int64_t(p.X) - CX);
    const long double dy = static_cast<long double>(int64_t(p.Y) - CY);
    // nearbyint rounds in the default mode, to nearest with halves to even.
    p.X = int32_t(CX + int64_t(std::nearbyint(dx * c - dy * s)));
    p.Y = int32_t(CY + int64_t(std::nearbyint(dx * s + dy * c)));
  }
}

}  // namespace vx
