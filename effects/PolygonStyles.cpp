// Polygon reveals: triangles, diamonds and zigzag bands made from point lists, combined by
// union or exclusive-or, and the new picture copied through the result. All corner points
// are integers from W, H, X and Y; every halving truncates.
#include <algorithm>
#include <span>

#include "effects/ComplexRegion.h"
#include "effects/RegionBuilders.h"
#include "effects/RegionStyle.h"
#include "raster/MulDiv.h"

namespace vx {

namespace {

TRegion Triangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  return CreatePolyRgn({x1, y1, x2, y2, x3, y3});
}

// The diamond through (left, cy), (cx, top), (right, cy) and (cx, bottom), in that order.
TRegion Diamond(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t cx, int32_t cy) {
  return CreatePolyRgn({left, cy, cx, top, right, cy, cx, bottom});
}

// Combines `other` into `target`; `other` is deleted on return.
void CombineInto(TRegion& target, TRegion other, int mode) {
  CombineRgn(target, target, other, mode);
}

// The band of the 24 points of a zigzag across a picture `along` long in the zigzag direction
// and `across` wide: the first edge from the start to the end, the second edge back. The
// points are (position along, position across); the vertical band swaps them.
template <bool Swap>
TRegion ZigzagBand(int32_t along, int32_t across, int32_t extent, uint8_t Progress) {
  const int32_t half = across / 2;
  const int32_t t = across / 10;                            // amplitude
  const int32_t s = along / 10;                             // step
  const int32_t m = MulDiv(t, Progress, 100) + extent / 2;  // half the band's thickness
  const int32_t e[2] = {half + t - m, half - t - m};
  const int32_t f[2] = {half + t + m, half - t + m};
  TPoint points[24];
  for (int32_t k = 0; k < 12; ++k) {
    const int32_t a = k * s;
    points[k] = Swap ? TPoint{e[k % 2], a} : TPoint{a, e[k % 2]};
    points[23 - k] = Swap ? TPoint{f[k % 2], a} : TPoint{a, f[k % 2]};
  }
  return CreatePolygonRgn(points, 24, WINDING);
}

// The rectangle list of the diamond shred, reused from frame to frame.
TComplexRegion& ShredList() {
  thread_local TComplexRegion list;
  list.Rewind();
  return list;
}

}  // namespace

// Reveal V: one triangle with its base centred on an edge and its tip 2·X (2·Y) away.
VX_REGION_STYLE(RevealVFromLeft) {
  const int32_t hy = H / 2;
  return Triangle(0, hy - Y, 2 * X, hy, 0, hy + Y);
}
VX_REGION_STYLE(RevealVFromRight) {
  const int32_t hy = H / 2;
  return Triangle(W, hy - Y, W - 2 * X, hy, W, hy + Y);
}
VX_REGION_STYLE(RevealVFromTop) {
  const int32_t hx = W / 2;
  return Triangle(hx - X, 0, hx, 2 * Y, hx + X, 0);
}
VX_REGION_STYLE(RevealVFromBottom) {
  const int32_t hx = W / 2;
  return Triangle(hx - X, H, hx, H - 2 * Y, hx + X, H);
}

// Bow ties: two opposite triangles. The horizontal tips advance by X and meet at the centre
// halfway; the vertical ones advance by 2·Y and meet a quarter of the way.
VX_REGION_STYLE(BowTieHorizontal) {
  const int32_t hy = H / 2;
  TRegion rgn = Triangle(0, hy - Y, X, hy, 0, hy + Y);
  CombineInto(rgn, Triangle(W, hy - Y, W - X, hy, W, hy + Y), RGN_OR);
  return rgn;
}
VX_REGION_STYLE(BowTieVertical) {
  const int32_t hx = W / 2;
  TRegion rgn = Triangle(hx - X, 0, hx, 2 * Y, hx + X, 0);
  CombineInto(rgn, Triangle(hx - X, H, hx, H - 2 * Y, hx + X, H), RGN_OR);
  return rgn;
}

