// DrawTiled: covers a rectangle of a canvas with copies of a graphic at its own size, laid
// on a grid that starts at the rectangle's top-left corner.
#pragma once

#include "picture/Graphic.h"
#include "raster/Bitmap.h"
#include "raster/Types.h"

namespace vx {

// Draws only the tiles that meet the part of the rectangle the canvas's clip lets through;
// the clip is as before afterwards. A graphic without pixels draws nothing.
void DrawTiled(TCanvas& Canvas, const TRect& Rect, const TGraphic& Graphic);

}  // namespace vx
