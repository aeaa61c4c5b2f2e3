// One-axis styles: the picture expands, slides in, is uncovered, unrolls or builds up along
// the width (1–17, driven by X) or along the height (18–34, their twins, driven by Y). One
// to three blocks each, described once (BlitList.h) for both ways of making a frame; the
// unroll styles also shade their roll.
#include <algorithm>

#include "effects/BlitList.h"
#include "effects/Styles.h"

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

VX_BLIT_STYLE(ExpandFromRight) {
  Blits.Stretch(bfPicture, W - X, 0, X, H, 0, 0, W, H);
}
VX_BLIT_STYLE(ExpandFromLeft) {
  Blits.Stretch(bfPicture, 0, 0, X, H, 0, 0, W, H);
}
VX_BLIT_STYLE(SlideInFromRight) {
  Blits.Copy(bfPicture, W - X, 0, W, H, 0, 0);
}
VX_BLIT_STYLE(SlideInFromLeft) {
  Blits.Copy(bfPicture, X - W, 0, W, H, 0, 0);
}
VX_BLIT_STYLE(RevealFromLeft) {
  Blits.Copy(bfPicture, 0, 0, X, H, 0, 0);
}
VX_BLIT_STYLE(RevealFromRight) {
  Blits.Copy(bfPicture, W - X, 0, X, H, W - X, 0);
}
VX_BLIT_STYLE(ExpandInFromRight) {
  Blits.Stretch(bfPicture, 0, 0, 2 * W - X, H, 0, 0, X, H);
}
VX_BLIT_STYLE(ExpandInFromLeft) {
  Blits.Stretch(bfPicture, X - W, 0, 2 * W - X, H, W - X, 0, X, H);
}
VX_BLIT_STYLE(ExpandInToMiddle) {
  Blits.Stretch(bfPicture, X - W, 0, 3 * W - 2 * X, H, (W - X) / 2, 0, X, H);
}
VX_BLIT_STYLE(ExpandOutFromMiddle) {
  Blits.Stretch(bfPicture, (W - X) / 2, 0, X, H, 0, 0, W, H);
}
VX_BLIT_STYLE(RevealOutFromMiddle) {
  Blits.Copy(bfPicture, (W - X) / 2, 0, X, H, (W - X) / 2, 0);
}

VX_BLIT_STYLE(RevealInFromSides) {
  const int32_t a = X / 2;
  Blits.Copy(bfPicture, 0, 0, a, H, 0, 0);
  Blits.Copy(bfPicture, W - a, 0, a, H, W - a, 0);
}

VX_BLIT_STYLE(ExpandInFromSides) {
  const int32_t a = X / 2, hw = W / 2;
  Blits.Stretch(bfPicture, 0, 0, a, H, 0, 0, hw, H);
  // For an odd width the right half starts at the middle column, so the last column waits
  // for the final frame.
  Blits.Stretch(bfPicture, W - a, 0, a, H, hw, 0, hw, H);
}

// The roll is the strip of the picture just beyond it, mirrored, drawn first so that the
// uncovered part and then the shading go over it.
VX_BLIT_STYLE(UnrollFromLeft) {
  const int32_t R = RollWidth(W, X);
  Blits.Stretch(bfPicture, X + R - 1, 0, -R, H, X + R, 0, R, H);
  Blits.Copy(bfPicture, 0, 0, X, H, 0, 0);
  Blits.ShadeColumns(kRollShade, X, R);
}

VX_BLIT_STYLE(UnrollFromRight) {
  const int32_t R = RollWidth(W, X);
  // The source starts one column left of the exact mirror of UnrollFromLeft; at the end
  // of the roll that is column −1, which draws nothing.
  Blits.Stretch(bfPicture, W - X - 1, 0, -R, H, W - X - 2 * R - 1, 0, R, H);
  Blits.Copy(bfPicture, W - X, 0, X, H, W - X, 0);
  Blits.ShadeColumns(kRollShade, W - X - R, R);
}

// The build-up styles fill what is not uncovered yet with the next tenth of the picture,
// stretched across it.
VX_BLIT_STYLE(BuildUpFromRight) {
  Blits.Copy(bfPicture, 0, 0, X, H, 0, 0);
  const int32_t S = std::min(W - X, W / 10);
  Blits.Stretch(bfPicture, X, 0, W - X, H, X, 0, S, H);
}

