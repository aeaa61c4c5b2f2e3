#include "Raster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vx {

namespace {

void CheckRop(uint32_t rop) {
  if (rop != SRCCOPY) throw std::invalid_argument("only SRCCOPY raster operations are supported");
}

// Calls f(box) for every part of `area` (already inside the bitmap) that the clip lets
// through, top to bottom.
template <class F>
void ForEachClipBox(const TCanvas& canvas, const TRect& area, F&& f) {
  if (area.IsEmpty()) return;
  if (!canvas.HasClip()) {
    f(area);
    return;
  }
  for (const pixman_box32_t& b : canvas.ClipRegion().Boxes()) {
    if (b.y2 <= area.Top) continue;
    if (b.y1 >= area.Bottom) break;
    const TRect r = IntersectRect(area, {b.x1, b.y1, b.x2, b.y2});
    if (!r.IsEmpty()) f(r);
  }
}

// Where the pixels a blit reads come from: the source bitmap itself, or a staged copy of
// part of it when source and destination are one bitmap.
struct TSource {
  const TPixel* Base;
  ptrdiff_t Stride;  // in pixels
  int32_t X0, Y0;    // bitmap coordinates of Base[0]

  const TPixel* Row(int32_t y) const { return Base + ptrdiff_t(y - Y0) * Stride; }
};

TSource Stage(TCanvas& dst, const TBitmap& sb, const TRect& rect) {
  TPixel* scratch = dst.PixelScratch(size_t(rect.Width()) * size_t(rect.Height()));
  for (int32_t y = rect.Top; y < rect.Bottom; ++y)
    std::memcpy(scratch + size_t(y - rect.Top) * size_t(rect.Width()), sb.ScanLine(y) + rect.Left,
                size_t(rect.Width()) * sizeof(TPixel));
  return {scratch, rect.Width(), rect.Left, rect.Top};
}

// One axis of a stretch: destination positions [First, Last) and the source position of
// each, from the pixel-centre rule.
struct TAxisMap {
  int32_t First = 0, Last = 0;
  int32_t* Map = nullptr;  // Map[p − First]: source position of destination position p
};

// Fills the map for the destination positions inside [0, destSize) and trims the ends
// whose source position lies outside [0, srcSize): the mapping is monotonic, so the
// positions that read inside the source form one interval.
TAxisMap MapAxis(int32_t d, int32_t dn, int32_t s, int32_t sn, int32_t destSize, int32_t srcSize,
                 int32_t* storage) {
  TAxisMap a;
  const int64_t dAbs = dn < 0 ? -int64_t(dn) : dn;
  const int64_t sAbs = sn < 0 ? -int64_t(sn) : sn;
  int64_t lo = dn > 0 ? int64_t(d) : int64_t(d) + dn + 1;
  int64_t hi = lo + dAbs;  // exclusive
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, destSize);
  if (lo >= hi) return a;
  int32_t* out = storage;
  for (int64_t p = lo; p < hi; ++p) {
    const int64_t i = dn > 0 ? p - d : d - p;
    const int64_t j = ((2 * i + 1) * sAbs) / (2 * dAbs);
    const int64_t sp = sn > 0 ? s + j : s - j;
    *out++ = int32_t(std::clamp<int64_t>(sp, -1, srcSize));
  }
  int64_t first = 0, last = hi - lo;
  while (first < last && (storage[first] < 0 || storage[first] >= srcSize)) ++first;
  while (last > first && (storage[last - 1] < 0 || storage[last - 1] >= srcSize)) --last;
  a.First = int32_t(lo + first);
  a.Last = int32_t(lo + last);
  a.Map = storage + first;
  return a;
}

}  // namespace

