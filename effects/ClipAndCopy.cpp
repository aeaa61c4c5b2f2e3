#include "effects/ClipAndCopy.h"

#include "raster/Raster.h"

namespace vx {

TClipGuard::TClipGuard(TBitmap& target, const TRegion& region) : FTarget(target) {
  SelectClipRgn(FTarget, region);
}

TClipGuard::~TClipGuard() {
  SelectClipRgn(FTarget, nullptr);
}

void ClipAndCopy(TBitmap& Screen, const TBitmap& Picture, int32_t W, int32_t H, TRegion Region) {
  // Selecting no region would remove the clip and let the whole picture through.
  if (Region.IsNull()) return;
  const TClipGuard clip(Screen, Region);
  BitBlt(Screen, 0, 0, W, H, Picture, 0, 0, SRCCOPY);
}  // the clip goes first, then the region

}  // namespace vx
