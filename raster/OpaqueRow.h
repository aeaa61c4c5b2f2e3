// Copies a row of pixels into a buffer whose fourth byte is alpha: our reserved byte is no
// alpha, so every pixel arrives opaque.
#pragma once

#include <cstdint>

#include "raster/Types.h"

namespace vx {

// d and s do not overlap.
void CopyRowOpaque(uint32_t* d, const TPixel* s, int32_t n);

}  // namespace vx
