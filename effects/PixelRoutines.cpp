#include "effects/PixelRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/MulDiv.h"
#include "raster/StreamCopy.h"
#include "raster/Vectorize.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_STREAM_TURN 1
#endif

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

// ⌊a / b⌋ and ⌈a / b⌉ for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}
int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}

// Cuts [lo, hi) down to the x (of 0 … n − 1) for which base + ((v0 + x·step) >> 16)
// lies in [0, size). That holds exactly when the sum v0 + x·step lies in [L, R) with
// L = −base·2^16 and R = (size − base)·2^16, and the sum only grows with x (step > 0),
// only falls, or stays, so each end is one division per row.
void KeepInside(int64_t base, int64_t v0, int64_t step, int64_t size, int64_t n, int64_t& lo,
                int64_t& hi) {
  const int64_t L = -base * 65536, R = (size - base) * 65536;
  const auto within = [n](int64_t x) { return std::clamp<int64_t>(x, 0, n); };
  if (step > 0) {
    lo = std::max(lo, within(CeilDiv(L - v0, step)));  // the first x with a sum ≥ L
    hi = std::min(hi, within(CeilDiv(R - v0, step)));  // the first x with a sum ≥ R
  } else if (step < 0) {
    lo = std::max(lo, within(FloorDiv(v0 - R, -step) + 1));  // the first x with a sum < R
    hi = std::min(hi, within(FloorDiv(v0 - L, -step) + 1));  // the first x with a sum < L
  } else if (v0 < L || v0 >= R) {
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
// several pixels are computed at once in vector registers. The index of a pixel inside
// Source is never negative, so it is used unsigned, which needs no widening per pixel.
// Dest and Source are apart.
VX_VECTOR_CLONES void RotateSpan(TPixel* __restrict d, const TPixel* __restrict src, int32_t n,
                                 uint32_t a, uint32_t b, uint32_t C, uint32_t S, uint32_t sw,
                                 uint32_t origin) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t sx = int32_t(a + uint32_t(i) * C) >> 16;
    const int32_t su = int32_t(b + uint32_t(i) * S) >> 16;
    d[i] = src[origin + uint32_t(sx) - uint32_t(su) * sw];
  }
}

#ifdef VX_STREAM_TURN
// RotateSpan for `lines` whole cache lines of d (sixteen pixels each, d on a line's start),
// stored around the cache: the same sums and index, eight pixels a step. The gather takes
// the index as signed, so Source must hold fewer than 2^31 pixels.
__attribute__((target("avx2"))) void RotateLinesStreamed(TPixel* d, const TPixel* src, size_t lines,
                                                         uint32_t a, uint32_t b, uint32_t C,
                                                         uint32_t S, uint32_t sw, uint32_t origin) {
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i av = _mm256_add_epi32(_mm256_set1_epi32(int32_t(a)),
                                _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(C))));
  __m256i bv = _mm256_add_epi32(_mm256_set1_epi32(int32_t(b)),
                                _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(S))));
  const __m256i a8 = _mm256_set1_epi32(int32_t(8 * C)), b8 = _mm256_set1_epi32(int32_t(8 * S));
  const __m256i swv = _mm256_set1_epi32(int32_t(sw)), ov = _mm256_set1_epi32(int32_t(origin));
  const int* base = reinterpret_cast<const int*>(src);
  for (size_t i = 0; i < 2 * lines; ++i, d += 8) {
    const __m256i sx = _mm256_srai_epi32(av, 16), su = _mm256_srai_epi32(bv, 16);
    const __m256i index = _mm256_add_epi32(ov, _mm256_sub_epi32(sx, _mm256_mullo_epi32(su, swv)));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(d), _mm256_i32gather_epi32(base, index, 4));
    av = _mm256_add_epi32(av, a8);
    bv = _mm256_add_epi32(bv, b8);
  }
}
#endif

