#include "raster/Region.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "raster/SpanCollector.h"

namespace vx {

namespace {

// Shapes are computed on coordinates cut to ±2^24 (so squared products stay exact in
// 128 bits) and scanned only on rows within ±2^18, far beyond any bitmap we can allocate.
constexpr int64_t kShapeCoordLimit = int64_t(1) << 24;
constexpr int64_t kShapeRowLimit = int64_t(1) << 18;

int64_t ClampCoord(int64_t v) {
  return std::clamp(v, -kShapeCoordLimit, kShapeCoordLimit);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}  // b > 0

using u128 = unsigned __int128;
using i128 = __int128;

// Largest r with r·r <= v.
uint64_t ISqrt(u128 v) {
  if (v == 0) return 0;
  uint64_t r = uint64_t(std::sqrt(double(v)));
  while (u128(r) * r > v) --r;
  while (u128(r + 1) * (r + 1) <= v) ++r;
  return r;
}

std::vector<pixman_box32_t>& ScratchBoxes() {
  thread_local std::vector<pixman_box32_t> boxes;
  return boxes;
}

// Rows y whose centre y + ½ lies in [top, bottom), cut to the scan window.
void RowRange(int64_t top, int64_t bottom, int64_t& first, int64_t& last) {
  first = std::max(top, -kShapeRowLimit);
  last = std::min(bottom, kShapeRowLimit);  // exclusive
}

}  // namespace

TRegion TRegion::FromBands(std::span<const pixman_box32_t> boxes) {
  if (boxes.size() <= 1) return FromBoxes(boxes);
  pixman_box32_t extents{boxes.front().x1, boxes.front().y1, boxes.front().x2, boxes.back().y2};
  for (const pixman_box32_t& b : boxes) {
    extents.x1 = std::min(extents.x1, b.x1);
    extents.x2 = std::max(extents.x2, b.x2);
  }
  // The block pixman keeps a region's boxes in: a count header, then the boxes. pixman
  // frees it with free().
  auto* data = static_cast<pixman_region32_data_t*>(
      std::malloc(sizeof(pixman_region32_data_t) + boxes.size() * sizeof(pixman_box32_t)));
  if (data == nullptr) throw std::bad_alloc();
  data->size = long(boxes.size());
  data->numRects = long(boxes.size());
  std::memcpy(data + 1, boxes.data(), boxes.size() * sizeof(pixman_box32_t));
  TRegion r;
  r.FRegion.extents = extents;
  r.FRegion.data = data;
  r.FValid = true;
  return r;
}

namespace {

// Scratch kept from frame to frame for lists of a random length (speckles) would otherwise
// grow now and then long after the first frames; room for whole powers of two makes that
// rare.
template <class T>
void ReserveRoom(std::vector<T>& scratch, size_t n) {
  scratch.reserve(std::bit_ceil(std::max<size_t>(n, 1)));
}

// Copies the boxes into `out` sorted by top, then left. The builders list their boxes row
// by row or column by column, so the tops span a few thousand values at most and a count of
// each top puts every box in place in two passes; boxes of one top mostly come left to
// right already.
void SortByTopLeft(std::span<const pixman_box32_t> in, std::vector<pixman_box32_t>& out) {
  const auto byTopLeft = [](const pixman_box32_t& a, const pixman_box32_t& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  };
  const auto byLeft = [](const pixman_box32_t& a, const pixman_box32_t& b) { return a.x1 < b.x1; };
  out.assign(in.begin(), in.end());
  if (in.empty() || std::is_sorted(out.begin(), out.end(), byTopLeft)) return;
  int64_t lo = in[0].y1, hi = in[0].y1;
  for (const pixman_box32_t& b : in) {
    lo = std::min<int64_t>(lo, b.y1);
    hi = std::max<int64_t>(hi, b.y1);
  }
  const uint64_t range = uint64_t(hi - lo) + 1;
  if (range > 4 * uint64_t(in.size()) + 4096) {
    std::sort(out.begin(), out.end(), byTopLeft);
    return;
  }
  thread_local std::vector<size_t> ends;
  ends.assign(size_t(range), 0);
  for (const pixman_box32_t& b : in) ++ends[size_t(b.y1 - lo)];
  size_t sum = 0;
  for (size_t& e : ends) {
    const size_t count = e;
    e = sum;  // where the boxes of this top start, until placed
    sum += count;
  }
  for (const pixman_box32_t& b : in) out[ends[size_t(b.y1 - lo)]++] = b;
  size_t start = 0;
  for (const size_t end : ends) {
    const auto first = out.begin() + ptrdiff_t(start), last = out.begin() + ptrdiff_t(end);
    if (!std::is_sorted(first, last, byLeft)) std::sort(first, last, byLeft);
    start = end;
  }
}

// The union of non-empty boxes in any order, overlapping or not, in pixman's own form: a
// sweep from top to bottom that keeps the boxes crossing the current rows sorted by left
// edge and merges them into the spans of each band between two box edges. The scratch
// lists are kept from call to call, so a frame allocates only its region.
void UnionToBands(std::span<const pixman_box32_t> in, std::vector<pixman_box32_t>& out) {
  thread_local std::vector<pixman_box32_t> rects, active, merged;
  thread_local std::vector<int32_t> xs;
  const auto byLeft = [](const pixman_box32_t& a, const pixman_box32_t& b) { return a.x1 < b.x1; };
  ReserveRoom(rects, in.size());
  ReserveRoom(active, in.size());
  ReserveRoom(merged, in.size());
  ReserveRoom(xs, 2 * in.size());
  ReserveRoom(out, 2 * in.size());
  SortByTopLeft(in, rects);
  active.clear();
  TSpanCollector bands(out);
  size_t next = 0;
  int32_t y = 0;
  while (next < rects.size() || !active.empty()) {
    if (active.empty()) y = rects[next].y1;
    // The boxes starting on this row come sorted by left edge: merge them in.
    const size_t first = next;
    while (next < rects.size() && rects[next].y1 == y) ++next;
    if (next != first) {
      merged.resize(active.size() + (next - first));
      std::merge(active.begin(), active.end(), rects.begin() + ptrdiff_t(first),
                 rects.begin() + ptrdiff_t(next), merged.begin(), byLeft);
      active.assign(merged.begin(), merged.end());  // not a swap: each keeps its own room
    }
    int32_t bottom = next < rects.size() ? rects[next].y1 : std::numeric_limits<int32_t>::max();
    for (const pixman_box32_t& b : active) bottom = std::min(bottom, b.y2);
    xs.clear();
    for (const pixman_box32_t& b : active) {
      if (!xs.empty() && b.x1 <= xs.back()) {
        xs.back() = std::max(xs.back(), b.x2);  // overlapping or touching: one span
      } else {
        xs.push_back(b.x1);
        xs.push_back(b.x2);
      }
    }
    bands.AddBand(y, bottom, xs.data(), xs.size() / 2);
    std::erase_if(active, [bottom](const pixman_box32_t& b) { return b.y2 <= bottom; });
    y = bottom;
  }
}

}  // namespace

// ---- TRegion --------------------------------------------------------------------------

TRegion::TRegion(TRegion&& other) noexcept : FRegion(other.FRegion), FValid(other.FValid) {
  if (FValid) {
    // pixman keeps a pointer to its own static empty data or to heap data; both move.
    other.FValid = false;
    std::memset(&other.FRegion, 0, sizeof other.FRegion);
  }
}

TRegion& TRegion::operator=(TRegion&& other) noexcept {
  if (this != &other) {
    Reset();
    FRegion = other.FRegion;
    FValid = other.FValid;
    if (FValid) {
      other.FValid = false;
      std::memset(&other.FRegion, 0, sizeof other.FRegion);
    }
  }
  return *this;
}

TRegion::~TRegion() {
  Reset();
}

void TRegion::Reset() {
  if (FValid) pixman_region32_fini(&FRegion);
  FValid = false;
}

void TRegion::InitEmpty() {
  Reset();
  pixman_region32_init(&FRegion);
  FValid = true;
}

TRegion TRegion::MakeEmpty() {
  TRegion r;
  r.InitEmpty();
  return r;
}

TRegion TRegion::FromRect(const TRect& rc) {
  TRegion r;
  if (rc.IsEmpty()) {
    r.InitEmpty();
  } else {
    // From the corners: a width or height can be more than 32 bits hold.
    const pixman_box32_t box{rc.Left, rc.Top, rc.Right, rc.Bottom};
    pixman_region32_init_with_extents(&r.FRegion, &box);
    r.FValid = true;
  }
  return r;
}

TRegion TRegion::FromRects(std::span<const TRect> rects) {
  std::vector<pixman_box32_t>& boxes = ScratchBoxes();
  boxes.clear();
  boxes.reserve(rects.size());
  for (const TRect& rc : rects)
    if (!rc.IsEmpty()) boxes.push_back({rc.Left, rc.Top, rc.Right, rc.Bottom});
  TRegion r;
  if (boxes.empty()) {
    r.InitEmpty();
  } else {
    if (!pixman_region32_init_rects(&r.FRegion, boxes.data(), int(boxes.size())))
      throw std::bad_alloc();
    r.FValid = true;
  }
  return r;
}

TRegion TRegion::FromBoxes(std::span<const pixman_box32_t> boxes) {
  TRegion r;
  if (boxes.empty()) {
    r.InitEmpty();
  } else {
    if (!pixman_region32_init_rects(&r.FRegion, boxes.data(), int(boxes.size())))
      throw std::bad_alloc();
    r.FValid = true;
  }
  return r;
}

TRegion TRegion::UnionOf(std::span<const pixman_box32_t> boxes) {
  thread_local std::vector<pixman_box32_t> bands;
  UnionToBands(boxes, bands);
  return FromBands(bands);
}

TRegion TRegion::Clone() const {
  TRegion r;
  if (FValid) {
    r.InitEmpty();
    if (!pixman_region32_copy(&r.FRegion, const_cast<pixman_region32_t*>(&FRegion)))
      throw std::bad_alloc();
  }
  return r;
}

bool TRegion::IsEmpty() const {
  return !FValid || !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&FRegion));
}