void BitBlt(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
            int32_t sx, int32_t sy, uint32_t rop) {
  CheckRop(rop);
  if (w <= 0 || h <= 0) return;
  TBitmap& db = dst.Bitmap();
  const TBitmap& sb = src.Bitmap();
  // The destination block, cut to the destination bitmap and to where the source exists.
  const int64_t ox = int64_t(x) - sx, oy = int64_t(y) - sy;
  const int64_t l = std::max({int64_t(x), int64_t(0), ox});
  const int64_t t = std::max({int64_t(y), int64_t(0), oy});
  const int64_t r = std::min({int64_t(x) + w, int64_t(db.Width()), ox + sb.Width()});
  const int64_t b = std::min({int64_t(y) + h, int64_t(db.Height()), oy + sb.Height()});
  if (l >= r || t >= b) return;
  const TRect area{int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
  const int32_t dx = int32_t(ox), dy = int32_t(oy);  // destination minus source

  const bool same = &db == &sb;
  TSource source{sb.Bits(), sb.Width(), 0, 0};
  bool staged = false;
  if (same && dst.HasClip()) {
    TRect from = area;
    OffsetRect(from, -dx, -dy);
    if (!IntersectRect(from, area).IsEmpty()) {
      // Clip boxes are copied one after another; reading a box that an earlier one has
      // already overwritten must not happen, so read the whole source first.
      source = Stage(dst, sb, from);
      staged = true;
    }
  }
  ForEachClipBox(dst, area, [&](const TRect& box) {
    const size_t bytes = size_t(box.Width()) * sizeof(TPixel);
    if (same && !staged && dy > 0) {
      for (int32_t row = box.Bottom - 1; row >= box.Top; --row)
        std::memmove(db.ScanLine(row) + box.Left,
                     source.Row(row - dy) + (box.Left - dx - source.X0), bytes);
    } else {
      for (int32_t row = box.Top; row < box.Bottom; ++row)
        std::memmove(db.ScanLine(row) + box.Left,
                     source.Row(row - dy) + (box.Left - dx - source.X0), bytes);
    }
  });
}

void StretchBlt(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
  CheckRop(rop);
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return;
  if (w == sw && h == sh && w > 0 && h > 0) {  // the same mapping as a plain copy
    BitBlt(dst, x, y, w, h, src, sx, sy, rop);
    return;
  }
  TBitmap& db = dst.Bitmap();
  const TBitmap& sb = src.Bitmap();
  int32_t* maps = dst.IndexScratch(size_t(db.Width()) + size_t(db.Height()));
  TAxisMap cols = MapAxis(x, w, sx, sw, db.Width(), sb.Width(), maps);
  TAxisMap rows = MapAxis(y, h, sy, sh, db.Height(), sb.Height(), maps + db.Width());
  if (cols.First >= cols.Last || rows.First >= rows.Last) return;
  const TRect area{cols.First, rows.First, cols.Last, rows.Last};
  const int32_t nCols = cols.Last - cols.First, nRows = rows.Last - rows.First;

  const int32_t sc0 = std::min(cols.Map[0], cols.Map[nCols - 1]);
  const int32_t sc1 = std::max(cols.Map[0], cols.Map[nCols - 1]) + 1;
  const int32_t sr0 = std::min(rows.Map[0], rows.Map[nRows - 1]);
  const int32_t sr1 = std::max(rows.Map[0], rows.Map[nRows - 1]) + 1;
  TSource source{sb.Bits(), sb.Width(), 0, 0};
  if (&db == &sb && !IntersectRect(area, {sc0, sr0, sc1, sr1}).IsEmpty())
    source = Stage(dst, sb, {sc0, sr0, sc1, sr1});
  if (source.X0 != 0)
    for (int32_t i = 0; i < nCols; ++i) cols.Map[i] -= source.X0;

  // Unmirrored 1:1 columns copy whole spans at once.
  bool contiguous = true;
  for (int32_t i = 1; i < nCols && contiguous; ++i) contiguous = cols.Map[i] == cols.Map[i - 1] + 1;

  ForEachClipBox(dst, area, [&](const TRect& box) {
    const int32_t n = box.Width();
    const int32_t* m = cols.Map + (box.Left - cols.First);
    int32_t prevSourceRow = -1;
    for (int32_t row = box.Top; row < box.Bottom; ++row) {
      const int32_t sr = rows.Map[row - rows.First];
      TPixel* d = db.ScanLine(row) + box.Left;
      if (sr == prevSourceRow) {  // a repeated source row: copy the row just drawn
        std::memcpy(d, d - db.Width(), size_t(n) * sizeof(TPixel));
        continue;
      }
      prevSourceRow = sr;
      const TPixel* s = source.Row(sr);
      if (contiguous) {
        std::memmove(d, s + m[0], size_t(n) * sizeof(TPixel));
      } else {
        for (int32_t i = 0; i < n; ++i) d[i] = s[m[i]];
      }
    }
  });
}

int SetStretchBltMode(TCanvas& canvas, int mode) {
  if (mode != COLORONCOLOR)
    throw std::invalid_argument("only the COLORONCOLOR stretch mode is supported");
  const int old = canvas.StretchMode();
  canvas.SetStretchMode(mode);
  return old;
}

int SelectClipRgn(TCanvas& canvas, const TRegion& region) {
  if (region.IsNull()) {
    canvas.SetClip(TRegion());
    return SIMPLEREGION;
  }
  TRegion clip = region.Clone();
  CombineRgn(clip, clip, TRegion::FromRect(canvas.Bitmap().BoundsRect()), RGN_AND);
  const int kind = clip.Kind();
  canvas.SetClip(std::move(clip));
  return kind;
}

int ExcludeClipRect(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TRegion clip = canvas.HasClip() ? canvas.ClipRegion().Clone()
                                  : TRegion::FromRect(canvas.Bitmap().BoundsRect());
  CombineRgn(clip, clip, CreateRectRgn(left, top, right, bottom), RGN_DIFF);
  const int kind = clip.Kind();
  canvas.SetClip(std::move(clip));
  return kind;
}

int IntersectClipRect(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TRegion clip = canvas.HasClip() ? canvas.ClipRegion().Clone()
                                  : TRegion::FromRect(canvas.Bitmap().BoundsRect());
  CombineRgn(clip, clip, CreateRectRgn(left, top, right, bottom), RGN_AND);
  const int kind = clip.Kind();
  canvas.SetClip(std::move(clip));
  return kind;
}

TRect GetClipBox(const TCanvas& canvas) {
  if (!canvas.HasClip()) return canvas.Bitmap().BoundsRect();
  return canvas.ClipRegion().Bounds();
}

void FillRect(TCanvas& canvas, const TRect& rect, TPixel pixel) {
  TBitmap& b = canvas.Bitmap();
  ForEachClipBox(canvas, IntersectRect(rect, b.BoundsRect()), [&](const TRect& box) {
    for (int32_t row = box.Top; row < box.Bottom; ++row)
      std::fill(b.ScanLine(row) + box.Left, b.ScanLine(row) + box.Right, pixel);
  });
}

}  // namespace vx
