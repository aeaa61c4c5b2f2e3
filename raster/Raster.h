// The raster operations the control and the effects draw with.
//
// Every operation draws only inside the destination bitmap and its canvas's clip region.
// Source pixels outside the source bitmap leave their destination pixels as they were.
// Source and destination may be one bitmap with overlapping rectangles: the result is as
// if the whole source had been read first.
#pragma once

#include <cstdint>

#include "raster/Bitmap.h"
#include "raster/Region.h"
#include "raster/Types.h"

namespace vx {

// Copies the w × h block at (sx, sy) of src to (x, y) of dst. Only SRCCOPY is supported.
void BitBlt(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
            int32_t sx, int32_t sy, uint32_t rop = SRCCOPY);

// Scales the source block onto the destination block, dropping or repeating whole pixels:
// destination pixel i of an extent |dw| takes source pixel sx + ⌊(2i + 1)·|sw| / (2·|dw|)⌋.
// A negative extent mirrors: a destination width of −n covers columns x − n + 1 … x, with
// pixel i of the extent at column x − i (the same for heights and for source extents).
void StretchBlt(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop = SRCCOPY);

inline void BitBlt(TBitmap& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src,
                   int32_t sx, int32_t sy, uint32_t rop = SRCCOPY) {
  BitBlt(dst.Canvas(), x, y, w, h, src.Canvas(), sx, sy, rop);
}
inline void StretchBlt(TBitmap& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TBitmap& src,
                       int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop = SRCCOPY) {
  StretchBlt(dst.Canvas(), x, y, w, h, src.Canvas(), sx, sy, sw, sh, rop);
}

// Only COLORONCOLOR exists here; other modes are refused with std::invalid_argument.
int SetStretchBltMode(TCanvas& canvas, int mode);
inline int SetStretchBltMode(TBitmap& b, int mode) {
  return SetStretchBltMode(b.Canvas(), mode);
}

// Clips the canvas to a copy of the region; no region removes clipping. Returns the kind
// of the new clip region.
int SelectClipRgn(TCanvas& canvas, const TRegion& region);
inline int SelectClipRgn(TBitmap& b, const TRegion& region) {
  return SelectClipRgn(b.Canvas(), region);
}
// Removes the clip region.
inline int SelectClipRgn(TCanvas& canvas, std::nullptr_t) {
  return SelectClipRgn(canvas, TRegion());
}
inline int SelectClipRgn(TBitmap& b, std::nullptr_t) {
  return SelectClipRgn(b.Canvas(), TRegion());
}

// Removes the rectangle from the clip region (from the whole bitmap when there is none).
int ExcludeClipRect(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);
inline int ExcludeClipRect(TBitmap& b, int32_t l, int32_t t, int32_t r, int32_t bt) {
  return ExcludeClipRect(b.Canvas(), l, t, r, bt);
}
// Cuts the clip region down to the rectangle.
int IntersectClipRect(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The smallest rectangle around the part of the bitmap that drawing can reach.
TRect GetClipBox(const TCanvas& canvas);

// True when drawing into the rectangle can reach some pixel: part of it lies inside the
// bitmap and inside the clip region.
bool RectVisible(const TCanvas& canvas, const TRect& rect);

// Keeps the canvas's clip region on a stack and returns the depth reached (1 for the
// first). RestoreDC(canvas, n) puts back the clip that SaveDC call n kept and drops every
// later one; a negative n counts back from the latest (−1: the latest). False, with
// nothing changed, when there is no such saved state.
int SaveDC(TCanvas& canvas);
bool RestoreDC(TCanvas& canvas, int savedDC);

// SaveDC for one scope; the clip comes back when the scope ends, also by an exception.
class TSaveDC {
 public:
  explicit TSaveDC(TCanvas& canvas) : FCanvas(canvas), FSaved(SaveDC(canvas)) {}
  ~TSaveDC() { RestoreDC(FCanvas, FSaved); }
  TSaveDC(const TSaveDC&) = delete;
  TSaveDC& operator=(const TSaveDC&) = delete;

 private:
  TCanvas& FCanvas;
  int FSaved;
};

// Fills the rectangle with one pixel value, inside the clip.
void FillRect(TCanvas& canvas, const TRect& rect, TPixel pixel);
// Fills the rectangle with the canvas's brush colour; a clear brush fills nothing.
void FillRect(TCanvas& canvas, const TRect& rect);

// Outlines the rectangle (left, top) … (right, bottom), right and bottom exclusive, with
// the pen and fills the inside of the outline with the brush; every pixel is painted once.
// psInsideFrame lays a band of the pen's width just inside the rectangle; psSolid centres
// the band on the rectangle's edge pixels (an even width puts its extra pixel to the
// left and top of each edge); psClear draws no outline. Swapped corners are put in order.
void Rectangle(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Lays the source block, scaled by the pixel-centre rule of StretchBlt, over the
// destination: the source's reserved byte is its opacity and its colours are premultiplied
// by it, so each destination channel d becomes s + (d·(255 − a) + 127) div 255. Opaque
// source pixels are copied, transparent ones leave the destination as it was; the
// destination's reserved byte is kept. Extents must be positive; others draw nothing.
void AlphaBlend(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh);

// Turns the vector paths of the blits on or off (they are on where the processor has them)
// and says whether they are on. For tests and benchmarks that compare them with the plain
// paths, which give the same pixels.
bool SetRasterVectorPaths(bool enabled);

}  // namespace vx
