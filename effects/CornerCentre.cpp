// Corner and centre styles: the picture grows out of a corner or the centre, slides in
// diagonally, is uncovered from a corner, the centre or the edges, contracts onto its
// natural size, or arrives as four quarters. One to four blocks each, described once
// (BlitList.h) for both ways of making a frame.
#include "effects/BlitList.h"
#include "effects/Styles.h"

namespace vx {

VX_BLIT_STYLE(ExpandFromBottomRight) {
  Blits.Stretch(bfPicture, W - X, H - Y, X, Y, 0, 0, W, H);
}
VX_BLIT_STYLE(ExpandFromTopRight) {
  Blits.Stretch(bfPicture, W - X, 0, X, Y, 0, 0, W, H);
}
VX_BLIT_STYLE(ExpandFromTopLeft) {
  Blits.Stretch(bfPicture, 0, 0, X, Y, 0, 0, W, H);
}
VX_BLIT_STYLE(ExpandFromBottomLeft) {
  Blits.Stretch(bfPicture, 0, H - Y, X, Y, 0, 0, W, H);
}

VX_BLIT_STYLE(SlideInFromBottomRight) {
  Blits.Copy(bfPicture, W - X, H - Y, W, H, 0, 0);
}
VX_BLIT_STYLE(SlideInFromTopRight) {
  Blits.Copy(bfPicture, W - X, Y - H, W, H, 0, 0);
}
VX_BLIT_STYLE(SlideInFromTopLeft) {
  Blits.Copy(bfPicture, X - W, Y - H, W, H, 0, 0);
}
VX_BLIT_STYLE(SlideInFromBottomLeft) {
  Blits.Copy(bfPicture, X - W, H - Y, W, H, 0, 0);
}

VX_BLIT_STYLE(RevealFromTopLeft) {
  Blits.Copy(bfPicture, 0, 0, X, Y, 0, 0);
}
VX_BLIT_STYLE(RevealFromBottomLeft) {
  Blits.Copy(bfPicture, 0, H - Y, X, Y, 0, H - Y);
}
VX_BLIT_STYLE(RevealFromBottomRight) {
  Blits.Copy(bfPicture, W - X, H - Y, X, Y, W - X, H - Y);
}
VX_BLIT_STYLE(RevealFromTopRight) {
  Blits.Copy(bfPicture, W - X, 0, X, Y, W - X, 0);
}

VX_BLIT_STYLE(AppearAndContractToTopLeft) {
  Blits.Stretch(bfPicture, 0, 0, 2 * W - X, 2 * H - Y, 0, 0, X, Y);
}
VX_BLIT_STYLE(AppearAndContractToBottomLeft) {
  Blits.Stretch(bfPicture, 0, Y - H, 2 * W - X, 2 * H - Y, 0, H - Y, X, Y);
}
VX_BLIT_STYLE(AppearAndContractToBottomRight) {
  Blits.Stretch(bfPicture, X - W, Y - H, 2 * W - X, 2 * H - Y, W - X, H - Y, X, Y);
}
VX_BLIT_STYLE(AppearAndContractToTopRight) {
  Blits.Stretch(bfPicture, X - W, 0, 2 * W - X, 2 * H - Y, W - X, 0, X, Y);
}
VX_BLIT_STYLE(AppearAndContractToMiddle) {
  Blits.Stretch(bfPicture, X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y, (W - X) / 2, (H - Y) / 2, X,
                Y);
}

VX_BLIT_STYLE(ExpandOutFromCentre) {
  Blits.Stretch(bfPicture, (W - X) / 2, (H - Y) / 2, X, Y, 0, 0, W, H);
}
VX_BLIT_STYLE(RevealOutFromCentre) {
  Blits.Copy(bfPicture, (W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2);
}

// Everything but the window (a, b) … (W − a, H − b) of the old frame: the bands above and
// below it and the strips at its sides. The window is empty once a reaches W − a or b
// reaches H − b, and the whole picture is drawn.
VX_BLIT_STYLE(RevealInToCentre) {
  const int32_t a = X / 2, b = Y / 2;
  Blits.Copy(bfPicture, 0, 0, W, b, 0, 0);
  Blits.Copy(bfPicture, 0, H - b, W, b, 0, H - b);
  Blits.Copy(bfPicture, 0, b, a, H - 2 * b, 0, b);
  Blits.Copy(bfPicture, W - a, b, a, H - 2 * b, W - a, b);
}

VX_BLIT_STYLE(QuartersRevealInToMiddle) {
  const int32_t a = X / 2, b = Y / 2;
  Blits.Copy(bfPicture, 0, 0, a, b, 0, 0);
  Blits.Copy(bfPicture, 0, H - b, a, b, 0, H - b);
  Blits.Copy(bfPicture, W - a, H - b, a, b, W - a, H - b);
  Blits.Copy(bfPicture, W - a, 0, a, b, W - a, 0);
}

VX_BLIT_STYLE(QuartersExpandToMiddle) {
  const int32_t a = X / 2, b = Y / 2, hw = W / 2, hh = H / 2;
  Blits.Stretch(bfPicture, 0, 0, a, b, 0, 0, hw, hh);
  Blits.Stretch(bfPicture, 0, H - b, a, b, 0, hh, hw, hh);
  Blits.Stretch(bfPicture, W - a, H - b, a, b, hw, hh, hw, hh);
  Blits.Stretch(bfPicture, W - a, 0, a, b, hw, 0, hw, hh);
}

VX_BLIT_STYLE(QuartersSlideInToMiddle) {
  const int32_t a = X / 2, b = Y / 2, hw = W / 2, hh = H / 2;
  Blits.Copy(bfPicture, a - hw, 0, hw, hh, 0, 0);
  Blits.Copy(bfPicture, hw, b - hh, hw, hh, hw, 0);
  Blits.Copy(bfPicture, W - a, hh, hw, hh, hw, hh);
  Blits.Copy(bfPicture, 0, H - b, hw, hh, 0, hh);
}

}  // namespace vx
