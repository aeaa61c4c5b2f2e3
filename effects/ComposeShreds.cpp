#include "effects/ComposeShreds.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/PixelRoutines.h"
#include "effects/RegionBuilders.h"
#include "raster/StreamCopy.h"

namespace vx {

namespace {

// The part of a side of Size pixels that one strip covers: up to two runs [Lo, Hi), sorted,
// apart from one another and cut to the side.
struct TCover {
  int32_t Lo[2] = {0, 0}, Hi[2] = {0, 0};
  int N = 0;

  void Add(int64_t lo, int64_t hi, int32_t Size) {
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, Size);
    if (lo >= hi) return;
    Lo[N] = int32_t(lo);
    Hi[N] = int32_t(hi);
    ++N;
  }
};

// Where a strip of length L lies along a side of Size pixels: the rectangles that
// CreateShredsRgn adds for it, of which a turned-round one adds nothing. Of two strips of
// one kind over the same line, the longer covers all the shorter does (L div 2 grows with L).
TCover StripCover(int32_t Kind, int32_t L, int32_t Size) {
  TCover c;
  switch (Kind) {
    case 1:
      c.Add(int64_t(Size) - L, Size, Size);
      break;
    case 2:
      c.Add(0, L, Size);
      break;
    case 3: {
      const int64_t h = L / 2, half = Size / 2;
      c.Add(half - h, half + h, Size);
      break;
    }
    default: {
      const int64_t h = L / 2;
      if (h > 0 && 2 * h >= Size) {
        c.Add(0, Size, Size);  // the runs from the two ends meet
      } else {
        c.Add(0, h, Size);
        c.Add(Size - h, Size, Size);
      }
      break;
    }
  }
  return c;
}

// The vertical strips swept down the picture: a column mask (all ones where a vertical
// strip covers the column on the current row) that changes only on the rows where a strip
// begins or ends. Its memory is kept per thread from frame to frame.
class TColumnSweep {
 public:
  TColumnSweep(const TShredStrips& Strips, int32_t Kind, int32_t W, int32_t H)
      : FS(Strips.S), FRem(Strips.RemX), FW(W), FScratch(Scratch()) {
    const size_t n = Strips.ColumnLengths.size();
    FScratch.Heads.assign(size_t(H), -1);
    FScratch.Events.clear();
    FScratch.Counts.assign(n, 0);
    FScratch.Mask.assign(size_t(W), TPixel(0));
    FCount = int32_t(n);
    for (size_t c = 0; c < n; ++c) {
      const TCover cover = StripCover(Kind, Strips.ColumnLengths[c], H);
      for (int i = 0; i < cover.N; ++i) {
        AddEvent(cover.Lo[i], int32_t(c), 1);
        if (cover.Hi[i] < H) AddEvent(cover.Hi[i], int32_t(c), -1);
      }
    }
  }

  // Brings the mask to row y; rows are visited top to bottom, each once.
  void Advance(int32_t y) {
    for (int32_t e = FScratch.Heads[size_t(y)]; e >= 0;) {
      const TEvent& ev = FScratch.Events[size_t(e)];
      int32_t& count = FScratch.Counts[size_t(ev.Strip)];
      const bool was = count > 0;
      count += ev.Delta;
      if (was != (count > 0)) {
        FOn += was ? -1 : 1;
        Repaint(ev.Strip);
      }
      e = ev.Next;
    }
  }

  const TPixel* Mask() const { return FScratch.Mask.data(); }
  bool NoneOn() const { return FOn == 0; }
  bool AllOn() const { return FOn == FCount; }

 private:
  struct TEvent {
    int32_t Strip, Delta, Next;
  };
  struct TScratch {
    std::vector<int32_t> Heads;  // first event of each row, −1 for none
    std::vector<TEvent> Events;
    std::vector<int32_t> Counts;  // runs of each strip that cover the current row
    std::vector<TPixel> Mask;
  };
  static TScratch& Scratch() {
    thread_local TScratch scratch;
    return scratch;
  }

  void AddEvent(int32_t y, int32_t strip, int32_t delta) {
    FScratch.Events.push_back({strip, delta, FScratch.Heads[size_t(y)]});
    FScratch.Heads[size_t(y)] = int32_t(FScratch.Events.size() - 1);
  }

  // A column lies in strip x div S and, within the first RemX columns of that strip's
  // pitch, also in the strip before, which reaches S + RemX wide.
  void Repaint(int32_t strip) {
    const int32_t x0 = strip * FS, x1 = std::min(x0 + FS + FRem, FW);
    const std::vector<int32_t>& counts = FScratch.Counts;
    for (int32_t x = x0; x < x1; ++x) {
      const int32_t k = x / FS;
      const bool on =
          counts[size_t(k)] > 0 || (k > 0 && x - k * FS < FRem && counts[size_t(k - 1)] > 0);
      FScratch.Mask[size_t(x)] = on ? ~TPixel(0) : TPixel(0);
    }
  }

  int32_t FS, FRem, FW;
  TScratch& FScratch;
  int32_t FCount = 0, FOn = 0;
};

}  // namespace

void ComposeShreds(TBitmap& Screen, const TBitmap& OldFrame, const TBitmap& Picture, int32_t W,
                   int32_t H, int32_t ExtentX, int32_t ExtentY, int32_t KindX, int32_t KindY) {
  const TShredStrips strips = DrawShredStrips(ExtentX, ExtentY, W, H, KindX, KindY);
  const int32_t S = strips.S;
  const bool columns = !strips.ColumnLengths.empty();
  // Only a picture with vertical strips needs the sweep; its memory is then kept.
  TColumnSweep sweep(strips, columns ? KindY : 0, columns ? W : 0, columns ? H : 0);
  for (int32_t y = 0; y < H; ++y) {
    TCover runs;
    if (!strips.RowLengths.empty()) {
      // Strip y div S, and the one above it within its first RemY rows.
      const size_t k = size_t(y / S);
      int32_t L = strips.RowLengths[k];
      if (k > 0 && y % S < strips.RemY) L = std::max(L, strips.RowLengths[k - 1]);
      runs = StripCover(KindX, L, W);
    }
    const TPixel* mask = nullptr;
    const TBitmap* outside = &OldFrame;
    if (columns) {
      sweep.Advance(y);
      if (sweep.AllOn())
        outside = &Picture;
      else if (!sweep.NoneOn())
        mask = sweep.Mask();
    }
    TPixel* d = Screen.ScanLine(y);
    const TPixel* o = outside->ScanLine(y);
    const TPixel* old = OldFrame.ScanLine(y);
    const TPixel* p = Picture.ScanLine(y);
    // Between the horizontal strips' runs the vertical strips decide.
    auto between = [&](int32_t l, int32_t r) {
      if (l >= r) return;
      if (mask != nullptr)
        StreamSelect(d + l, old + l, p + l, mask + l, size_t(r - l));
      else
        StreamCopy(d + l, o + l, size_t(r - l) * sizeof(TPixel));
    };
    int32_t x = 0;
    for (int i = 0; i < runs.N; ++i) {
      between(x, runs.Lo[i]);
      StreamCopy(d + runs.Lo[i], p + runs.Lo[i], size_t(runs.Hi[i] - runs.Lo[i]) * sizeof(TPixel));
      x = runs.Hi[i];
    }
    between(x, W);
  }
}

}  // namespace vx
