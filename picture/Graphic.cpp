/*
 * Forwards both drawing helpers to the graphic's virtual Draw; only the rectangle they pass
 * differs.
 */
#include "picture/Graphic.h"

namespace vx {

void Draw(TCanvas& canvas, int32_t x, int32_t y, const TGraphic& graphic) {
  graphic.Draw(canvas, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void StretchDraw(TCanvas& canvas, const TRect& rect, const TGraphic& graphic) {
  graphic.Draw(canvas, rect);
}

}  // namespace vx
