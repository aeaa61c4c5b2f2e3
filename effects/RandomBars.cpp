// Random bars: whole rows or whole columns of the new picture, each shown from the first
// frame whose progress passes its own random number.
//
// The numbers come from a private sequence seeded with the picture's handle, so every
// frame of one transition draws the same ones, and the shared generator, which the GUI
// thread draws from while frames are built on the timer thread, is left alone. Rows are
// visited from the bottom row up, columns from left to right: the k-th bar takes the k-th
// number.
#include <cstring>
#include <vector>

#include "effects/Styles.h"
#include "raster/Random.h"
#include "raster/Vectorize.h"

namespace vx {

namespace {

// One word per column, all ones for a column that shows the new picture; kept from frame to
// frame so that a frame allocates nothing once the first one has grown it.
std::vector<TPixel>& ColumnMask(int32_t W) {
  thread_local std::vector<TPixel> mask;
  if (mask.size() < size_t(W)) mask.resize(size_t(W));
  return mask;
}

// dst := src where the mask is set; a select the compiler turns into vector code.
VX_VECTOR_CLONES void SelectRow(TPixel* __restrict dst, const TPixel* __restrict src,
                                const TPixel* __restrict mask, int32_t n) {
  for (int32_t x = 0; x < n; ++x) dst[x] = (src[x] & mask[x]) | (dst[x] & ~mask[x]);
}

}  // namespace

VX_EFFECT(RandomBarsHorizontal) {
  TRandomSequence numbers(Picture.Handle());
  const size_t rowBytes = size_t(W) * sizeof(TPixel);
  for (int32_t y = H - 1; y >= 0; --y)
    if (numbers.Random(100) < Progress)
      std::memcpy(Screen.ScanLine(y), Picture.ScanLine(y), rowBytes);
}

VX_EFFECT(RandomBarsVertical) {
  TRandomSequence numbers(Picture.Handle());
  std::vector<TPixel>& mask = ColumnMask(W);
  for (int32_t x = 0; x < W; ++x) mask[size_t(x)] = numbers.Random(100) < Progress ? ~TPixel(0) : 0;
  for (int32_t y = H - 1; y >= 0; --y)
    SelectRow(Screen.ScanLine(y), Picture.ScanLine(y), mask.data(), W);
}

}  // namespace vx
