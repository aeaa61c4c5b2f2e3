#include "raster/StreamCopy.h"

#include <cstdint>
#include <cstring>

#include "raster/Vectorize.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_STREAM_STORES 1
#endif

namespace vx {

namespace {

// Below this the lines of a copy stay in the cache as memcpy leaves them: a short run is
// written back with its neighbours' lines anyway, and a partly written line may not bypass.
constexpr size_t kStreamBytes = 512;

#ifdef VX_STREAM_STORES
// 32-byte streaming stores: measured as fast as 64-byte ones and faster than 16-byte ones,
// and they need no more than AVX2.
__attribute__((target("avx2"))) void StreamLinesAvx2(char* d, const char* s, size_t lines) {
  for (size_t i = 0; i < lines; ++i, d += 64, s += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 32));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(d), a);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 32), b);
  }
}

__attribute__((target("avx2"))) void StreamSelectLinesAvx2(TPixel* d, const TPixel* o,
                                                           const TPixel* s, const TPixel* m,
                                                           size_t lines) {
  for (size_t i = 0; i < lines; ++i, d += 16, o += 16, s += 16, m += 16) {
    for (int h = 0; h < 16; h += 8) {
      const __m256i mv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + h));
      const __m256i ov = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + h));
      const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + h));
      _mm256_stream_si256(reinterpret_cast<__m256i*>(d + h),
                          _mm256_or_si256(_mm256_and_si256(sv, mv), _mm256_andnot_si256(mv, ov)));
    }
  }
}

// Read while the program starts; the processor's features are read in first, so that the
// order of the start-up code does not matter.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

}  // namespace

void StreamCopy(void* d, const void* s, size_t bytes) {
#ifdef VX_STREAM_STORES
  if (bytes >= kStreamBytes && kHasAvx2) {
    char* dc = static_cast<char*>(d);
    const char* sc = static_cast<const char*>(s);
    const TLineSplit split = SplitAtLines(d, bytes, 1);
    std::memcpy(dc, sc, split.Head);
    StreamLinesAvx2(dc + split.Head, sc + split.Head, split.Lines);
    const size_t done = split.Done();
    std::memcpy(dc + done, sc + done, bytes - done);
    return;
  }
#endif
  std::memcpy(d, s, bytes);
}

namespace {
VX_VECTOR_CLONES void SelectPlain(TPixel* d, const TPixel* o, const TPixel* __restrict s,
                                  const TPixel* __restrict m, size_t n) {
  for (size_t i = 0; i < n; ++i) d[i] = (s[i] & m[i]) | (o[i] & ~m[i]);
}
}  // namespace

void StreamSelect(TPixel* d, const TPixel* old, const TPixel* src, const TPixel* mask, size_t n) {
#ifdef VX_STREAM_STORES
  if (n * sizeof(TPixel) >= kStreamBytes && kHasAvx2) {
    const TLineSplit split = SplitAtLines(d, n, sizeof(TPixel));
    const size_t head = split.Head;
    SelectPlain(d, old, src, mask, head);
    StreamSelectLinesAvx2(d + head, old + head, src + head, mask + head, split.Lines);
    const size_t done = split.Done();
    SelectPlain(d + done, old + done, src + done, mask + done, n - done);
    return;
  }
#endif
  SelectPlain(d, old, src, mask, n);
}

bool StreamStores() {
#ifdef VX_STREAM_STORES
  return kHasAvx2;
#else
  return false;
#endif
}

void StreamFence() {
#ifdef VX_STREAM_STORES
  _mm_sfence();
#endif
}

}  // namespace vx