// RotateSpan with the whole cache lines of d stored around the cache where the processor can.
void RotateSpanInto(TPixel* d, const TPixel* src, size_t sourcePixels, int32_t n, uint32_t a,
                    uint32_t b, uint32_t C, uint32_t S, uint32_t sw, uint32_t origin) {
#ifdef VX_STREAM_TURN
  if (n >= 64 && sourcePixels <= size_t(INT32_MAX) && StreamStores()) {
    const TLineSplit split = SplitAtLines(d, size_t(n), sizeof(TPixel));
    const int32_t head = int32_t(split.Head);
    RotateSpan(d, src, head, a, b, C, S, sw, origin);
    RotateLinesStreamed(d + head, src, split.Lines, a + uint32_t(head) * C, b + uint32_t(head) * S,
                        C, S, sw, origin);
    const int32_t done = int32_t(split.Done());
    RotateSpan(d + done, src, n - done, a + uint32_t(done) * C, b + uint32_t(done) * S, C, S, sw,
               origin);
    return;
  }
#endif
  RotateSpan(d, src, n, a, b, C, S, sw, origin);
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

namespace {

// RotateBitmap's mapping, row by row. cos and sin of the opposite angle map each Dest
// pixel back to its Source pixel.
class TTurn {
 public:
  TTurn(const TBitmap& Dest, const TBitmap& Source, int32_t CX, int32_t CY, long double Angle)
      : FC(int32_t(std::cos(-Angle) * 65536.0L)),
        FS(int32_t(std::sin(-Angle) * 65536.0L)),
        FCX(CX),
        FCY(CY),
        FSW(Source.Width()),
        FSH(Source.Height()),
        FDW(Dest.Width()),
        FSrc(Source.Bits()),
        // Source pixel (CX + i, CY + j) lies at index origin + i − j·sw: rows count upward.
        FOrigin((int64_t(FSH) - 1 - CY) * FSW + CX) {}

  // Where Dest row u (counted from the bottom) reads Source: the 16.16 sums of its pixel
  // x = 0, and the run [Lo, Hi) of pixels whose source lies inside Source. Wraps is set
  // for the rows of huge bitmaps where the 32-bit sums wrap along the row; those have no
  // run and go pixel by pixel.
  struct TRow {
    int64_t A0, B0;
    bool Wraps;
    int64_t Lo, Hi;
  };
  TRow Row(int32_t u) const {
    const int64_t dx = 1 - int64_t(FCX), du = int64_t(u) + 1 - FCY;
    TRow r{dx * FC - du * FS, dx * FS + du * FC, false, 0, FDW};
    const int64_t a1 = r.A0 + int64_t(FDW - 1) * FC, b1 = r.B0 + int64_t(FDW - 1) * FS;
    if (!FitsInt32(r.A0) || !FitsInt32(a1) || !FitsInt32(r.B0) || !FitsInt32(b1)) {
      r.Wraps = true;
      return r;
    }
    // The sums never wrap along this row, so source column and row are monotonic in x
    // and the pixels with a source inside Source form one run.
    KeepInside(FCX, r.A0, FC, FSW, FDW, r.Lo, r.Hi);
    KeepInside(FCY, r.B0, FS, FSH, FDW, r.Lo, r.Hi);
    if (r.Hi < r.Lo) r.Hi = r.Lo;
    return r;
  }

  // Whether the Source row read climbs (to an earlier row in memory) as x grows along a
  // Dest row.
  bool ClimbsAlongRow() const { return FS > 0; }

  void Wrapping(TPixel* d, const TRow& r) const {
    RotateRowWrapping(d, FDW, FSrc, FSW, FSH, FCX, FCY, FC, FS, uint32_t(r.A0), uint32_t(r.B0));
  }

  // The run of a row into d (Dest's row), without a test; Dest is not Source.
  void Run(TPixel* d, const TRow& r) const {
    const int64_t a = r.A0 + r.Lo * FC, b = r.B0 + r.Lo * FS;
    RotateSpan(d + r.Lo, FSrc, int32_t(r.Hi - r.Lo), uint32_t(a), uint32_t(b), uint32_t(FC),
               uint32_t(FS), uint32_t(FSW), uint32_t(FOrigin));
  }

  // The same for a row written once, in one pass: its whole lines go around the cache.
  void RunStreamed(TPixel* d, const TRow& r) const {
    const int64_t a = r.A0 + r.Lo * FC, b = r.B0 + r.Lo * FS;
    RotateSpanInto(d + r.Lo, FSrc, size_t(FSW) * size_t(FSH), int32_t(r.Hi - r.Lo), uint32_t(a),
                   uint32_t(b), uint32_t(FC), uint32_t(FS), uint32_t(FSW), uint32_t(FOrigin));
  }

  // The same when Dest is Source: a pixel may read one written earlier in this row, so
  // one at a time.
  void RunInPlace(TPixel* d, const TRow& r) const {
    const int64_t a = r.A0 + r.Lo * FC, b = r.B0 + r.Lo * FS;
    for (int64_t x = r.Lo, i = 0; x < r.Hi; ++x, ++i)
      d[x] = FSrc[FOrigin + ((a + i * FC) >> 16) - ((b + i * FS) >> 16) * FSW];
  }

 private:
  int32_t FC, FS, FCX, FCY, FSW, FSH, FDW;
  const TPixel* FSrc;
  int64_t FOrigin;
};

}  // namespace

void RotateBitmap(TBitmap& Dest, const TBitmap& Source, int32_t CX, int32_t CY, long double Angle) {
  const TTurn turn(Dest, Source, CX, CY, Angle);
  const int32_t dh = Dest.Height();
  const bool apart = &Dest != &Source;
  // Rows counted from the bottom: row u lies at ScanLine(height − 1 − u). The bottom row
  // is visited first and each row from the left, a fixed order that also defines the
  // result when Dest and Source are one bitmap.
  for (int32_t u = 0; u < dh; ++u) {
    TPixel* d = Dest.ScanLine(dh - 1 - u);
    const TTurn::TRow r = turn.Row(u);
    if (r.Wraps)
      turn.Wrapping(d, r);
    else if (apart)
      turn.Run(d, r);
    else
      turn.RunInPlace(d, r);
  }
}

void RotateBitmapInto(TBitmap& Dest, const TBitmap& Old, const TBitmap& Source, int32_t CX,
                      int32_t CY, long double Angle) {
  const TTurn turn(Dest, Source, CX, CY, Angle);
  const int32_t dw = Dest.Width(), dh = Dest.Height();
  // Each row is made from its own row of Old and from Source alone, so any order of rows
  // gives the same frame. A turn whose Source row climbs along a Dest row (S > 0: styles
  // 121 and 122) ran 5–18 % faster from the top row down, in the order of memory; the
  // others ran no faster that way and keep the order from the bottom row up.
  const bool down = turn.ClimbsAlongRow();
  for (int32_t k = 0; k < dh; ++k) {
    const int32_t u = down ? dh - 1 - k : k;
    TPixel* d = Dest.ScanLine(dh - 1 - u);
    const TPixel* o = Old.ScanLine(dh - 1 - u);
    const TTurn::TRow r = turn.Row(u);
    if (r.Wraps) {
      std::memcpy(d, o, size_t(dw) * sizeof(TPixel));  // written over: keep it in the cache
      turn.Wrapping(d, r);
      continue;
    }
    // Each pixel written once: the old frame left and right of where the picture lands.
    StreamCopy(d, o, size_t(r.Lo) * sizeof(TPixel));
    turn.RunStreamed(d, r);
    StreamCopy(d + r.Hi, o + r.Hi, size_t(dw - r.Hi) * sizeof(TPixel));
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