TRect TRegion::Bounds() const {
  if (IsEmpty()) return {};
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(&FRegion));
  return {e->x1, e->y1, e->x2, e->y2};
}

bool TRegion::Contains(int32_t x, int32_t y) const {
  return FValid &&
         pixman_region32_contains_point(const_cast<pixman_region32_t*>(&FRegion), x, y, nullptr);
}

void TRegion::Offset(int32_t dx, int32_t dy) {
  if (FValid) pixman_region32_translate(&FRegion, dx, dy);
}

int TRegion::Kind() const {
  if (!FValid) return ERROR_REGION;
  int n = 0;
  pixman_region32_rectangles(const_cast<pixman_region32_t*>(&FRegion), &n);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::span<const pixman_box32_t> TRegion::Boxes() const {
  if (!FValid) return {};
  int n = 0;
  const pixman_box32_t* b =
      pixman_region32_rectangles(const_cast<pixman_region32_t*>(&FRegion), &n);
  return {b, size_t(n)};
}

// ---- Shapes ---------------------------------------------------------------------------

TRegion CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return TRegion::FromRect({left, top, right, bottom});
}

TRegion CreateRoundRectRgn(int32_t left0, int32_t top0, int32_t right0, int32_t bottom0,
                           int32_t cornerWidth, int32_t cornerHeight) {
  int64_t l = ClampCoord(left0), t = ClampCoord(top0), r = ClampCoord(right0),
          b = ClampCoord(bottom0);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l == r || t == b) return TRegion::MakeEmpty();
  const int64_t cw = std::min<int64_t>(std::abs(int64_t(cornerWidth)), r - l);
  const int64_t ch = std::min<int64_t>(std::abs(int64_t(cornerHeight)), b - t);
  if (cw == 0 || ch == 0) return CreateRectRgn(int32_t(l), int32_t(t), int32_t(r), int32_t(b));

  // Doubled coordinates keep every centre and half-axis an integer: pixel x has centre
  // X = 2x + 1; the corner ellipses have doubled half-axes A = cw and B = ch.
  const i128 A = cw, B = ch;
  const i128 A2 = A * A, B2 = B * B;
  const int64_t cxL = 2 * l + cw, cxR = 2 * r - cw;
  const int64_t cyT = 2 * t + ch, cyB = 2 * b - ch;

  std::vector<pixman_box32_t>& boxes = ScratchBoxes();
  TSpanCollector spans(boxes);
  int64_t first, last;
  RowRange(t, b, first, last);
  for (int64_t y = first; y < last; ++y) {
    const int64_t Y = 2 * y + 1;
    int64_t dy;
    if (Y < cyT)
      dy = cyT - Y;
    else if (Y > cyB)
      dy = Y - cyB;
    else
      dy = 0;
    int64_t x1 = l, x2 = r;
    if (dy > 0) {
      // Inside a corner ellipse: D² B² <= A² (B² − dy²) on the left (boundary included),
      // E² B² < A² (B² − dy²) on the right (boundary excluded).
      const i128 K = A2 * (B2 - i128(dy) * dy);
      if (K <= 0) continue;
      const u128 q = u128(K / B2);
      int64_t D = int64_t(ISqrt(q));
      if (((cxL - D) & 1) == 0) --D;  // X = cxL − D must be odd
      x1 = (cxL - D - 1) / 2;
      const u128 qs = u128((K + B2 - 1) / B2) - 1;  // largest E² with E² B² < K
      int64_t E = int64_t(ISqrt(qs));
      if (((cxR + E) & 1) == 0) --E;
      x2 = (cxR + E - 1) / 2 + 1;
      if (x2 <= x1) {
        spans.AddRow(int32_t(y), nullptr, 0);
        continue;
      }
    }
    const int32_t xs[2] = {int32_t(x1), int32_t(x2)};
    spans.AddRow(int32_t(y), xs, 1);
  }
  return TRegion::FromBands(boxes);
}

