// Diagonal reveals and sweeps, starbursts and the triangular shred: every region here is
// one triangle or a union of triangles, each a polygon region.
//
// A diagonal reveal is a right triangle growing out of a corner; a sweep is two wedges
// pivoting about opposite corners; a starburst is four triangles from the centre whose far
// sides run along the four edges; the triangular shred is a grid of small triangles
// pointing down that grow with the progress until they touch and overlap.
#include "effects/RegionBuilders.h"
#include "effects/RegionStyle.h"

namespace vx {

namespace {

// Unites one more triangle into R (the first one becomes R) and deletes it at once.
void AddTriangle(TRegion& R, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                 int32_t y2) {
  if (R.IsNull()) {
    R = CreatePolyRgn({x0, y0, x1, y1, x2, y2});
    return;
  }
  const TRegion T = CreatePolyRgn({x0, y0, x1, y1, x2, y2});
  CombineRgn(R, R, T, RGN_OR);
}

}  // namespace

// Diagonal reveals: legs 2X and 2Y along the edges, so the front passes the far corner
// when X = W and Y = H.
VX_REGION_STYLE(RevealDiagonalFromTopLeft) {
  return CreatePolyRgn({0, 0, 2 * X, 0, 0, 2 * Y});
}
VX_REGION_STYLE(RevealDiagonalFromTopRight) {
  return CreatePolyRgn({W, 0, W - 2 * X, 0, W, 2 * Y});
}
VX_REGION_STYLE(RevealDiagonalFromBottomLeft) {
  return CreatePolyRgn({0, H, 2 * X, H, 0, H - 2 * Y});
}
VX_REGION_STYLE(RevealDiagonalFromBottomRight) {
  return CreatePolyRgn({W, H, W - 2 * X, H, W, H - 2 * Y});
}

// Diagonal sweeps: wedges pivoting about the top-left and bottom-right corners meet on
// the diagonal between them at the end.
VX_REGION_STYLE(DiagonalSweepFromTopLeftBottomRightAnticlockwise) {
  TRegion R;
  AddTriangle(R, 0, H, 0, 0, X, H);
  AddTriangle(R, W, H, W, 0, W - X, 0);
  return R;
}
VX_REGION_STYLE(DiagonalSweepFromTopLeftBottomRightClockwise) {
  TRegion R;
  AddTriangle(R, W, 0, 0, 0, W, Y);
  AddTriangle(R, W, H, 0, H, 0, H - Y);
  return R;
}

// Starbursts: each triangle's far side starts at a corner and runs along an edge. The four
// triangles turn the same way at every size and progress (none has an area of the other
// sign), so one polygon that runs through all four from the centre, filled by winding, is
// their union: one scan of the rows instead of four and three merges.
VX_REGION_STYLE(StarburstClockwiseFromCenter) {
  const int32_t cx = W / 2, cy = H / 2;
  return CreatePolyRgn({cx, cy, 0, 0, X,     0,      // along the top
                        cx, cy, 0, H, 0,     H - Y,  // up the left side
                        cx, cy, W, H, W - X, H,      // along the bottom
                        cx, cy, W, 0, W,     Y});    // down the right side
}
VX_REGION_STYLE(StarburstAnticlockwiseFromCenter) {
  const int32_t cx = W / 2, cy = H / 2;
  return CreatePolyRgn({cx, cy, 0, 0, 0,     Y,      // down the left side
                        cx, cy, 0, H, X,     H,      // along the bottom
                        cx, cy, W, H, W,     H - Y,  // up the right side
                        cx, cy, W, 0, W - X, 0});    // along the top
}

// Triangular shred: grid points (2i + 1)·cw, (2k + 1)·ch column by column; the last row of
// centres may lie below the picture so that the bottom edge is reached.
VX_REGION_STYLE(TriangularShred) {
  return CreateTriangularShredRgn(W, H, Progress);  // no region (W <= 0) draws nothing
}

}  // namespace vx
