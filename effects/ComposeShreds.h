// The frame of an uneven shreds style made in one pass, straight from the strips: the
// same bytes as composing through CreateShredsRgn's region, without making the union of a
// few hundred overlapping strips, which costs many times the copy itself.
#pragma once

#include <cstdint>

#include "raster/Bitmap.h"

namespace vx {

// Writes every pixel of Screen's W × H block (W and H above 0): from Picture where
// CreateShredsRgn(ExtentX, ExtentY, W, H, KindX, KindY) would hold it, from OldFrame
// elsewhere. Draws from the shared generator what that call draws, in the same order, and
// refuses the sizes it refuses. All three bitmaps are W × H and none is another.
void ComposeShreds(TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture, int32_t W,
                   int32_t H, int32_t ExtentX, int32_t ExtentY, int32_t KindX, int32_t KindY);

}  // namespace vx