VX_BLIT_STYLE(BuildUpFromLeft) {
  Blits.Copy(bfPicture, W - X, 0, X, H, W - X, 0);
  const int32_t L = std::max(W - X - W / 10, 0);
  Blits.Stretch(bfPicture, 0, 0, W - X, H, L, 0, W - X - L, H);
}

// Vertical family, 18–34: the twins of the rows above, with Y for X and H for W.

VX_BLIT_STYLE(ExpandFromBottom) {
  Blits.Stretch(bfPicture, 0, H - Y, W, Y, 0, 0, W, H);
}
VX_BLIT_STYLE(ExpandFromTop) {
  Blits.Stretch(bfPicture, 0, 0, W, Y, 0, 0, W, H);
}
VX_BLIT_STYLE(SlideInFromBottom) {
  Blits.Copy(bfPicture, 0, H - Y, W, H, 0, 0);
}
VX_BLIT_STYLE(SlideInFromTop) {
  Blits.Copy(bfPicture, 0, Y - H, W, H, 0, 0);
}
VX_BLIT_STYLE(RevealFromTop) {
  Blits.Copy(bfPicture, 0, 0, W, Y, 0, 0);
}
VX_BLIT_STYLE(RevealFromBottom) {
  Blits.Copy(bfPicture, 0, H - Y, W, Y, 0, H - Y);
}
VX_BLIT_STYLE(ExpandInFromBottom) {
  Blits.Stretch(bfPicture, 0, 0, W, 2 * H - Y, 0, 0, W, Y);
}
VX_BLIT_STYLE(ExpandInFromTop) {
  Blits.Stretch(bfPicture, 0, Y - H, W, 2 * H - Y, 0, H - Y, W, Y);
}
VX_BLIT_STYLE(ExpandInToMiddleHoriz) {
  Blits.Stretch(bfPicture, 0, Y - H, W, 3 * H - 2 * Y, 0, (H - Y) / 2, W, Y);
}
VX_BLIT_STYLE(ExpandOutFromMiddleHoriz) {
  Blits.Stretch(bfPicture, 0, (H - Y) / 2, W, Y, 0, 0, W, H);
}
VX_BLIT_STYLE(RevealFromMiddleHoriz) {
  Blits.Copy(bfPicture, 0, (H - Y) / 2, W, Y, 0, (H - Y) / 2);
}

// Despite its name this uncovers both bands in place, like its twin RevealInFromSides.
VX_BLIT_STYLE(SlideInFromTopBottom) {
  const int32_t b = Y / 2;
  Blits.Copy(bfPicture, 0, 0, W, b, 0, 0);
  Blits.Copy(bfPicture, 0, H - b, W, b, 0, H - b);
}

VX_BLIT_STYLE(ExpandInFromTopBottom) {
  const int32_t b = Y / 2, hh = H / 2;
  Blits.Stretch(bfPicture, 0, 0, W, b, 0, 0, W, hh);
  Blits.Stretch(bfPicture, 0, H - b, W, b, 0, hh, W, hh);
}

VX_BLIT_STYLE(UnrollFromTop) {
  const int32_t R = RollWidth(H, Y);
  Blits.Stretch(bfPicture, 0, Y + R - 1, W, -R, 0, Y + R, W, R);
  Blits.Copy(bfPicture, 0, 0, W, Y, 0, 0);
  Blits.ShadeRows(kRollShade, Y, R);
}

VX_BLIT_STYLE(UnrollFromBottom) {
  const int32_t R = RollWidth(H, Y);
  // One row above the exact mirror of UnrollFromTop, as in UnrollFromRight.
  Blits.Stretch(bfPicture, 0, H - Y - 1, W, -R, 0, H - Y - 2 * R - 1, W, R);
  Blits.Copy(bfPicture, 0, H - Y, W, Y, 0, H - Y);
  Blits.ShadeRows(kRollShade, H - Y - R, R);
}

VX_BLIT_STYLE(BuildUpFromBottom) {
  Blits.Copy(bfPicture, 0, 0, W, Y, 0, 0);
  const int32_t S = std::min(H - Y, H / 10);
  Blits.Stretch(bfPicture, 0, Y, W, H - Y, 0, Y, W, S);
}

VX_BLIT_STYLE(BuildUpFromTop) {
  Blits.Copy(bfPicture, 0, H - Y, W, Y, 0, H - Y);
  const int32_t L = std::max(H - Y - H / 10, 0);
  Blits.Stretch(bfPicture, 0, 0, W, H - Y, 0, L, W, H - Y - L);
}

}  // namespace vx
