// Region styles whose pieces are chosen at random: the speckle bands, drawn afresh on every
// frame, and the random squares, chosen once per transition.
#include <algorithm>

#include "effects/ComplexRegion.h"
#include "effects/RegionBuilders.h"
#include "effects/RegionStyle.h"
#include "raster/Random.h"

namespace vx {

namespace {

// The cell list of the random squares, one per thread and reused on every frame, so that a
// frame allocates only its region once the list has room for all cells.
TComplexRegion& CellList() {
  thread_local TComplexRegion list;
  list.Rewind();
  return list;
}

}  // namespace

// A solid band from one edge, preceded by speckles from the shared generator.
VX_REGION_STYLE(SpeckleAppearFromRight) {
  return CreateSpeckleRgn(X, 0, W, H, 1, 0);
}
VX_REGION_STYLE(SpeckleAppearFromLeft) {
  return CreateSpeckleRgn(X, 0, W, H, 2, 0);
}
VX_REGION_STYLE(SpeckleAppearFromBottom) {
  return CreateSpeckleRgn(0, Y, W, H, 0, 1);
}
VX_REGION_STYLE(SpeckleAppearFromTop) {
  return CreateSpeckleRgn(0, Y, W, H, 0, 2);
}

VX_REGION_STYLE(RandomSquaresAppear) {
  // One number per cell, columns left to right and each column top to bottom, from the
  // sequence of this transition's picture: a cell shows from the first frame whose
  // progress exceeds its number on.
  TRandomSequence choices(Picture.Handle());
  const int32_t cell = 2 * (std::min(W, H) / 50 + 1);
  TComplexRegion& cells = CellList();
  for (int64_t left = 0; left < W; left += cell)
    for (int64_t top = 0; top < H; top += cell)
      if (choices.Random(100) < Progress)
        cells.AddRect(int32_t(left), int32_t(top), int32_t(left + cell), int32_t(top + cell));
  // No cell chosen gives no region, which draws nothing.
  return cells.CreateRegion();
}

}  // namespace vx
