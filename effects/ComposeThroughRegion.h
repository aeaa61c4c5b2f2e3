// The frame of a region style made in one pass: the picture inside the region and the old
// frame outside it, each pixel of the screen written once. The same bytes as copying the
// old frame into the screen and then ClipAndCopy with the region, without moving the frame
// through memory twice.
#pragma once

#include <cstdint>

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vx {

// Writes every pixel of Screen's W × H block: from Picture where the pixel lies in Region,
// from OldFrame everywhere else. No region (the null region) and an empty one give the old
// frame; the parts of the region outside the block are ignored. All three bitmaps are
// W × H and none is another.
void ComposeThroughRegion(TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                          int32_t W, int32_t H, const TRegion& Region);

}  // namespace vx
