#include "effects/ComposeThroughRegion.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "effects/PixelRoutines.h"
#include "raster/StreamCopy.h"

namespace vx {

namespace {

// Copies n pixels. Short runs, which narrow pieces of a region make by the thousand, are
// cheaper copied in place than through a library call: as two moves of a fixed size that
// overlap in the middle, which the compiler keeps inline (a loop it would turn back into a
// call).
inline void CopyRun(TPixel* __restrict d, const TPixel* __restrict s, int32_t n) {
  const auto two = [&](auto size) {  // n is at least `size` pixels and at most twice that
    constexpr size_t bytes = decltype(size)::value * sizeof(TPixel);
    std::memcpy(d, s, bytes);
    std::memcpy(d + n - decltype(size)::value, s + n - decltype(size)::value, bytes);
  };
  if (n >= 16)
    std::memcpy(d, s, size_t(n) * sizeof(TPixel));
  else if (n >= 8)
    two(std::integral_constant<int32_t, 8>());
  else if (n >= 4)
    two(std::integral_constant<int32_t, 4>());
  else if (n >= 2)
    two(std::integral_constant<int32_t, 2>());
  else if (n == 1)
    d[0] = s[0];
}

// The same for a run written once and not read again while the frame is made: its whole
// lines go around the cache. Not for a run that is later written over, whose lines would be
// read back from memory.
inline void StreamRun(TPixel* __restrict d, const TPixel* __restrict s, int32_t n) {
  if (n >= 16)
    StreamCopy(d, s, size_t(n) * sizeof(TPixel));
  else
    CopyRun(d, s, n);
}

// Rows top … bottom − 1 of the old frame, whole: a bitmap's rows follow one another in
// memory, so that is one copy.
void CopyOldRows(TBitmap& Screen, const TBitmap& OldFrame, int32_t W, int32_t top, int32_t bottom) {
  if (top < bottom)
    StreamCopy(Screen.ScanLine(top), OldFrame.ScanLine(top),
               size_t(bottom - top) * size_t(W) * sizeof(TPixel));
}

// A band of this many pieces or more, and at least kMaskRows tall, is copied by a select
// through a mask of its columns: one vector loop a row costs less than two library calls a
// piece once a band has many narrow pieces (blinds, bars, grids).
constexpr size_t kMaskPieces = 8;
constexpr int32_t kMaskRows = 4;

// Such a band whose pieces (or gaps) are few is cheaper still as a row of the source that
// covers more of it with the other source's runs copied over it while the row is in the
// cache: that reads each row once plus the runs, where the select reads both whole rows.
// Measured on full-HD and 24-megapixel frames, that wins up to about kOverlayRuns runs and
// one per kOverlayPeriod columns; with more, the runs' copies cost more than the select's
// second row.
constexpr int64_t kOverlayPeriod = 160;
constexpr int64_t kOverlayRuns = 12;

// The column mask, one per thread and kept from frame to frame, so that a frame allocates
// nothing once the first one has grown it.
TPixel* ColumnMask(int32_t W) {
  thread_local std::vector<TPixel> mask;
  if (mask.size() < size_t(W)) mask.resize(size_t(W));
  return mask.data();
}

// One row of a band through its pieces: the old frame's row with the picture's pieces
// copied over it, or (pictureUnder) the picture between `from` and `to` with the old frame's
// gaps between the pieces copied over it. Its lines are written twice, so they stay in the
// cache (CopyRun, not StreamRun).
void OverlayRow(TPixel* d, const TPixel* o, const TPixel* p, int32_t W, int32_t from, int32_t to,
                std::span<const pixman_box32_t> pieces, bool pictureUnder) {
  if (!pictureUnder) {
    std::memcpy(d, o, size_t(W) * sizeof(TPixel));
    for (const pixman_box32_t& b : pieces) {
      const int32_t l = std::max(b.x1, 0), r = std::min(b.x2, W);
      if (l < r) CopyRun(d + l, p + l, r - l);
    }
    return;
  }
  CopyRun(d, o, from);
  CopyRun(d + from, p + from, to - from);
  CopyRun(d + to, o + to, W - to);
  int32_t x = from;  // the end of the last piece so far
  for (const pixman_box32_t& b : pieces) {
    const int32_t l = std::clamp(b.x1, 0, W), r = std::clamp(b.x2, 0, W);
    if (l >= r) continue;
    CopyRun(d + x, o + x, l - x);
    x = r;
  }
  CopyRun(d + x, o + x, to - x);  // past the last piece inside the picture
}

}  // namespace

void ComposeThroughRegion(TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture,
                          int32_t W, int32_t H, const TRegion& Region) {
  if (W <= 0 || H <= 0) return;
  // The boxes lie in bands, top to bottom: each band a run of boxes with one top and one
  // bottom, sorted left to right and apart from one another.
  const std::span<const pixman_box32_t> boxes = Region.Boxes();
  const size_t n = boxes.size();
  size_t i = 0;
  while (i < n && boxes[i].y2 <= 0) ++i;
  int32_t y = 0;
  while (i < n && boxes[i].y1 < H) {
    const int32_t bandTop = boxes[i].y1;
    size_t end = i + 1;
    while (end < n && boxes[end].y1 == bandTop) ++end;
    const int32_t top = std::max(bandTop, 0), bottom = std::min(boxes[i].y2, H);
    CopyOldRows(Screen, OldFrame, W, y, top);
    if (end - i >= kMaskPieces && bottom - top >= kMaskRows) {
      // The select runs from the band's first piece to its last; the old frame's columns
      // on either side are copied.
      const int32_t from = std::clamp(boxes[i].x1, 0, W), to = std::clamp(boxes[end - 1].x2, 0, W);
      int64_t covered = 0, pieces = 0;
      for (size_t k = i; k < end; ++k) {
        const int32_t l = std::max(boxes[k].x1, 0), r = std::min(boxes[k].x2, W);
        if (l < r) covered += r - l, ++pieces;
      }
      const bool pictureUnder = 2 * covered > to - from;
      const int64_t runs = pictureUnder ? pieces - 1 : pieces;  // gaps, or pieces, to copy over
      if (runs <= kOverlayRuns && runs * kOverlayPeriod <= to - from) {
        for (y = top; y < bottom; ++y)
          OverlayRow(Screen.ScanLine(y), OldFrame.ScanLine(y), Picture.ScanLine(y), W, from, to,
                     boxes.subspan(i, end - i), pictureUnder);
        i = end;
        continue;
      }
      TPixel* mask = ColumnMask(W);
      std::fill(mask + from, mask + to, TPixel(0));
      for (size_t k = i; k < end && boxes[k].x1 < W; ++k) {
        const int32_t l = std::max(boxes[k].x1, 0), r = std::min(boxes[k].x2, W);
        if (l < r) std::fill(mask + l, mask + r, ~TPixel(0));
      }
      for (y = top; y < bottom; ++y) {
        TPixel* d = Screen.ScanLine(y);
        const TPixel* o = OldFrame.ScanLine(y);
        StreamRun(d, o, from);
        StreamSelect(d + from, o + from, Picture.ScanLine(y) + from, mask + from,
                     size_t(to - from));
        StreamRun(d + to, o + to, W - to);
      }
      i = end;
      continue;
    }
    for (y = top; y < bottom; ++y) {
      TPixel* d = Screen.ScanLine(y);
      const TPixel* o = OldFrame.ScanLine(y);
      const TPixel* p = Picture.ScanLine(y);
      int32_t x = 0;
      for (size_t k = i; k < end && boxes[k].x1 < W; ++k) {
        const int32_t l = std::max(boxes[k].x1, 0), r = std::min(boxes[k].x2, W);
        if (l >= r) continue;
        StreamRun(d + x, o + x, l - x);
        StreamRun(d + l, p + l, r - l);
        x = r;
      }
      StreamRun(d + x, o + x, W - x);
    }
    i = end;
  }
  CopyOldRows(Screen, OldFrame, W, y, H);
}

}  // namespace vx