TRegion CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int64_t w = std::abs(int64_t(right) - left), h = std::abs(int64_t(bottom) - top);
  return CreateRoundRectRgn(left, top, right, bottom, int32_t(std::min<int64_t>(w, INT32_MAX)),
                            int32_t(std::min<int64_t>(h, INT32_MAX)));
}

namespace {

struct TEdge {
  int64_t X0, Y0, X1, Y1;  // Y0 < Y1
  int Dir;                 // +1 downward in the point order, −1 upward
};

struct TCrossing {
  int64_t X;  // first column whose centre is at or right of the crossing
  int Dir;
};

}  // namespace

TRegion CreatePolygonRgn(const TPoint* points, int32_t count, int fillMode) {
  if (points == nullptr || count < 3) return TRegion::MakeEmpty();
  thread_local std::vector<TEdge> edges;
  thread_local std::vector<TEdge*> active;
  thread_local std::vector<TCrossing> crossings;
  thread_local std::vector<int32_t> xs;
  edges.clear();
  int64_t minY = std::numeric_limits<int64_t>::max(), maxY = std::numeric_limits<int64_t>::min();
  for (int32_t i = 0; i < count; ++i) {
    const TPoint& p = points[i];
    const TPoint& q = points[(i + 1) % count];
    int64_t x0 = ClampCoord(p.X), y0 = ClampCoord(p.Y), x1 = ClampCoord(q.X), y1 = ClampCoord(q.Y);
    if (y0 == y1) continue;
    int dir = 1;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dir = -1;
    }
    edges.push_back({x0, y0, x1, y1, dir});
    minY = std::min(minY, y0);
    maxY = std::max(maxY, y1);
  }
  if (edges.empty()) return TRegion::MakeEmpty();
  std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });

  std::vector<pixman_box32_t>& boxes = ScratchBoxes();
  TSpanCollector spans(boxes);
  active.clear();
  size_t next = 0;
  int64_t first, last;
  RowRange(minY, maxY, first, last);
  // An edge from Y0 to Y1 crosses the centres of rows Y0 … Y1 − 1.
  while (next < edges.size() && edges[next].Y1 <= first) ++next;
  for (int64_t y = first; y < last; ++y) {
    while (next < edges.size() && edges[next].Y0 <= y) {
      if (edges[next].Y1 > y) active.push_back(&edges[next]);
      ++next;
    }
    active.erase(std::remove_if(active.begin(), active.end(), [y](TEdge* e) { return e->Y1 <= y; }),
                 active.end());
    crossings.clear();
    for (TEdge* e : active) {
      // Crossing xi at the row centre; the first column whose centre is at or right of it
      // is ceil(xi − ½), computed exactly on 2·d times the values.
      const int64_t d = e->Y1 - e->Y0;
      const int64_t n = 2 * e->X0 * d + (2 * y + 1 - 2 * e->Y0) * (e->X1 - e->X0) - d;
      crossings.push_back({CeilDiv(n, 2 * d), e->Dir});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
    xs.clear();
    int winding = 0;
    int64_t start = 0;
    for (const TCrossing& c : crossings) {
      const bool wasInside = fillMode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
      winding += fillMode == ALTERNATE ? 1 : c.Dir;
      const bool isInside = fillMode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
      if (!wasInside && isInside) {
        start = c.X;
      } else if (wasInside && !isInside && c.X > start) {
        const int32_t a = int32_t(ClampCoord(start)), b = int32_t(ClampCoord(c.X));
        if (!xs.empty() && xs.back() >= a) {
          xs.back() = std::max(xs.back(), b);  // touching spans become one
        } else {
          xs.push_back(a);
          xs.push_back(b);
        }
      }
    }
    spans.AddRow(int32_t(y), xs.data(), xs.size() / 2);
  }
  return TRegion::FromBands(boxes);
}

