#include "control/DrawTiled.h"

#include "raster/Raster.h"

namespace vx {

void DrawTiled(TCanvas& Canvas, const TRect& Rect, const TGraphic& Graphic) {
  const int32_t gw = Graphic.Width(), gh = Graphic.Height();
  if (gw <= 0 || gh <= 0) return;
  TSaveDC save(Canvas);
  IntersectClipRect(Canvas, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  // The part of Rect that needs painting, widened to whole tiles of the grid.
  TRect C = GetClipBox(Canvas);
  if (C.IsEmpty()) return;
  C.Left -= (C.Left - Rect.Left) % gw;
  C.Top -= (C.Top - Rect.Top) % gh;
  for (int32_t top = C.Top; top < C.Bottom; top += gh)
    for (int32_t left = C.Left; left < C.Right; left += gw) {
      const TRect tile = Bounds(left, top, gw, gh);
      if (RectVisible(Canvas, tile)) StretchDraw(Canvas, tile, Graphic);
    }
}

}  // namespace vx
