#include "raster/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vx {

void TuneHeapForFrames() {
#if defined(__GLIBC__)
  // Effects make regions of up to tens of thousands of rectangles on every frame and free
  // them again. With glibc's defaults that memory goes back to the system after each frame
  // (the top of the heap is trimmed, large blocks are unmapped) and comes back as fresh
  // pages that the kernel must clear. Keeping it costs nothing once the first frames have
  // grown it.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

}  // namespace vx
