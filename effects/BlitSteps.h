// The two steps most styles are made of: a copy of a same-sized block of the picture and
// a stretch of one block of it, both onto Screen.
#pragma once

#include <cstdint>

#include "raster/Raster.h"

namespace vx {

inline void Copy(TBitmap& Screen, const TBitmap& Picture, int32_t dx, int32_t dy, int32_t w,
                 int32_t h, int32_t sx, int32_t sy) {
  BitBlt(Screen, dx, dy, w, h, Picture, sx, sy, SRCCOPY);
}

inline void Stretch(TBitmap& Screen, const TBitmap& Picture, int32_t dx, int32_t dy, int32_t dw,
                    int32_t dh, int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  StretchBlt(Screen, dx, dy, dw, dh, Picture, sx, sy, sw, sh, SRCCOPY);
}

}  // namespace vx
