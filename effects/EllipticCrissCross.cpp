// Elliptic and criss-cross reveals: each frame builds a region that grows with the
// progress and copies the new picture through it.
//
// The elliptic reveals are a round rectangle whose corner ellipse takes nine tenths of
// each side, so only a tenth stays straight: growing out of the centre, or cut out of the
// whole picture and shrinking into the centre. The criss-cross reveals are row bars and
// column bars at once; one of them keeps only where two bar patterns overlap.
#include "effects/RegionBuilders.h"
#include "effects/RegionStyle.h"

namespace vx {

VX_REGION_STYLE(EllipticRevealOutFromCentre) {
  const int32_t cx = W / 2, cy = H / 2;
  return CreateRoundRectRgn(cx - X, cy - Y, cx + X, cy + Y, (9 * X) / 5, (9 * Y) / 5);
}

VX_REGION_STYLE(EllipticRevealInToCentre) {
  const int32_t cx = W / 2, cy = H / 2;
  TRegion R = CreateRectRgn(0, 0, W, H);
  // The hole is 2·(2cx − X) × 2·(2cy − Y). On an odd size X (Y) can pass 2cx (2cy) in the
  // last frames; the hole has shrunk to nothing by then, and building it from the swapped
  // corners would open it again around the centre.
  if (X < 2 * cx && Y < 2 * cy) {
    const TRegion E = CreateRoundRectRgn(X - cx, Y - cy, 3 * cx - X, 3 * cy - Y, (9 * (W - X)) / 5,
                                         (9 * (H - Y)) / 5);
    CombineRgn(R, R, E, RGN_XOR);
  }  // E is deleted as soon as it is merged
  return R;
}

#define VX_CRISS_CROSS(name, ex, ey, kx, ky)    \
  VX_REGION_STYLE(name) {                       \
    return CreateBarsRgn(ex, ey, W, H, kx, ky); \
  }

// Kinds 1, 2, 4 and 5 take twice the progress so that the second wave comes in during the
// second half. Styles that mix kind 3 with kind 1 or 2 pass the progress itself to both
// axes: there the kind-1 or kind-2 axis brings only its first wave, and kind 3 completes
// the cover.
VX_CRISS_CROSS(CrissCrossRevealFromBottomRight, 2 * X, 2 * Y, 1, 1)
VX_CRISS_CROSS(CrissCrossRevealFromTopRight, 2 * X, 2 * Y, 1, 2)
VX_CRISS_CROSS(CrissCrossRevealFromBottomLeft, 2 * X, 2 * Y, 2, 1)
VX_CRISS_CROSS(CrissCrossRevealFromTopLeft, 2 * X, 2 * Y, 2, 2)
VX_CRISS_CROSS(CrissCrossRevealBounceFromTopLeft, 2 * X, 2 * Y, 4, 4)
VX_CRISS_CROSS(CrissCrossRevealBounceFromBottomLeft, 2 * X, 2 * Y, 4, 5)
VX_CRISS_CROSS(CrissCrossRevealBounceFromTopRight, 2 * X, 2 * Y, 5, 4)
VX_CRISS_CROSS(CrissCrossRevealBounceFromBottomRight, 2 * X, 2 * Y, 5, 5)
VX_CRISS_CROSS(CrissCrossRevealFromRightTopAndBottom, X, Y, 1, 3)
VX_CRISS_CROSS(CrissCrossRevealFromLeftTopAndBottom, X, Y, 2, 3)
VX_CRISS_CROSS(CrissCrossRevealFromLeftRightAndBottom, X, Y, 3, 1)
VX_CRISS_CROSS(CrissCrossRevealFromLeftRightAndTop, X, Y, 3, 2)
VX_CRISS_CROSS(CrissCrossRevealFromTopLeftRightAndBottom, X, Y, 3, 3)

// Only where the bars coming from the bottom right overlap those coming from the top left.
VX_REGION_STYLE(CrissCrossRevealFromBottomLeftTopRight) {
  TRegion R = CreateBarsRgn(2 * X, 2 * Y, W, H, 1, 1);
  {
    const TRegion R2 = CreateBarsRgn(2 * X, 2 * Y, W, H, 2, 2);
    CombineRgn(R, R, R2, RGN_AND);
  }
  return R;
}

}  // namespace vx
