// Pivot and push styles: the new picture moves in as a whole.
//
// A pivot turns the picture about a hinge one pixel outside a corner of the display, from
// a quarter turn at the start to none at the end; made in one pass, each row is written
// once (RotateBitmapInto). A push slides the picture in from one edge while the old frame
// moves out at the opposite edge (push) or is compressed into what is left of the display
// (push and squeeze). Made in one pass, a push reads the old frame where it lies
// (BlitList.h). Drawn over a copy, the old frame is moved or compressed within Screen
// itself, with the result of reading the whole source first: a row-wise memmove in the
// safe direction for the plain copy, the canvas's kept scratch memory for the squeezes
// (one row at a time for the horizontal ones), so no frame allocates.
#include <cstring>
#include <numbers>

#include "effects/BlitList.h"
#include "effects/PixelRoutines.h"
#include "effects/Styles.h"
#include "raster/Raster.h"
#include "raster/Vectorize.h"

namespace vx {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// (100 − Progress)·π / 200: 0.9° for every percent still to go, a positive angle turning
// the picture counter-clockwise. The mirrored styles pass its negation, which is exactly
// (Progress − 100)·π / 200.
long double PivotAngle(uint8_t Progress) {
  return static_cast<long double>(100 - int32_t(Progress)) * kPi / 200;
}

// n pixels picked from a row by a column map.
VX_VECTOR_CLONES void PickColumns(TPixel* __restrict d, const TPixel* __restrict row,
                                  const int32_t* __restrict from, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = row[from[i]];
}

// The horizontal squeezes' first step, StretchBlt(S, x0, 0, W − X, H, S, 0, 0, W, H) with
// x0 = X (squeeze right) or 0 (squeeze left), done row by row: position i of the n = W − X
// columns of the strip shows column (2i + 1)·W div 2n, the pixel-centre rule that drops
// whole columns. Each row is copied aside first (one row, which stays in the cache) rather
// than the whole frame, for the result of reading the whole source first. The column map
// and the row live in the canvas's kept scratch memory. False (and nothing done) when the
// plain stretch must do it: a strip that is empty or the whole width, a clip, or a Screen
// of another size.
bool SqueezeColumns(TBitmap& Screen, int32_t W, int32_t H, int32_t X, int32_t x0) {
  if (X <= 0 || X >= W || Screen.Width() != W || Screen.Height() != H || Screen.Canvas().HasClip())
    return false;
  const int32_t n = W - X;
  int32_t* from = Screen.Canvas().IndexScratch(size_t(n));
  TPixel* row = Screen.Canvas().PixelScratch(size_t(W));
  for (int32_t i = 0; i < n; ++i) from[i] = int32_t((2 * int64_t(i) + 1) * W / (2 * int64_t(n)));
  for (int32_t y = 0; y < H; ++y) {
    TPixel* line = Screen.ScanLine(y);
    std::memcpy(row, line, size_t(W) * sizeof(TPixel));
    PickColumns(line + x0, row, from, n);
  }
  return true;
}

}  // namespace

// The hinge column and row; rows count upward from the bottom row, so −1 is the row
// below the display and H the row above it.
VX_EFFECT(PivotFromTopLeft) {
  RotateBitmap(Screen, Picture, -1, -1, PivotAngle(Progress));
}
VX_EFFECT(PivotFromBottomLeft) {
  RotateBitmap(Screen, Picture, -1, H, -PivotAngle(Progress));
}
VX_EFFECT(PivotFromTopRight) {
  RotateBitmap(Screen, Picture, W, -1, -PivotAngle(Progress));
}
VX_EFFECT(PivotFromBottomRight) {
  RotateBitmap(Screen, Picture, W, H, PivotAngle(Progress));
}

// The same frames in one pass: each row takes the turned picture where it lands and the
// old frame around it.
VX_COMPOSE(PivotFromTopLeftInOnePass) {
  RotateBitmapInto(Screen, OldFrame, Picture, -1, -1, PivotAngle(Progress));
}
VX_COMPOSE(PivotFromBottomLeftInOnePass) {
  RotateBitmapInto(Screen, OldFrame, Picture, -1, H, -PivotAngle(Progress));
}
VX_COMPOSE(PivotFromTopRightInOnePass) {
  RotateBitmapInto(Screen, OldFrame, Picture, W, -1, -PivotAngle(Progress));
}
VX_COMPOSE(PivotFromBottomRightInOnePass) {
  RotateBitmapInto(Screen, OldFrame, Picture, W, H, PivotAngle(Progress));
}

// Pushes: the old frame moves on by X (Y), then the leading edge of the new picture
// fills the strip it left.
VX_BLIT_STYLE(PushRight) {
  Blits.Copy(bfOldFrame, X, 0, W - X, H, 0, 0);
  Blits.Copy(bfPicture, 0, 0, X, H, W - X, 0);
}
VX_BLIT_STYLE(PushLeft) {
  Blits.Copy(bfOldFrame, 0, 0, W - X, H, X, 0);
  Blits.Copy(bfPicture, W - X, 0, X, H, 0, 0);
}
VX_BLIT_STYLE(PushDown) {
  Blits.Copy(bfOldFrame, 0, Y, W, H - Y, 0, 0);
  Blits.Copy(bfPicture, 0, 0, W, Y, 0, H - Y);
}
VX_BLIT_STYLE(PushUp) {
  Blits.Copy(bfOldFrame, 0, 0, W, H - Y, 0, Y);
  Blits.Copy(bfPicture, 0, H - Y, W, Y, 0, 0);
}

// Squeezes: the whole old frame is compressed into the part not yet covered, dropping
// whole columns (rows) in the COLORONCOLOR mode the caller has set. Drawn over a copy of
// the old frame, the horizontal ones compress it row by row in place (SqueezeColumns).
VX_EFFECT(PushAndSqueezeRight) {
  if (!SqueezeColumns(Screen, W, H, X, X))
    StretchBlt(Screen, X, 0, W - X, H, Screen, 0, 0, W, H, SRCCOPY);
  BitBlt(Screen, 0, 0, X, H, Picture, W - X, 0, SRCCOPY);
}
VX_BLIT_COMPOSE(PushAndSqueezeRight) {
  Blits.Stretch(bfOldFrame, X, 0, W - X, H, 0, 0, W, H);
  Blits.Copy(bfPicture, 0, 0, X, H, W - X, 0);
}
VX_EFFECT(PushAndSqueezeLeft) {
  if (!SqueezeColumns(Screen, W, H, X, 0))
    StretchBlt(Screen, 0, 0, W - X, H, Screen, 0, 0, W, H, SRCCOPY);
  BitBlt(Screen, W - X, 0, X, H, Picture, 0, 0, SRCCOPY);
}
VX_BLIT_COMPOSE(PushAndSqueezeLeft) {
  Blits.Stretch(bfOldFrame, 0, 0, W - X, H, 0, 0, W, H);
  Blits.Copy(bfPicture, W - X, 0, X, H, 0, 0);
}
VX_BLIT_STYLE(PushAndSqueezeDown) {
  Blits.Stretch(bfOldFrame, 0, Y, W, H - Y, 0, 0, W, H);
  Blits.Copy(bfPicture, 0, 0, W, Y, 0, H - Y);
}
VX_BLIT_STYLE(PushAndSqueezeUp) {
  Blits.Stretch(bfOldFrame, 0, 0, W, H - Y, 0, 0, W, H);
  Blits.Copy(bfPicture, 0, H - Y, W, Y, 0, 0);
}

}  // namespace vx
