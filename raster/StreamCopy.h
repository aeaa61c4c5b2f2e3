// Copies into a frame that is written once and read back only when it is shown. Ordinary
// stores first read each destination line into the cache and then push the source lines out
// of it; a frame composed from two pictures in runs then costs far more than one copy. Stores
// that bypass the cache write whole lines and leave the cache to the sources.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/Types.h"

namespace vx {

// A run of n items of `size` bytes (a divisor of 64) starting at d, cut where streaming
// stores can take over: Head items up to d's first 64-byte line, then Lines whole lines, the
// rest from item Done() on.
struct TLineSplit {
  size_t Head, Lines, PerLine;
  size_t Done() const { return Head + Lines * PerLine; }
};
inline TLineSplit SplitAtLines(const void* d, size_t n, size_t size) {
  const size_t perLine = 64 / size;
  const size_t head = std::min(n, ((64 - (reinterpret_cast<uintptr_t>(d) & 63)) & 63) / size);
  return {head, (n - head) / perLine, perLine};
}

// Copies `bytes` from s to d (which do not overlap). The whole 64-byte lines of d go around
// the cache where the processor can do that; the rest, and short copies, as memcpy. Call
// StreamFence before anything else reads d or another thread may be told it is ready.
void StreamCopy(void* d, const void* s, size_t bytes);

// Whether this processor has the streaming stores StreamCopy uses (AVX2): a pixel loop of its
// own may store its whole lines around the cache when it does.
bool StreamStores();

// d[i] = (src[i] & mask[i]) | (old[i] & ~mask[i]) for n pixels, the whole lines of d
// written around the cache as StreamCopy writes them. d may be old itself.
void StreamSelect(TPixel* d, const TPixel* old, const TPixel* src, const TPixel* mask, size_t n);

// Orders the stores of StreamCopy before every later store; without it another thread may
// see the flag that a frame is done before the frame.
void StreamFence();

}  // namespace vx
