// The common end of the region styles: Screen clipped to a region, the whole new picture
// copied through it, the clip removed and the region deleted.
#pragma once

#include <cstdint>

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vx {

// Clips a bitmap's canvas to a region for the guard's lifetime and removes the clip when
// it ends, also when it ends by an exception.
class TClipGuard {
 public:
  TClipGuard(TBitmap& target, const TRegion& region);
  ~TClipGuard();
  TClipGuard(const TClipGuard&) = delete;
  TClipGuard& operator=(const TClipGuard&) = delete;

 private:
  TBitmap& FTarget;
};

// Copies Picture onto Screen at (0, 0), W × H, only inside Region, then deletes Region.
// No region (the null region) draws nothing: it must not turn into a copy with no clip.
void ClipAndCopy(TBitmap& Screen, const TBitmap& Picture, int32_t W, int32_t H, TRegion Region);

}  // namespace vx
