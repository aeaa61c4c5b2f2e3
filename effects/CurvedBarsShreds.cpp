// Curved reveals, bars and uneven shreds: each frame builds a region that grows with the
// progress and copies the new picture through it.
//
// Curved reveals from a side are a round rectangle whose corner ellipse is as deep as the
// picture is long along the motion (the rectangle reaches one row or column past the
// picture across it); curved reveals from a corner are a round rectangle with a 2W × 2H
// corner ellipse that grows out of the corner. Bars and shreds come from the builders.
#include "effects/ComposeShreds.h"
#include "effects/RegionBuilders.h"
#include "effects/RegionStyle.h"

namespace vx {

#define VX_BARS(name, ex, ey, kx, ky)           \
  VX_REGION_STYLE(name) {                       \
    return CreateBarsRgn(ex, ey, W, H, kx, ky); \
  }
// Shreds draw their one-pass frames straight from the strips: the union of a few hundred
// overlapping strips would cost many times the frame. Both ways draw the same numbers.
#define VX_SHREDS(name, ex, ey, kx, ky)                                                 \
  VX_EFFECT(name) {                                                                     \
    ClipAndCopy(Screen, Picture, W, H, CreateShredsRgn(ex, ey, W, H, kx, ky));          \
  }                                                                                     \
  VX_COMPOSE(name##InOnePass) {                                                         \
    if (W > 0 && H > 0) ComposeShreds(Screen, OldFrame, Picture, W, H, ex, ey, kx, ky); \
  }

// Curved reveals from a side.
VX_REGION_STYLE(CurvedRevealFromLeft) {
  return CreateRoundRectRgn(-2 * W, 0, 2 * X, H + 1, 2 * W, 2 * W);
}
VX_REGION_STYLE(CurvedRevealFromRight) {
  return CreateRoundRectRgn(W - 2 * X, 0, 3 * W, H + 1, 2 * W, 2 * W);
}
VX_REGION_STYLE(CurvedRevealFromTop) {
  return CreateRoundRectRgn(0, -2 * H, W + 1, 2 * Y, 2 * H, 2 * H);
}
VX_REGION_STYLE(CurvedRevealFromBottom) {
  return CreateRoundRectRgn(0, H - 2 * Y, W + 1, 3 * H, 2 * H, 2 * H);
}

// Curved reveals from a corner.
VX_REGION_STYLE(CurvedRevealFromTopLeft) {
  const int32_t a = (3 * X) / 2, c = (3 * Y) / 2;
  return CreateRoundRectRgn(-W, -H, a, c, 2 * W, 2 * H);
}
VX_REGION_STYLE(CurvedRevealFromTopRight) {
  const int32_t a = (3 * X) / 2, c = (3 * Y) / 2;
  return CreateRoundRectRgn(W - a, -H, 2 * W, c, 2 * W, 2 * H);
}
VX_REGION_STYLE(CurvedRevealFromBottomLeft) {
  const int32_t a = (3 * X) / 2, c = (3 * Y) / 2;
  return CreateRoundRectRgn(-W, H - c, a, 2 * H, 2 * W, 2 * H);
}
VX_REGION_STYLE(CurvedRevealFromBottomRight) {
  const int32_t a = (3 * X) / 2, c = (3 * Y) / 2;
  return CreateRoundRectRgn(W - a, H - c, 2 * W, 2 * H, 2 * W, 2 * H);
}

// Bars: the kind-3 styles grow both waves at once to X (Y); the others pass 2X (2Y) so
// that the first wave arrives in the first half and the second in the second half.
VX_BARS(BarsInFromRight, 2 * X, 0, 1, 0)
VX_BARS(BarsInFromLeft, 2 * X, 0, 2, 0)
VX_BARS(BarsLeftThenRight, 2 * X, 0, 4, 0)
VX_BARS(BarsRightThenLeft, 2 * X, 0, 5, 0)
VX_BARS(BarsFromBothSides, X, 0, 3, 0)
VX_BARS(BarsFromBottom, 0, 2 * Y, 0, 1)
VX_BARS(BarsFromTop, 0, 2 * Y, 0, 2)
VX_BARS(BarsTopThenBottom, 0, 2 * Y, 0, 4)
VX_BARS(BarsBottomThenTop, 0, 2 * Y, 0, 5)
VX_BARS(BarsFromTopAndBottom, 0, Y, 0, 3)

// Uneven shreds: a fresh random pattern on every frame.
VX_SHREDS(UnevenShredFromRight, X, 0, 1, 0)
VX_SHREDS(UnevenShredFromLeft, X, 0, 2, 0)
VX_SHREDS(UnevenShredOutFromMiddleHoriz, X, 0, 3, 0)
VX_SHREDS(UnevenShredInToMiddleHoriz, X, 0, 4, 0)
VX_SHREDS(UnevenShredFromBottom, 0, Y, 0, 1)
VX_SHREDS(UnevenShredFromTop, 0, Y, 0, 2)
VX_SHREDS(UnevenShredFromHorizon, 0, Y, 0, 3)
VX_SHREDS(UnevenShredInToHorizon, 0, Y, 0, 4)
VX_SHREDS(UnevenShredFromBottomAndRight, X, Y, 1, 1)
VX_SHREDS(UnevenShredFromTopAndRight, X, Y, 1, 2)
VX_SHREDS(UnevenShredFromBottomAndLeft, X, Y, 2, 1)
VX_SHREDS(UnevenShredFromTopAndLeft, X, Y, 2, 2)
VX_SHREDS(UnevenShredFromHorizAndRight, X, Y, 1, 3)
VX_SHREDS(UnevenShredFromHorizAndLeft, X, Y, 2, 3)
VX_SHREDS(UnevenShredFromBottomAndVertMiddle, X, Y, 3, 1)
VX_SHREDS(UnevenShredFromTopAndVertMiddle, X, Y, 3, 2)
VX_SHREDS(UnevenShredFromCentre, X, Y, 3, 3)
VX_SHREDS(UnevenShredToCentre, X, Y, 4, 4)

}  // namespace vx
