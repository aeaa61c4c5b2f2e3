#include "raster/StretchSteps.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "raster/Raster.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_HAVE_AVX2_PATH 1
#endif

namespace vx {

namespace {

#ifdef VX_HAVE_AVX2_PATH
std::atomic<bool> UseVectorPaths{__builtin_cpu_supports("avx2") != 0};
#else
std::atomic<bool> UseVectorPaths{false};
#endif

// A stretched row read through a column map, eight columns at a time: when the eight
// source columns of a block lie within 16 neighbouring pixels, two loads and two in-register
// permutes replace eight separate reads; within 32 (a reduction by up to four), four loads
// and four permutes. Blocks that spread wider are read one by one.
constexpr int32_t kBlock = 8;
constexpr int32_t kWindow = 16;
constexpr int32_t kWideWindow = 32;
// A block's base: the first column of a 16-pixel window (0 or more), kSingly, or the first
// column c of a 32-pixel window stored as kWideBase − c.
constexpr int32_t kSingly = -1;
constexpr int32_t kWideBase = -2;

#ifdef VX_HAVE_AVX2_PATH
// The lanes of a or b chosen by bit `Bit` of each offset: vpermd reads only the low three
// bits of an offset, so bits 3 and 4 pick the register.
template <int Bit>
__attribute__((target("avx2"))) inline __m256i ChooseByBit(__m256i a, __m256i b, __m256i offset) {
  const __m256i top = _mm256_slli_epi32(offset, 31 - Bit);
  return _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _mm256_castsi256_ps(top)));
}

// Eight pixels from w[0 … 8·parts − 1] picked by eight offsets.
__attribute__((target("avx2"))) inline __m256i Part(const TPixel* w, __m256i offset) {
  return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)),
                                     offset);
}

__attribute__((target("avx2"))) void GatherBlocksAvx2(TPixel* d, const TPixel* s,
                                                      const int32_t* map, const int32_t* bases,
                                                      const int32_t* offsets, int32_t b0,
                                                      int32_t b1) {
  for (int32_t b = b0; b < b1; ++b) {
    TPixel* out = d + b * kBlock;
    const int32_t base = bases[b];
    if (base == kSingly) {
      for (int32_t k = 0; k < kBlock; ++k) out[k] = s[map[b * kBlock + k]];
      continue;
    }
    const __m256i offset =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + b * kBlock));
    const TPixel* w = s + (base >= 0 ? base : kWideBase - base);
    __m256i v = ChooseByBit<3>(Part(w, offset), Part(w + kBlock, offset), offset);
    if (base < 0)
      v = ChooseByBit<4>(
          v, ChooseByBit<3>(Part(w + 2 * kBlock, offset), Part(w + 3 * kBlock, offset), offset),
          offset);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
  }
}
#endif

}  // namespace

TAxisMap MapAxis(int32_t d, int32_t dn, int32_t s, int32_t sn, int32_t destSize, int32_t srcSize,
                 int32_t* storage) {
  TAxisMap a;
  const int64_t dAbs = dn < 0 ? -int64_t(dn) : dn;
  const int64_t sAbs = sn < 0 ? -int64_t(sn) : sn;
  int64_t lo = dn > 0 ? int64_t(d) : int64_t(d) + dn + 1;
  int64_t hi = lo + dAbs;  // exclusive
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, destSize);
  if (lo >= hi) return a;
  int32_t* out = storage;
  for (int64_t p = lo; p < hi; ++p) {
    const int64_t i = dn > 0 ? p - d : d - p;
    const int64_t j = ((2 * i + 1) * sAbs) / (2 * dAbs);
    const int64_t sp = sn > 0 ? s + j : s - j;
    *out++ = int32_t(std::clamp<int64_t>(sp, -1, srcSize));
  }
  int64_t first = 0, last = hi - lo;
  while (first < last && (storage[first] < 0 || storage[first] >= srcSize)) ++first;
  while (last > first && (storage[last - 1] < 0 || storage[last - 1] >= srcSize)) --last;
  a.First = int32_t(lo + first);
  a.Last = int32_t(lo + last);
  a.Map = storage + first;
  return a;
}

size_t TStretchColumns::StorageFor(int32_t columns) {
  return size_t(std::max(columns, 0) / kBlock) * (kBlock + 1);
}

void TStretchColumns::Plan(const TAxisMap& cols, int32_t sourceWidth, int32_t* storage) {
  FCols = cols;
  FBlocks = {};
  const int32_t nCols = cols.Last - cols.First;
  FContiguous = true;
  for (int32_t i = 1; i < nCols && FContiguous; ++i)
    FContiguous = cols.Map[i] == cols.Map[i - 1] + 1;
  if (!FContiguous && UseVectorPaths.load(std::memory_order_relaxed) && nCols >= 2 * kBlock)
    PlanBlocks(sourceWidth, storage);
}

// Plans the blocks of the columns of the map; `storage` has room for 9 ints per block.
void TStretchColumns::PlanBlocks(int32_t sourceWidth, int32_t* storage) {
  FBlocks.Count = (FCols.Last - FCols.First) / kBlock;
  int32_t* base = storage;
  int32_t* offset = storage + FBlocks.Count;
  for (int32_t b = 0; b < FBlocks.Count; ++b) {
    const int32_t* m = FCols.Map + b * kBlock;
    const int32_t lo = std::min(m[0], m[kBlock - 1]), hi = std::max(m[0], m[kBlock - 1]);
    const bool fits = hi - lo < kWindow && lo + kWindow <= sourceWidth;
    const bool fitsWide = hi - lo < kWideWindow && lo + kWideWindow <= sourceWidth;
    base[b] = fits ? lo : fitsWide ? kWideBase - lo : kSingly;
    for (int32_t k = 0; k < kBlock; ++k) offset[b * kBlock + k] = fits || fitsWide ? m[k] - lo : 0;
  }
  FBlocks.Base = base;
  FBlocks.Offset = offset;
}

void TStretchColumns::Row(TPixel* row, const TPixel* s, int32_t left, int32_t right) const {
  if (left >= right) return;
  if (FContiguous)
    std::memmove(row + left, s + FCols.Map[left - FCols.First],
                 size_t(right - left) * sizeof(TPixel));
  else
    Gather(row + FCols.First, s, left - FCols.First, right - FCols.First);
}

// Columns [c0, c1) of a stretched row, counted from the first mapped column; d starts at
// that column.
void TStretchColumns::Gather(TPixel* d, const TPixel* s, int32_t c0, int32_t c1) const {
  const int32_t* map = FCols.Map;
#ifdef VX_HAVE_AVX2_PATH
  if (FBlocks.Count > 0) {
    const int32_t b0 = (c0 + kBlock - 1) / kBlock, b1 = std::min(c1 / kBlock, FBlocks.Count);
    if (b0 < b1) {
      for (int32_t c = c0; c < b0 * kBlock; ++c) d[c] = s[map[c]];
      GatherBlocksAvx2(d, s, map, FBlocks.Base, FBlocks.Offset, b0, b1);
      for (int32_t c = b1 * kBlock; c < c1; ++c) d[c] = s[map[c]];
      return;
    }
  }
#endif
  for (int32_t c = c0; c < c1; ++c) d[c] = s[map[c]];
}

bool SetRasterVectorPaths(bool enabled) {
#ifdef VX_HAVE_AVX2_PATH
  const bool available = __builtin_cpu_supports("avx2") != 0;
#else
  const bool available = false;
#endif
  UseVectorPaths.store(enabled && available, std::memory_order_relaxed);
  return UseVectorPaths.load(std::memory_order_relaxed);
}

}  // namespace vx
