// The three bitmaps of one frame of a style: every pixel of the old frame and of the new
// picture has its own value, so a frame shows where each of its pixels came from.
#pragma once

#include <cstdint>

#include "effects/VXEffect.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"

namespace vx::test {

struct TSize {
  int32_t W, H;
};

struct TStyleFrame {
  int32_t W, H;
  TBitmap Old, Picture, Screen;

  TStyleFrame(int32_t w, int32_t h) : W(w), H(h), Old(w, h), Picture(w, h), Screen(w, h) {
    FillUnique(Old, kOldTag);
    FillUnique(Picture, kNewTag);
  }

  // As the control composes a frame.
  void Compose(int style, uint8_t progress) { ComposeFrame(style, Screen, Old, Picture, progress); }

  // The style's procedure with extents of our choosing, also ones the progress scaling
  // never produces for this size.
  void CallAt(int style, int32_t X, int32_t Y, uint8_t progress = 50) {
    Screen.Assign(Old);
    SetStretchBltMode(Screen, COLORONCOLOR);
    Effects[size_t(style - 1)].Proc(Screen, Picture, W, H, X, Y, progress);
  }

  bool IsNew(int32_t x, int32_t y) const { return Screen.Pixel(x, y) == Picture.Pixel(x, y); }
};

}  // namespace vx::test
