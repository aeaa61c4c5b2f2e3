// Random bars: whole rows or whole columns of the new picture, each shown from the first
// frame whose progress passes its own random number.
//
// The numbers come from a private sequence seeded with the picture's handle, so every
// frame of one transition draws the same ones, and the shared generator, which the GUI
// thread draws from while frames are built on the timer thread, is left alone. Rows are
// visited from the bottom row up, columns from left to right: the k-th bar takes the k-th
// number.
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/PixelRoutines.h"
#include "effects/Styles.h"
#include "raster/Random.h"
#include "raster/StreamCopy.h"

namespace vx {

namespace {

// One word per column, all ones for a column that shows the new picture; kept from frame to
// frame so that a frame allocates nothing once the first one has grown it.
const TPixel* ColumnMask(const TBitmap& Picture, int32_t W, uint8_t Progress) {
  thread_local std::vector<TPixel> mask;
  if (mask.size() < size_t(W)) mask.resize(size_t(W));
  TRandomSequence numbers(Picture.Handle());
  for (int32_t x = 0; x < W; ++x) mask[size_t(x)] = numbers.Random(100) < Progress ? ~TPixel(0) : 0;
  return mask.data();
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
  const TPixel* mask = ColumnMask(Picture, W, Progress);
  for (int32_t y = H - 1; y >= 0; --y)
    SelectPixels(Screen.ScanLine(y), Screen.ScanLine(y), Picture.ScanLine(y), mask, W);
}

// The same frames in one pass: every row or column taken from the picture or from the old
// frame, by the same numbers. The rows are written top to bottom, the way memory is read
// ahead fastest, and neighbouring rows from one source go in one copy: a bitmap's rows
// follow one another. The numbers are still drawn from the bottom row up.
VX_COMPOSE(RandomBarsHorizontalInOnePass) {
  thread_local std::vector<uint8_t> fromPicture;  // kept from frame to frame
  if (fromPicture.size() < size_t(H)) fromPicture.resize(size_t(H));
  TRandomSequence numbers(Picture.Handle());
  for (int32_t y = H - 1; y >= 0; --y) fromPicture[size_t(y)] = numbers.Random(100) < Progress;
  const size_t rowBytes = size_t(W) * sizeof(TPixel);
  for (int32_t y = 0; y < H;) {
    const uint8_t which = fromPicture[size_t(y)];
    int32_t end = y + 1;
    while (end < H && fromPicture[size_t(end)] == which) ++end;
    StreamCopy(Screen.ScanLine(y), (which != 0 ? Picture : OldFrame).ScanLine(y),
               size_t(end - y) * rowBytes);
    y = end;
  }
}

VX_COMPOSE(RandomBarsVerticalInOnePass) {
  const TPixel* mask = ColumnMask(Picture, W, Progress);
  for (int32_t y = 0; y < H; ++y)
    StreamSelect(Screen.ScanLine(y), OldFrame.ScanLine(y), Picture.ScanLine(y), mask, size_t(W));
}

}  // namespace vx
