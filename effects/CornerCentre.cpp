// Corner and centre styles: the picture grows out of a corner or the centre, slides in
// diagonally, is uncovered from a corner, the centre or the edges, contracts onto its
// natural size, or arrives as four quarters. One to four blits each.
#include "effects/BlitSteps.h"
#include "effects/Styles.h"
#include "raster/Raster.h"

namespace vx {

VX_EFFECT(ExpandFromBottomRight) {
  Stretch(Screen, Picture, W - X, H - Y, X, Y, 0, 0, W, H);
}
VX_EFFECT(ExpandFromTopRight) {
  Stretch(Screen, Picture, W - X, 0, X, Y, 0, 0, W, H);
}
VX_EFFECT(ExpandFromTopLeft) {
  Stretch(Screen, Picture, 0, 0, X, Y, 0, 0, W, H);
}
VX_EFFECT(ExpandFromBottomLeft) {
  Stretch(Screen, Picture, 0, H - Y, X, Y, 0, 0, W, H);
}

VX_EFFECT(SlideInFromBottomRight) {
  Copy(Screen, Picture, W - X, H - Y, W, H, 0, 0);
}
VX_EFFECT(SlideInFromTopRight) {
  Copy(Screen, Picture, W - X, Y - H, W, H, 0, 0);
}
VX_EFFECT(SlideInFromTopLeft) {
  Copy(Screen, Picture, X - W, Y - H, W, H, 0, 0);
}
VX_EFFECT(SlideInFromBottomLeft) {
  Copy(Screen, Picture, X - W, H - Y, W, H, 0, 0);
}

VX_EFFECT(RevealFromTopLeft) {
  Copy(Screen, Picture, 0, 0, X, Y, 0, 0);
}
VX_EFFECT(RevealFromBottomLeft) {
  Copy(Screen, Picture, 0, H - Y, X, Y, 0, H - Y);
}
VX_EFFECT(RevealFromBottomRight) {
  Copy(Screen, Picture, W - X, H - Y, X, Y, W - X, H - Y);
}
VX_EFFECT(RevealFromTopRight) {
  Copy(Screen, Picture, W - X, 0, X, Y, W - X, 0);
}

VX_EFFECT(AppearAndContractToTopLeft) {
  Stretch(Screen, Picture, 0, 0, 2 * W - X, 2 * H - Y, 0, 0, X, Y);
}
VX_EFFECT(AppearAndContractToBottomLeft) {
  Stretch(Screen, Picture, 0, Y - H, 2 * W - X, 2 * H - Y, 0, H - Y, X, Y);
}
VX_EFFECT(AppearAndContractToBottomRight) {
  Stretch(Screen, Picture, X - W, Y - H, 2 * W - X, 2 * H - Y, W - X, H - Y, X, Y);
}
VX_EFFECT(AppearAndContractToTopRight) {
  Stretch(Screen, Picture, X - W, 0, 2 * W - X, 2 * H - Y, W - X, 0, X, Y);
}
VX_EFFECT(AppearAndContractToMiddle) {
  Stretch(Screen, Picture, X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y, (W - X) / 2, (H - Y) / 2, X,
          Y);
}

VX_EFFECT(ExpandOutFromCentre) {
  Stretch(Screen, Picture, (W - X) / 2, (H - Y) / 2, X, Y, 0, 0, W, H);
}
VX_EFFECT(RevealOutFromCentre) {
  Copy(Screen, Picture, (W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2);
}

VX_EFFECT(RevealInToCentre) {
  const int32_t a = X / 2, b = Y / 2;
  ExcludeClipRect(Screen, a, b, W - a, H - b);
  struct TResetClip {
    TBitmap& S;
    ~TResetClip() { SelectClipRgn(S, nullptr); }
  } reset{Screen};
  Copy(Screen, Picture, 0, 0, W, H, 0, 0);
}

VX_EFFECT(QuartersRevealInToMiddle) {
  const int32_t a = X / 2, b = Y / 2;
  Copy(Screen, Picture, 0, 0, a, b, 0, 0);
  Copy(Screen, Picture, 0, H - b, a, b, 0, H - b);
  Copy(Screen, Picture, W - a, H - b, a, b, W - a, H - b);
  Copy(Screen, Picture, W - a, 0, a, b, W - a, 0);
}

VX_EFFECT(QuartersExpandToMiddle) {
  const int32_t a = X / 2, b = Y / 2, hw = W / 2, hh = H / 2;
  Stretch(Screen, Picture, 0, 0, a, b, 0, 0, hw, hh);
  Stretch(Screen, Picture, 0, H - b, a, b, 0, hh, hw, hh);
  Stretch(Screen, Picture, W - a, H - b, a, b, hw, hh, hw, hh);
  Stretch(Screen, Picture, W - a, 0, a, b, hw, 0, hw, hh);
}

VX_EFFECT(QuartersSlideInToMiddle) {
  const int32_t a = X / 2, b = Y / 2, hw = W / 2, hh = H / 2;
  Copy(Screen, Picture, a - hw, 0, hw, hh, 0, 0);
  Copy(Screen, Picture, hw, b - hh, hw, hh, hw, 0);
  Copy(Screen, Picture, W - a, hh, hw, hh, hw, hh);
  Copy(Screen, Picture, 0, H - b, hw, hh, 0, hh);
}

}  // namespace vx
