#include "raster/Raster.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "raster/StretchSteps.h"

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

// A run of columns [Left, Right) of one band of the clip.
struct TSpan {
  int32_t Left, Right;
};

// Calls f(top, bottom, spans, count) for every band of the part of `area` (already inside
// the bitmap) that the clip lets through, top to bottom, with the band's spans left to
// right. Blits walk a band row by row across its spans, so memory is visited in order even
// when the clip is made of many narrow pieces.
template <class F>
void ForEachClipBand(const TCanvas& canvas, const TRect& area, F&& f) {
  if (area.IsEmpty()) return;
  if (!canvas.HasClip()) {
    const TSpan whole{area.Left, area.Right};
    f(area.Top, area.Bottom, &whole, size_t(1));
    return;
  }
  thread_local std::vector<TSpan> spans;  // grows to the widest band once
  const std::span<const pixman_box32_t> boxes = canvas.ClipRegion().Boxes();
  size_t i = 0;
  while (i < boxes.size() && boxes[i].y2 <= area.Top) ++i;
  while (i < boxes.size() && boxes[i].y1 < area.Bottom) {
    const int32_t y1 = boxes[i].y1, y2 = boxes[i].y2;
    spans.clear();
    for (; i < boxes.size() && boxes[i].y1 == y1; ++i) {
      const int32_t l = std::max(boxes[i].x1, area.Left), r = std::min(boxes[i].x2, area.Right);
      if (l < r) spans.push_back({l, r});
    }
    const int32_t top = std::max(y1, area.Top), bottom = std::min(y2, area.Bottom);
    if (!spans.empty() && top < bottom) f(top, bottom, spans.data(), spans.size());
  }
}