// ---- Region data, combining -----------------------------------------------------------

TRegion ExtCreateRegion(const void* xform, uint32_t size, const void* data) {
  if (xform != nullptr || data == nullptr || size < sizeof(TRgnDataHeader)) return {};
  TRgnDataHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.iType != RDH_RECTANGLES || h.dwSize < sizeof(TRgnDataHeader)) return {};
  const uint64_t need = uint64_t(h.dwSize) + uint64_t(h.nCount) * sizeof(TRect);
  if (need > size) return {};
  const auto* bytes = static_cast<const unsigned char*>(data) + h.dwSize;
  std::vector<pixman_box32_t>& boxes = ScratchBoxes();
  boxes.clear();
  ReserveRoom(boxes, h.nCount);
  for (uint32_t i = 0; i < h.nCount; ++i) {
    TRect rc;
    std::memcpy(&rc, bytes + size_t(i) * sizeof(TRect), sizeof rc);
    if (!rc.IsEmpty()) boxes.push_back({rc.Left, rc.Top, rc.Right, rc.Bottom});
  }
  return TRegion::UnionOf(boxes);
}

int CombineRgn(TRegion& target, const TRegion& a, const TRegion& b, int mode) {
  if (target.IsNull() || a.IsNull() || (mode != RGN_COPY && b.IsNull())) return ERROR_REGION;
  auto* pa = const_cast<pixman_region32_t*>(a.Native());
  auto* pb = const_cast<pixman_region32_t*>(b.Native());
  pixman_region32_t* dst = target.Native();
  bool ok = true;
  switch (mode) {
    case RGN_AND:
      ok = pixman_region32_intersect(dst, pa, pb);
      break;
    case RGN_OR:
      ok = pixman_region32_union(dst, pa, pb);
      break;
    case RGN_XOR: {
      pixman_region32_t both, either;
      pixman_region32_init(&both);
      pixman_region32_init(&either);
      ok = pixman_region32_intersect(&both, pa, pb) && pixman_region32_union(&either, pa, pb) &&
           pixman_region32_subtract(dst, &either, &both);
      pixman_region32_fini(&both);
      pixman_region32_fini(&either);
      break;
    }
    case RGN_DIFF:
      ok = pixman_region32_subtract(dst, pa, pb);
      break;
    case RGN_COPY:
      ok = pixman_region32_copy(dst, pa);
      break;
    default:
      return ERROR_REGION;
  }
  if (!ok) throw std::bad_alloc();
  return target.Kind();
}

int OffsetRgn(TRegion& region, int32_t dx, int32_t dy) {
  if (region.IsNull()) return ERROR_REGION;
  region.Offset(dx, dy);
  return region.Kind();
}

bool PtInRegion(const TRegion& region, int32_t x, int32_t y) {
  return region.Contains(x, y);
}

}  // namespace vx
