// One-axis styles: the picture expands, slides in, is uncovered, unrolls or builds up along
// the width (1–17, driven by X) or along the height (18–34, their twins, driven by Y). One
// to three blits each; the unroll styles also shade their roll.
#include <algorithm>

#include "effects/BlitSteps.h"
#include "effects/PixelRoutines.h"
#include "effects/Styles.h"
#include "raster/Raster.h"

namespace vx {

namespace {

// Width of the roll of the unroll styles after `done` of `size` pixels are uncovered: it
// grows with the uncovered part up to a tenth of the picture, keeps that, and shrinks to
// nothing once the rest is narrower than two tenths.
int32_t RollWidth(int32_t size, int32_t done) {
  int32_t r = size / 10;
  if (done < r)
    r = done;
  else if (size - done < 2 * r)
    r = (size - done) / 2;
  return r;
}

// Depth of the cylinder shading of the roll.
constexpr uint8_t kRollShade = 64;
}  // namespace

// Horizontal family, 1–17.

VX_EFFECT(ExpandFromRight) {
  Stretch(Screen, Picture, W - X, 0, X, H, 0, 0, W, H);
}
VX_EFFECT(ExpandFromLeft) {
  Stretch(Screen, Picture, 0, 0, X, H, 0, 0, W, H);
}
VX_EFFECT(SlideInFromRight) {
  Copy(Screen, Picture, W - X, 0, W, H, 0, 0);
}
VX_EFFECT(SlideInFromLeft) {
  Copy(Screen, Picture, X - W, 0, W, H, 0, 0);
}
VX_EFFECT(RevealFromLeft) {
  Copy(Screen, Picture, 0, 0, X, H, 0, 0);
}
VX_EFFECT(RevealFromRight) {
  Copy(Screen, Picture, W - X, 0, X, H, W - X, 0);
}
VX_EFFECT(ExpandInFromRight) {
  Stretch(Screen, Picture, 0, 0, 2 * W - X, H, 0, 0, X, H);
}
VX_EFFECT(ExpandInFromLeft) {
  Stretch(Screen, Picture, X - W, 0, 2 * W - X, H, W - X, 0, X, H);
}
VX_EFFECT(ExpandInToMiddle) {
  Stretch(Screen, Picture, X - W, 0, 3 * W - 2 * X, H, (W - X) / 2, 0, X, H);
}
VX_EFFECT(ExpandOutFromMiddle) {
  Stretch(Screen, Picture, (W - X) / 2, 0, X, H, 0, 0, W, H);
}
VX_EFFECT(RevealOutFromMiddle) {
  Copy(Screen, Picture, (W - X) / 2, 0, X, H, (W - X) / 2, 0);
}

VX_EFFECT(RevealInFromSides) {
  const int32_t a = X / 2;
  Copy(Screen, Picture, 0, 0, a, H, 0, 0);
  Copy(Screen, Picture, W - a, 0, a, H, W - a, 0);
}

VX_EFFECT(ExpandInFromSides) {
  const int32_t a = X / 2, hw = W / 2;
  Stretch(Screen, Picture, 0, 0, a, H, 0, 0, hw, H);
  // For an odd width the right half starts at the middle column, so the last column waits
  // for the final frame.
  Stretch(Screen, Picture, W - a, 0, a, H, hw, 0, hw, H);
}

// The roll is the strip of the picture just beyond it, mirrored, drawn first so that the
// uncovered part and then the shading go over it.
VX_EFFECT(UnrollFromLeft) {
  const int32_t R = RollWidth(W, X);
  StretchBlt(Screen, X + R - 1, 0, -R, H, Picture, X + R, 0, R, H, SRCCOPY);
  Copy(Screen, Picture, 0, 0, X, H, 0, 0);
  ShadeColumns(Screen, kRollShade, X, R);
}

VX_EFFECT(UnrollFromRight) {
  const int32_t R = RollWidth(W, X);
  // The source starts one column left of the exact mirror of UnrollFromLeft; at the end
  // of the roll that is column −1, which draws nothing.
  StretchBlt(Screen, W - X - 1, 0, -R, H, Picture, W - X - 2 * R - 1, 0, R, H, SRCCOPY);
  Copy(Screen, Picture, W - X, 0, X, H, W - X, 0);
  ShadeColumns(Screen, kRollShade, W - X - R, R);
}

// The build-up styles fill what is not uncovered yet with the next tenth of the picture,
// stretched across it.
VX_EFFECT(BuildUpFromRight) {
  Copy(Screen, Picture, 0, 0, X, H, 0, 0);
  const int32_t S = std::min(W - X, W / 10);
  Stretch(Screen, Picture, X, 0, W - X, H, X, 0, S, H);
}

VX_EFFECT(BuildUpFromLeft) {
  Copy(Screen, Picture, W - X, 0, X, H, W - X, 0);
  const int32_t L = std::max(W - X - W / 10, 0);
  Stretch(Screen, Picture, 0, 0, W - X, H, L, 0, W - X - L, H);
}

// Vertical family, 18–34: the twins of the rows above, with Y for X and H for W.

VX_EFFECT(ExpandFromBottom) {
  Stretch(Screen, Picture, 0, H - Y, W, Y, 0, 0, W, H);
}
VX_EFFECT(ExpandFromTop) {
  Stretch(Screen, Picture, 0, 0, W, Y, 0, 0, W, H);
}
VX_EFFECT(SlideInFromBottom) {
  Copy(Screen, Picture, 0, H - Y, W, H, 0, 0);
}
VX_EFFECT(SlideInFromTop) {
  Copy(Screen, Picture, 0, Y - H, W, H, 0, 0);
}
VX_EFFECT(RevealFromTop) {
  Copy(Screen, Picture, 0, 0, W, Y, 0, 0);
}
VX_EFFECT(RevealFromBottom) {
  Copy(Screen, Picture, 0, H - Y, W, Y, 0, H - Y);
}
VX_EFFECT(ExpandInFromBottom) {
  Stretch(Screen, Picture, 0, 0, W, 2 * H - Y, 0, 0, W, Y);
}
VX_EFFECT(ExpandInFromTop) {
  Stretch(Screen, Picture, 0, Y - H, W, 2 * H - Y, 0, H - Y, W, Y);
}
VX_EFFECT(ExpandInToMiddleHoriz) {
  Stretch(Screen, Picture, 0, Y - H, W, 3 * H - 2 * Y, 0, (H - Y) / 2, W, Y);
}
VX_EFFECT(ExpandOutFromMiddleHoriz) {
  Stretch(Screen, Picture, 0, (H - Y) / 2, W, Y, 0, 0, W, H);
}
VX_EFFECT(RevealFromMiddleHoriz) {
  Copy(Screen, Picture, 0, (H - Y) / 2, W, Y, 0, (H - Y) / 2);
}

// Despite its name this uncovers both bands in place, like its twin RevealInFromSides.
VX_EFFECT(SlideInFromTopBottom) {
  const int32_t b = Y / 2;
  Copy(Screen, Picture, 0, 0, W, b, 0, 0);
  Copy(Screen, Picture, 0, H - b, W, b, 0, H - b);
}

VX_EFFECT(ExpandInFromTopBottom) {
  const int32_t b = Y / 2, hh = H / 2;
  Stretch(Screen, Picture, 0, 0, W, b, 0, 0, W, hh);
  Stretch(Screen, Picture, 0, H - b, W, b, 0, hh, W, hh);
}

VX_EFFECT(UnrollFromTop) {
  const int32_t R = RollWidth(H, Y);
  StretchBlt(Screen, 0, Y + R - 1, W, -R, Picture, 0, Y + R, W, R, SRCCOPY);
  Copy(Screen, Picture, 0, 0, W, Y, 0, 0);
  ShadeRows(Screen, kRollShade, Y, R);
}

VX_EFFECT(UnrollFromBottom) {
  const int32_t R = RollWidth(H, Y);
  // One row above the exact mirror of UnrollFromTop, as in UnrollFromRight.
  StretchBlt(Screen, 0, H - Y - 1, W, -R, Picture, 0, H - Y - 2 * R - 1, W, R, SRCCOPY);
  Copy(Screen, Picture, 0, H - Y, W, Y, 0, H - Y);
  ShadeRows(Screen, kRollShade, H - Y - R, R);
}

VX_EFFECT(BuildUpFromBottom) {
  Copy(Screen, Picture, 0, 0, W, Y, 0, 0);
  const int32_t S = std::min(H - Y, H / 10);
  Stretch(Screen, Picture, 0, Y, W, H - Y, 0, Y, W, S);
}

VX_EFFECT(BuildUpFromTop) {
  Copy(Screen, Picture, 0, H - Y, W, Y, 0, H - Y);
  const int32_t L = std::max(H - Y - H / 10, 0);
  Stretch(Screen, Picture, 0, 0, W, H - Y, 0, L, W, H - Y - L);
}

}  // namespace vx