// Copies n pixels between rows that do not overlap. Short runs, which narrow clip pieces
// make by the thousand, are cheaper copied in place than through a library call.
inline void CopyPixels(TPixel* __restrict d, const TPixel* __restrict s, int32_t n) {
  if (n < 16) {
    for (int32_t i = 0; i < n; ++i) d[i] = s[i];
  } else {
    std::memcpy(d, s, size_t(n) * sizeof(TPixel));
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
  if (same && dst.HasClip()) {
    TRect from = area;
    OffsetRect(from, -dx, -dy);
    if (!IntersectRect(from, area).IsEmpty()) {
      // Clip boxes are copied one after another; reading a box that an earlier one has
      // already overwritten must not happen, so read the whole source first.
      source = Stage(dst, sb, from);
    }
  }
  if (same && !dst.HasClip()) {
    // One bitmap and no clip: rows in an order that reads each source row before it is
    // overwritten, and memmove within a row, as if the whole source had been read first.
    const size_t bytes = size_t(area.Width()) * sizeof(TPixel);
    if (dy > 0) {
      for (int32_t row = area.Bottom - 1; row >= area.Top; --row)
        std::memmove(db.ScanLine(row) + area.Left, sb.ScanLine(row - dy) + (area.Left - dx), bytes);
    } else {
      for (int32_t row = area.Top; row < area.Bottom; ++row)
        std::memmove(db.ScanLine(row) + area.Left, sb.ScanLine(row - dy) + (area.Left - dx), bytes);
    }
    return;
  }
  ForEachClipBand(dst, area, [&](int32_t top, int32_t bottom, const TSpan* spans, size_t n) {
    for (int32_t row = top; row < bottom; ++row) {
      TPixel* d = db.ScanLine(row);
      const TPixel* s = source.Row(row - dy);
      for (size_t k = 0; k < n; ++k)
        CopyPixels(d + spans[k].Left, s + (spans[k].Left - dx - source.X0),
                   spans[k].Right - spans[k].Left);
    }
  });
}

namespace {

// Where each destination pixel of a stretch reads from, cut to both bitmaps.
struct TStretchPlan {
  TAxisMap Cols, Rows;
  TRect Area;
  TSource Source;
  int32_t* BlockStorage;  // room for the column plan
};

// False when the stretch reaches no pixel.
bool PlanStretch(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
                 int32_t sx, int32_t sy, int32_t sw, int32_t sh, TStretchPlan& plan) {
  TBitmap& db = dst.Bitmap();
  const TBitmap& sb = src.Bitmap();
  // Column map, row map, and the block plan of the vector path, in one piece of scratch.
  const size_t blockPlanSize = TStretchColumns::StorageFor(db.Width());
  int32_t* maps = dst.IndexScratch(size_t(db.Width()) + size_t(db.Height()) + blockPlanSize);
  plan.Cols = MapAxis(x, w, sx, sw, db.Width(), sb.Width(), maps);
  plan.Rows = MapAxis(y, h, sy, sh, db.Height(), sb.Height(), maps + db.Width());
  plan.BlockStorage = maps + db.Width() + db.Height();
  TAxisMap& cols = plan.Cols;
  TAxisMap& rows = plan.Rows;
  if (cols.First >= cols.Last || rows.First >= rows.Last) return false;
  plan.Area = {cols.First, rows.First, cols.Last, rows.Last};
  const int32_t nCols = cols.Last - cols.First, nRows = rows.Last - rows.First;

  const int32_t sc0 = std::min(cols.Map[0], cols.Map[nCols - 1]);
  const int32_t sc1 = std::max(cols.Map[0], cols.Map[nCols - 1]) + 1;
  const int32_t sr0 = std::min(rows.Map[0], rows.Map[nRows - 1]);
  const int32_t sr1 = std::max(rows.Map[0], rows.Map[nRows - 1]) + 1;
  plan.Source = {sb.Bits(), sb.Width(), 0, 0};
  if (&db == &sb && !IntersectRect(plan.Area, {sc0, sr0, sc1, sr1}).IsEmpty())
    plan.Source = Stage(dst, sb, {sc0, sr0, sc1, sr1});
  if (plan.Source.X0 != 0)
    for (int32_t i = 0; i < nCols; ++i) cols.Map[i] -= plan.Source.X0;
  return true;
}

// One channel of a premultiplied source over the destination; a colour above its opacity
// (not premultiplied after all) saturates instead of wrapping.
inline uint32_t Over(uint32_t s, uint32_t d, uint32_t k) {
  return std::min<uint32_t>(s + (d * k + 127) / 255, 255);
}

}  // namespace

void StretchBlt(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
  CheckRop(rop);
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return;
  if (w == sw && h == sh && w > 0 && h > 0) {  // the same mapping as a plain copy
    BitBlt(dst, x, y, w, h, src, sx, sy, rop);
    return;
  }
  TStretchPlan plan;
  if (!PlanStretch(dst, x, y, w, h, src, sx, sy, sw, sh, plan)) return;
  TBitmap& db = dst.Bitmap();
  const TAxisMap& cols = plan.Cols;
  const TAxisMap& rows = plan.Rows;
  TStretchColumns columns;
  columns.Plan(cols, int32_t(plan.Source.Stride), plan.BlockStorage);

  ForEachClipBox(dst, plan.Area, [&](const TRect& box) {
    const int32_t n = box.Width();
    int32_t prevSourceRow = -1;
    for (int32_t row = box.Top; row < box.Bottom; ++row) {
      const int32_t sr = rows.Map[row - rows.First];
      TPixel* d = db.ScanLine(row) + box.Left;
      if (sr == prevSourceRow) {  // a repeated source row: copy the row just drawn
        std::memcpy(d, d - db.Width(), size_t(n) * sizeof(TPixel));
        continue;
      }
      prevSourceRow = sr;
      columns.Row(db.ScanLine(row), plan.Source.Row(sr), box.Left, box.Right);
    }
  });
}

void AlphaBlend(TCanvas& dst, int32_t x, int32_t y, int32_t w, int32_t h, const TCanvas& src,
                int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  TStretchPlan plan;
  if (!PlanStretch(dst, x, y, w, h, src, sx, sy, sw, sh, plan)) return;
  TBitmap& db = dst.Bitmap();
  const TAxisMap& cols = plan.Cols;
  const TAxisMap& rows = plan.Rows;
  ForEachClipBox(dst, plan.Area, [&](const TRect& box) {
    const int32_t* m = cols.Map + (box.Left - cols.First);
    for (int32_t row = box.Top; row < box.Bottom; ++row) {
      const TPixel* s = plan.Source.Row(rows.Map[row - rows.First]);
      TPixel* d = db.ScanLine(row) + box.Left;
      for (int32_t i = 0; i < box.Width(); ++i) {
        const TPixel p = s[m[i]];
        const uint32_t a = p >> 24;
        if (a == 255) {
          d[i] = (p & 0x00FFFFFFu) | (d[i] & 0xFF000000u);
        } else if (a != 0) {
          const uint32_t k = 255 - a, q = d[i];
          d[i] = (q & 0xFF000000u) | Over((p >> 16) & 0xFF, (q >> 16) & 0xFF, k) << 16 |
                 Over((p >> 8) & 0xFF, (q >> 8) & 0xFF, k) << 8 | Over(p & 0xFF, q & 0xFF, k);
        }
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

void FillRect(TCanvas& canvas, const TRect& rect) {
  if (canvas.Brush().Style == bsClear) return;
  FillRect(canvas, rect, ColorToPixel(canvas.Brush().Color));
}

void Rectangle(TCanvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const TPen& pen = canvas.Pen();
  TRect outer{left, top, right, bottom};
  int32_t width = 0;
  if (pen.Style != psClear) {
    width = std::max<int32_t>(pen.Width, 1);
    if (pen.Style == psSolid) {
      // Centred on the edge pixels: the outline of the columns left and right − 1.
      outer = {left - width / 2, top - width / 2, right - 1 - width / 2 + width,
               bottom - 1 - width / 2 + width};
    }
  }
  if (outer.IsEmpty()) return;
  TRect inner = outer;
  InflateRect(inner, -width, -width);
  const TPixel p = ColorToPixel(pen.Color);
  if (inner.IsEmpty()) {  // the outline covers everything
    FillRect(canvas, outer, p);
    return;
  }
  FillRect(canvas, inner);
  if (width == 0) return;
  FillRect(canvas, {outer.Left, outer.Top, outer.Right, inner.Top}, p);
  FillRect(canvas, {outer.Left, inner.Bottom, outer.Right, outer.Bottom}, p);
  FillRect(canvas, {outer.Left, inner.Top, inner.Left, inner.Bottom}, p);
  FillRect(canvas, {inner.Right, inner.Top, outer.Right, inner.Bottom}, p);
}

bool RectVisible(const TCanvas& canvas, const TRect& rect) {
  const TRect r = IntersectRect(rect, canvas.Bitmap().BoundsRect());
  if (r.IsEmpty()) return false;
  if (!canvas.HasClip()) return true;
  pixman_box32_t box{r.Left, r.Top, r.Right, r.Bottom};
  // pixman takes the region without const but only reads it here.
  auto* region = const_cast<pixman_region32_t*>(canvas.ClipRegion().Native());
  return pixman_region32_contains_rectangle(region, &box) != PIXMAN_REGION_OUT;
}

int SaveDC(TCanvas& canvas) {
  std::vector<TRegion>& saved = canvas.SavedClips();
  saved.push_back(canvas.HasClip() ? canvas.ClipRegion().Clone() : TRegion());
  return int(saved.size());
}

bool RestoreDC(TCanvas& canvas, int savedDC) {
  std::vector<TRegion>& saved = canvas.SavedClips();
  const int depth = int(saved.size());
  const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
  if (savedDC == 0 || level < 1 || level > depth) return false;
  canvas.SetClip(std::move(saved[size_t(level) - 1]));
  saved.resize(size_t(level) - 1);
  return true;
}

}  // namespace vx