// Diagonal crosses: four triangles pointing in from the middles of the edges. Growing, they
// close the old frame down to a diagonal cross; cut out of the whole picture and shrinking,
// they open a cross of the new one.
VX_REGION_STYLE(DiagonalCrossIn) {
  const int32_t hx = W / 2, hy = H / 2, dx = X / 2, dy = Y / 2;
  TRegion rgn = Triangle(0, hy - dy, dx, hy, 0, hy + dy);
  CombineInto(rgn, Triangle(W, hy - dy, W - dx, hy, W, hy + dy), RGN_OR);
  CombineInto(rgn, Triangle(hx - dx, 0, hx, dy, hx + dx, 0), RGN_OR);
  CombineInto(rgn, Triangle(hx - dx, H, hx, H - dy, hx + dx, H), RGN_OR);
  return rgn;
}
VX_REGION_STYLE(DiagonalCrossOut) {
  const int32_t hx = W / 2, hy = H / 2, ex = (W - X) / 2, ey = (H - Y) / 2;
  TRegion rgn = CreateRectRgn(0, 0, W, H);
  CombineInto(rgn, Triangle(0, hy - ey, ex, hy, 0, hy + ey), RGN_XOR);
  CombineInto(rgn, Triangle(W, hy - ey, W - ex, hy, W, hy + ey), RGN_XOR);
  CombineInto(rgn, Triangle(hx - ex, 0, hx, ey, hx + ex, 0), RGN_XOR);
  CombineInto(rgn, Triangle(hx - ex, H, hx, H - ey, hx + ex, H), RGN_XOR);
  return rgn;
}

// Zigzag bands centred on the middle line that thicken until they cover the picture. The
// band ends at eleven steps, so on pictures under 90 pixels long it stops short of the far
// edge.
VX_REGION_STYLE(ZigzagHorizontal) {
  return ZigzagBand<false>(W, H, Y, Progress);
}
VX_REGION_STYLE(ZigzagVertical) {
  return ZigzagBand<true>(H, W, X, Progress);
}

// A grid of diamonds, one per 2s × 2s cell, growing from the cell centres until each covers
// its cell. Every cell's diamond is the first one moved by whole pixels, which the pixel
// rule of polygons keeps exactly, so the first diamond's rectangles repeated at every cell
// make the union of all diamonds in one step instead of one polygon and one union per cell.
VX_REGION_STYLE(DiamondShred) {
  const int32_t s = std::min(W, H) / 10 + 1;
  const int32_t r = MulDiv(s, Progress, 50);
  const TRegion cell = Diamond(s - r, s - r, s + r, s + r, s, s);
  const std::span<const pixman_box32_t> boxes = cell.Boxes();
  TComplexRegion& list = ShredList();
  // A row of cells at a time, each of the diamond's rectangles across the whole row: the
  // list then comes almost in bands, which is the cheapest order to make a region from.
  for (int32_t oy = 0; oy < H; oy += 2 * s)
    for (const pixman_box32_t& b : boxes)
      for (int32_t ox = 0; ox < W; ox += 2 * s)
        list.AddRect(b.x1 + ox, b.y1 + oy, b.x2 + ox, b.y2 + oy);
  // No rectangle (the diamonds are still points) gives no region, and nothing is drawn.
  return list.CreateRegion();
}

// Diamonds about the centre: one growing out to the corners; the whole picture less one
// shrinking from beyond the corners; and a frame between a diamond growing outwards and
// one shrinking inwards from the middles of the edges.
VX_REGION_STYLE(RevealDiamondOutFromCentre) {
  const int32_t hx = W / 2, hy = H / 2;
  return Diamond(hx - X, hy - Y, hx + X, hy + Y, hx, hy);
}
VX_REGION_STYLE(RevealDiamondInToCentre) {
  const int32_t hx = W / 2, hy = H / 2;
  TRegion rgn = CreateRectRgn(0, 0, W, H);
  CombineInto(rgn, Diamond(X - hx, Y - hy, 3 * hx - X, 3 * hy - Y, hx, hy), RGN_XOR);
  return rgn;
}
VX_REGION_STYLE(DiagonalBoxOut) {
  const int32_t hx = W / 2, hy = H / 2, dx = X / 2, dy = Y / 2;
  TRegion rgn = Diamond(-dx, -dy, 2 * hx + dx, 2 * hy + dy, hx, hy);
  CombineInto(rgn, Diamond(dx, dy, 2 * hx - dx, 2 * hy - dy, hx, hy), RGN_XOR);
  return rgn;
}

}  // namespace vx
