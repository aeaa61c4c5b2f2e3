// Builders of the clip regions that many styles copy the new picture through. Each returns
// a new region that the caller owns.
//
// The three builders with six parameters share one shape: ExtentX is a length along x
// (0 to 2W as the styles pass it) and ExtentY one along y; W and H are the picture size;
// KindX picks the pattern of the pieces that grow along x (horizontal bars or strips) and
// KindY that of the pieces that grow along y; kind 0 turns a direction off.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "raster/Region.h"

namespace vx {

// Interleaved bars Min(W, H) div 50 + 1 thick. While the extent is at most the size along
// the bars, the first wave (bars 0, 2, 4, …) reaches the extent; beyond it the first wave
// is whole and the second wave reaches the extent minus that size. Kinds: 1 both waves
// from the right (bottom), 2 both from the left (top), 4 first from the left then from the
// right, 5 first from the right then from the left, 3 both waves at once from opposite
// sides.
TRegion CreateBarsRgn(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                      int32_t KindY);

// Strips Min(W, H) div 200 + 1 apart, each of its own random length around the extent (one
// draw of the shared generator per strip: horizontal strips top to bottom, then vertical
// strips left to right). Kinds: 1 from the right (bottom), 2 from the left (top), 3 out
// from the middle line, anything else in from both edges.
TRegion CreateShredsRgn(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                        int32_t KindY);

// The strips of one call of CreateShredsRgn, drawn exactly as it draws them (the same
// checks, the same draws in the same order), for ways of drawing the shreds that need no
// region: the pitch S, the remainders W mod S and H mod S, and the length L of each
// horizontal strip (top down; none when KindX is 0) and of each vertical strip (left to
// right; none when KindY is 0). The lengths live in memory of the calling thread that its
// next call reuses.
struct TShredStrips {
  int32_t S, RemX, RemY;
  std::span<const int32_t> RowLengths, ColumnLengths;
};
TShredStrips DrawShredStrips(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                             int32_t KindY);

// A solid band of length Extent from one edge (kind 1: right or bottom; any other non-zero
// kind: left or top), preceded by random squares that thin out with distance from it.
TRegion CreateSpeckleRgn(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                         int32_t KindY);

// The triangular shred's grid of triangles pointing down, one at each grid point
// ((2i + 1)·cw, (2k + 1)·ch) with cw = W div 10 + 1 and ch = H div 10 + 1, while 2i·cw < W
// and 2k·ch < H + ch, each with corners (x − dx, y − dy), (x, y + dy), (x + dx, y − dy)
// where dx = MulDiv(cw, Progress, 50) and dy = MulDiv(ch, Progress, 50): the union of
// their polygon regions (CreatePolyRgn), built row by row without one region per
// triangle. No triangle (W <= 0) gives no region.
TRegion CreateTriangularShredRgn(int32_t W, int32_t H, uint8_t Progress);

// The polygon of the centre and N arc points at StartAngle, StartAngle + Δ, …,
// StartAngle + (N − 1)·Δ with Δ = (EndAngle − StartAngle) / N: the last point lies one step
// short of EndAngle. Angles in radians; with y downward, −π/2 points up and growing angles
// turn clockwise. An N below 1 leaves only the centre: an empty region.
TRegion CreateSectorRgn(int32_t CX, int32_t CY, int32_t Radius, long double StartAngle,
                        long double EndAngle, int32_t N);

// The polygon of the points x1, y1, x2, y2, … (an odd last value is ignored), filled by
// the nonzero winding rule.
TRegion CreatePolyRgn(std::span<const int32_t> Coords);
inline TRegion CreatePolyRgn(std::initializer_list<int32_t> Coords) {
  return CreatePolyRgn(std::span<const int32_t>(Coords.begin(), Coords.size()));
}

}  // namespace vx
