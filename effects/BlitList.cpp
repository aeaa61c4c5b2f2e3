#include "effects/BlitList.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "effects/PixelRoutines.h"
#include "raster/Raster.h"
#include "raster/StreamCopy.h"
#include "raster/StretchSteps.h"

namespace vx {

namespace {

// A block as the one-pass composition reads it: the part of the screen it covers, every
// pixel of which reads inside its source, and how a row of that part is read.
struct TPlacedBlit {
  TRect Area;  // empty: the block draws nothing
  const TBitmap* Source = nullptr;
  bool Stretched = false;
  int32_t DX = 0, DY = 0;  // a copy's destination minus its source
  TAxisMap Rows;           // a stretch's source row of each destination row
  TStretchColumns Columns;
};

// Where a copy reaches, by BitBlt's rules: cut to the screen and to where the source exists.
void PlaceCopy(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t W,
               int32_t H, TPlacedBlit& p) {
  if (w <= 0 || h <= 0) return;
  const int64_t ox = int64_t(x) - sx, oy = int64_t(y) - sy;
  const int64_t l = std::max({int64_t(x), int64_t(0), ox});
  const int64_t t = std::max({int64_t(y), int64_t(0), oy});
  const int64_t r = std::min({int64_t(x) + w, int64_t(W), ox + p.Source->Width()});
  const int64_t b = std::min({int64_t(y) + h, int64_t(H), oy + p.Source->Height()});
  if (l >= r || t >= b) return;
  p.Area = {int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
  p.DX = int32_t(ox);
  p.DY = int32_t(oy);
}

// Where a block reaches and how it reads, by the rules of BitBlt and StretchBlt. `storage`
// holds the maps of a stretch: W + H ints and the column plan.
void Place(const TBlit& blit, const TBitmap& source, int32_t W, int32_t H, int32_t* storage,
           TPlacedBlit& p) {
  p.Source = &source;
  if (!blit.Stretched) {
    PlaceCopy(blit.X, blit.Y, blit.W, blit.H, blit.SX, blit.SY, W, H, p);
    return;
  }
  if (blit.W == 0 || blit.H == 0 || blit.SW == 0 || blit.SH == 0) return;
  if (blit.W == blit.SW && blit.H == blit.SH && blit.W > 0 && blit.H > 0) {
    PlaceCopy(blit.X, blit.Y, blit.W, blit.H, blit.SX, blit.SY, W, H, p);  // as StretchBlt does
    return;
  }
  const TAxisMap cols = MapAxis(blit.X, blit.W, blit.SX, blit.SW, W, source.Width(), storage);
  p.Rows = MapAxis(blit.Y, blit.H, blit.SY, blit.SH, H, source.Height(), storage + W);
  if (cols.First >= cols.Last || p.Rows.First >= p.Rows.Last) return;
  p.Area = {cols.First, p.Rows.First, cols.Last, p.Rows.Last};
  p.Stretched = true;
  p.Columns.Plan(cols, source.Width(), storage + W + H);
}

// A run of columns of a band of rows and the block shown there; −1 for the old frame in place.
struct TRun {
  int32_t Left, Right;
  int Block;
};

// Up to this many distinct edges along an axis: both edges of each block and of the screen.
constexpr size_t kEdges = 2 * TBlitList::kCapacity + 2;

// The edges of the blocks along one axis, with both ends of the screen (0 and `size`),
// sorted, each once; returns how many. Rows: the tops and bottoms of all blocks. Columns:
// the lefts and rights of the blocks that cover the band of rows [top, bottom).
size_t EdgesOf(const std::array<TPlacedBlit, TBlitList::kCapacity>& placed, int count, bool columns,
               int32_t size, int32_t top, int32_t bottom, std::array<int32_t, kEdges>& edges) {
  size_t n = 0;
  edges[n++] = 0;
  edges[n++] = size;
  for (int i = 0; i < count; ++i) {
    const TRect& a = placed[size_t(i)].Area;
    if (a.IsEmpty() || (columns && (a.Top > top || a.Bottom < bottom))) continue;
    edges[n++] = columns ? a.Left : a.Top;
    edges[n++] = columns ? a.Right : a.Bottom;
  }
  std::sort(edges.begin(), edges.begin() + ptrdiff_t(n));
  return size_t(std::unique(edges.begin(), edges.begin() + ptrdiff_t(n)) - edges.begin());
}

// The runs of a band that no block edge crosses: the topmost block over each piece
// between two edges of the blocks that cover the band, neighbours from one block merged.
size_t RunsOfBand(const std::array<TPlacedBlit, TBlitList::kCapacity>& placed, int count,
                  int32_t top, int32_t bottom, int32_t W, std::array<TRun, kEdges>& runs) {
  std::array<int32_t, kEdges> xs;
  const size_t n = EdgesOf(placed, count, true, W, top, bottom, xs);
  size_t runCount = 0;
  for (size_t k = 0; k + 1 < n; ++k) {
    int block = -1;
    for (int i = count - 1; i >= 0 && block < 0; --i) {
      const TRect& a = placed[size_t(i)].Area;
      if (!a.IsEmpty() && a.Top <= top && a.Bottom >= bottom && a.Left <= xs[k] &&
          a.Right >= xs[k + 1])
        block = i;
    }
    if (runCount > 0 && runs[runCount - 1].Block == block)
      runs[runCount - 1].Right = xs[k + 1];
    else
      runs[runCount++] = {xs[k], xs[k + 1], block};
  }
  return runCount;
}

}  // namespace

TBlit& TBlitList::Add(TBlitFrom source) {
  if (FCount == kCapacity) throw std::length_error("a frame has at most four blocks");
  if (source == bfOldFrame && FCount > 0)
    throw std::logic_error("only the first block of a frame may come from the old frame");
  TBlit& b = FBlits[size_t(FCount++)];
  b.Source = source;
  return b;
}

void TBlitList::Copy(TBlitFrom source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                     int32_t sy) {
  TBlit& b = Add(source);
  b.Stretched = false;
  b.X = x, b.Y = y, b.W = w, b.H = h;
  b.SX = sx, b.SY = sy, b.SW = w, b.SH = h;
}

void TBlitList::Stretch(TBlitFrom source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                        int32_t sy, int32_t sw, int32_t sh) {
  TBlit& b = Add(source);
  b.Stretched = true;
  b.X = x, b.Y = y, b.W = w, b.H = h;
  b.SX = sx, b.SY = sy, b.SW = sw, b.SH = sh;
}

void TBlitList::ShadeColumns(uint8_t depth, int32_t first, int32_t count) {
  FShade = skColumns;
  FShadeDepth = depth;
  FShadeFirst = first;
  FShadeCount = count;
}

void TBlitList::ShadeRows(uint8_t depth, int32_t first, int32_t count) {
  FShade = skRows;
  FShadeDepth = depth;
  FShadeFirst = first;
  FShadeCount = count;
}

void TBlitList::Shade(TBitmap& Screen) const {
  if (FShade == skColumns) vx::ShadeColumns(Screen, FShadeDepth, FShadeFirst, FShadeCount);
  if (FShade == skRows) vx::ShadeRows(Screen, FShadeDepth, FShadeFirst, FShadeCount);
}

void TBlitList::Draw(TBitmap& Screen, const TBitmap& Picture) const {
  for (int i = 0; i < FCount; ++i) {
    const TBlit& b = FBlits[size_t(i)];
    const TBitmap& source = b.Source == bfOldFrame ? Screen : Picture;
    if (b.Stretched)
      StretchBlt(Screen, b.X, b.Y, b.W, b.H, source, b.SX, b.SY, b.SW, b.SH, SRCCOPY);
    else
      BitBlt(Screen, b.X, b.Y, b.W, b.H, source, b.SX, b.SY, SRCCOPY);
  }
  Shade(Screen);
}

void TBlitList::Compose(TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture) const {
  const int32_t W = Screen.Width(), H = Screen.Height();
  if (W <= 0 || H <= 0) return;
  // The maps of every block in the canvas's kept scratch, the same amount on every frame.
  const size_t perBlit = size_t(W) + size_t(H) + TStretchColumns::StorageFor(W);
  int32_t* storage = Screen.Canvas().IndexScratch(perBlit * kCapacity);
  std::array<TPlacedBlit, kCapacity> placed;
  for (int i = 0; i < FCount; ++i) {
    const TBlit& b = FBlits[size_t(i)];
    Place(b, b.Source == bfOldFrame ? OldFrame : Picture, W, H, storage + size_t(i) * perBlit,
          placed[size_t(i)]);
  }

  // Bands of rows in which no block starts or ends have one set of runs for every row.
  std::array<int32_t, kEdges> ys;
  const size_t n = EdgesOf(placed, FCount, false, H, 0, H, ys);
  std::array<TRun, kEdges> runs;
  // Runs go around the cache (StreamCopy) when every block is a plain copy and no shade
  // reads the frame back. Measured: with a stretched block in the list streaming the other
  // runs made no frame faster and some (the magnifying corner styles) a quarter slower.
  bool stream = FShade == skNone && StreamStores();
  for (int i = 0; i < FCount; ++i) stream = stream && !placed[size_t(i)].Stretched;
  const auto copy =
      stream ? StreamCopy : [](void* d, const void* s, size_t n) { std::memcpy(d, s, n); };
  for (size_t k = 0; k + 1 < n; ++k) {
    const int32_t top = ys[k], bottom = ys[k + 1];
    const size_t runCount = RunsOfBand(placed, FCount, top, bottom, W, runs);
    for (int32_t y = top; y < bottom; ++y) {
      TPixel* d = Screen.ScanLine(y);
      for (size_t r = 0; r < runCount; ++r) {
        const TRun& run = runs[r];
        const size_t bytes = size_t(run.Right - run.Left) * sizeof(TPixel);
        if (run.Block < 0) {
          copy(d + run.Left, OldFrame.ScanLine(y) + run.Left, bytes);
          continue;
        }
        const TPlacedBlit& p = placed[size_t(run.Block)];
        if (!p.Stretched) {
          copy(d + run.Left, p.Source->ScanLine(y - p.DY) + (run.Left - p.DX), bytes);
          continue;
        }
        const int32_t* rowMap = p.Rows.Map + (y - p.Rows.First);
        if (y > top && rowMap[0] == rowMap[-1])  // a repeated source row: copy the row above
          std::memcpy(d + run.Left, d - W + run.Left, bytes);
        else
          p.Columns.Row(d, p.Source->ScanLine(rowMap[0]), run.Left, run.Right);
      }
    }
  }
  Shade(Screen);
}

}  // namespace vx
