/*
 * Copies while setting the top byte, so 0x00123456 is stored as 0xFF123456.
 */
#include "raster/OpaqueRow.h"

#include "raster/Vectorize.h"

namespace vx {

VX_VECTOR_CLONES void CopyRowOpaque(uint32_t* __restrict d, const TPixel* __restrict s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = s[i] | 0xFF000000u;
}

}  // namespace vx
