#include "effects/RegionBuilders.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "effects/ComplexRegion.h"
#include "raster/Bitmap.h"
#include "raster/Errors.h"
#include "raster/MulDiv.h"
#include "raster/Random.h"
#include "raster/SpanCollector.h"
#include "raster/Types.h"

namespace vx {

namespace {

// One rectangle list per thread, reused by every builder call: a frame then allocates only
// the region itself once the list has grown to the size the pictures need. The builders
// never call one another, so one list is enough.
TComplexRegion& ScratchList() {
  thread_local TComplexRegion list;
  list.Rewind();
  return list;
}

// The builders make clip regions for a W × H picture. A size that no bitmap can have is
// refused before the loops it would send astray (a negative size makes the step zero or
// negative, a huge one overflows the coordinates).
void CheckPictureSize(int32_t W, int32_t H) {
  if (W < 0 || H < 0 || uint64_t(std::max(W, 1)) * uint64_t(std::max(H, 1)) > kMaxBitmapPixels)
    throw EOutOfResources("no region can be made for a picture of " + std::to_string(W) + " x " +
                          std::to_string(H) + " pixels");
}

// Extents reach at most twice a side (2^29) in any style; beyond that every piece already
// covers the whole picture, so cutting them there keeps the pixels and the arithmetic
// within 32 bits.
int32_t ClampExtent(int32_t extent) {
  constexpr int32_t kLimit = int32_t(1) << 29;
  return std::clamp(extent, -kLimit, kLimit);
}

// CX + Round(v), kept within 32 bits; a value that is not a number stays at the centre.
int32_t ArcCoord(int32_t centre, long double v) {
  constexpr long double kLimit = 4294967296.0L;
  if (std::isnan(v)) v = 0;
  v = std::clamp(v, -kLimit, kLimit);
  const int64_t c = int64_t(centre) + int64_t(std::llrint(v));
  return int32_t(std::clamp<int64_t>(c, INT32_MIN, INT32_MAX));
}

// A list of more rectangles than one region takes is refused before it is made (growing
// the list that far would take long before it failed).
void CheckRectCount(uint64_t most) {
  if (most > uint64_t(TComplexRegion::kMaxRects))
    throw EOutOfResources("the region would need up to " + std::to_string(most) +
                          " rectangles, more than " + std::to_string(TComplexRegion::kMaxRects));
}

// Pieces of a loop from 0 while below `end`, a piece every `step` (> 0).
uint64_t Steps(int64_t end, int64_t step) {
  return end <= 0 ? 0 : uint64_t((end + step - 1) / step);
}

// More arc points than any sector needs (the styles pass at most 100).
constexpr int32_t kMaxSectorPoints = 1 << 16;

std::vector<TPoint>& ScratchPoints() {
  thread_local std::vector<TPoint> points;
  return points;
}

void AddHorizontalBars(TComplexRegion& rgn, int32_t E, int32_t W, int32_t H, int32_t B, int32_t k) {
  if (E <= W) {
    if (k < 1 || k > 5) return;  // no bars for other kinds
    for (int32_t y = 0; y < H + B; y += 2 * B) {
      switch (k) {
        case 1:
        case 5:
          rgn.AddRect(W - E, y, W, y + B);
          break;
        case 2:
        case 4:
          rgn.AddRect(0, y, E, y + B);
          break;
        case 3:
          rgn.AddRect(0, y + B, E, y + 2 * B);
          rgn.AddRect(W - E, y, W, y + B);
          break;
      }
    }
  } else {
    for (int32_t y = B; y < H + B; y += 2 * B) {
      if (k == 1 || k == 4)
        rgn.AddRect(2 * W - E, y, W, y + B);
      else if (k == 2 || k == 5)
        rgn.AddRect(0, y, E - W, y + B);
      rgn.AddRect(0, y - B, W, y);  // the whole first-wave bar above
    }
  }
}

void AddVerticalBars(TComplexRegion& rgn, int32_t E, int32_t W, int32_t H, int32_t B, int32_t k) {
  if (E <= H) {
    if (k < 1 || k > 5) return;
    for (int32_t x = 0; x < W + B; x += 2 * B) {
      switch (k) {
        case 1:
        case 5:
          rgn.AddRect(x, H - E, x + B, H);
          break;
        case 2:
        case 4:
          rgn.AddRect(x, 0, x + B, E);
          break;
        case 3:
          rgn.AddRect(x, H - E, x + B, H);
          rgn.AddRect(x + B, 0, x + 2 * B, E);
          break;
      }
    }
  } else {
    for (int32_t x = B; x < W + B; x += 2 * B) {
      if (k == 1 || k == 4)
        rgn.AddRect(x, 2 * H - E, x + B, H);
      else if (k == 2 || k == 5)
        rgn.AddRect(x, 0, x + B, E - H);
      rgn.AddRect(x - B, 0, x, H);
    }
  }
}

// The square test of the speckles: the i-th square beyond the band is kept with
// probability 1/i, or min(2, i)/i within the nearer three quarters of the zone.
bool KeepSpeckle(int32_t i, int32_t T) {
  return Random(i) <= (i <= T ? 1 : 0);
}

struct TSpeckleZone {
  int32_t Sz, Pitch, N, T;
};

TSpeckleZone SpeckleZone(int32_t Extent, int32_t Size) {
  const int32_t zone = Extent < Size ? Size / 10 : 0;
  TSpeckleZone z;
  z.Sz = std::max(zone / 20, 2);
  z.Pitch = z.Sz / 2;
  z.N = zone / z.Sz;
  z.T = (3 * zone) / (4 * z.Sz);
  return z;
}

// Appends the columns l … r − 1 to the spans of a row, given in order of their left edges:
// one that overlaps or touches the last span lengthens it, an empty one adds nothing.
inline void AppendSpan(std::vector<int32_t>& xs, int64_t l, int64_t r) {
  if (r <= l) return;
  if (!xs.empty() && l <= xs.back()) {
    if (r > xs.back()) xs.back() = int32_t(r);
  } else {
    xs.push_back(int32_t(l));
    xs.push_back(int32_t(r));
  }
}

std::vector<pixman_box32_t>& ScratchBands() {
  thread_local std::vector<pixman_box32_t> boxes;
  return boxes;
}

int64_t CeilDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}

// The speckles of one direction alone (a band and its rows or columns of squares), with
// the same draws in the same order as the rectangle list of CreateSpeckleRgn, put into
// bands directly: every square of one direction lies on one grid along it, so the squares
// that cover a row (or a column's band) are the bits of a mask. Extent, Size and Kind
// along the squares' direction, Across the other side; z.N < 64; Size and Across > 0.
TRegion SpeckleBands(int32_t Extent, int32_t Size, int32_t Across, int32_t Kind,
                     const TSpeckleZone& z, bool alongX) {
  thread_local std::vector<uint64_t> kept;  // per row (column) of squares, bit i − 1: square i
  thread_local std::vector<int32_t> xs;
  kept.clear();
  for (int32_t p = 0; p < Across; p += z.Pitch) {
    uint64_t m = 0;
    for (int32_t i = z.N; i >= 1; --i)
      if (KeepSpeckle(i, z.T)) m |= uint64_t(1) << (i - 1);
    kept.push_back(m);
  }
  // Where the pieces lie along the direction: square i of kind 1 lies i squares before the
  // band's start, of other kinds i squares after its end.
  const bool fromEnd = Kind == 1;
  const int64_t bandL = fromEnd ? int64_t(Size) - Extent : 0;
  const int64_t bandR = fromEnd ? int64_t(Size) : int64_t(Extent);
  const auto squareL = [&](int32_t i) {
    return fromEnd ? int64_t(Size) - Extent - int64_t(i) * z.Sz
                   : int64_t(Extent) + int64_t(i - 1) * z.Sz;
  };
  // The spans of the band (when `band`) and of the squares in mask m, in order of position:
  // kind 1 has squares N … 1, then the band; other kinds the band, then squares 1 … N.
  const auto spansOf = [&](uint64_t m, bool band) {
    xs.clear();
    if (fromEnd) {
      for (; m != 0; m &= ~(uint64_t(1) << (63 - std::countl_zero(m)))) {
        const int64_t l = squareL(64 - std::countl_zero(m));
        AppendSpan(xs, l, l + z.Sz);
      }
      if (band) AppendSpan(xs, bandL, bandR);
    } else {
      if (band) AppendSpan(xs, bandL, bandR);
      for (; m != 0; m &= m - 1) {
        const int64_t l = squareL(std::countr_zero(m) + 1);
        AppendSpan(xs, l, l + z.Sz);
      }
    }
  };
  const int32_t count = int32_t(kept.size());
  std::vector<pixman_box32_t>& boxes = ScratchBands();
  TSpanCollector bands(boxes);
  if (alongX) {
    // Row r is covered by the rows of squares j with j·Pitch <= r < j·Pitch + Sz: at least
    // one, as they start every Pitch <= Sz rows.
    const int64_t end = int64_t(count - 1) * z.Pitch + z.Sz;
    uint64_t lastMask = 0;
    for (int64_t r = 0; r < end; ++r) {
      const int64_t hi = std::min<int64_t>(r / z.Pitch, count - 1);
      const int64_t lo = std::max<int64_t>(0, CeilDiv(r - z.Sz + 1, z.Pitch));
      uint64_t m = 0;
      for (int64_t j = lo; j <= hi; ++j) m |= kept[size_t(j)];
      if (r == 0 || m != lastMask) spansOf(m, true);
      lastMask = m;
      bands.AddBand(int32_t(r), int32_t(r + 1), xs);
    }
  } else {
    // Bands along y in order: each square's rows with the columns of squares that keep it,
    // and the band's rows with all of them.
    const auto columnsWith = [&](int32_t i) {
      xs.clear();
      for (int32_t j = 0; j < count; ++j)
        if (i == 0 || (kept[size_t(j)] >> (i - 1) & 1) != 0)
          AppendSpan(xs, int64_t(j) * z.Pitch, int64_t(j) * z.Pitch + z.Sz);
    };
    const auto addPiece = [&](int32_t i) {
      const int64_t top = i == 0 ? bandL : squareL(i), bottom = i == 0 ? bandR : top + z.Sz;
      if (bottom <= top) return;
      columnsWith(i);
      bands.AddBand(int32_t(top), int32_t(bottom), xs);
    };
    if (fromEnd) {
      for (int32_t i = z.N; i >= 1; --i) addPiece(i);
      addPiece(0);
    } else {
      addPiece(0);
      for (int32_t i = 1; i <= z.N; ++i) addPiece(i);
    }
  }
  return TRegion::FromBands(boxes);
}

}  // namespace

TRegion CreateBarsRgn(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                      int32_t KindY) {
  CheckPictureSize(W, H);
  ExtentX = ClampExtent(ExtentX);
  ExtentY = ClampExtent(ExtentY);
  const int32_t B = std::min(W, H) / 50 + 1;
  CheckRectCount(2 * (Steps(int64_t(H) + B, 2 * B) + Steps(int64_t(W) + B, 2 * B)));
  TComplexRegion& rgn = ScratchList();
  AddHorizontalBars(rgn, ExtentX, W, H, B, KindX);
  AddVerticalBars(rgn, ExtentY, W, H, B, KindY);
  return rgn.CreateRegion();
}

TShredStrips DrawShredStrips(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                             int32_t KindY) {
  CheckPictureSize(W, H);
  ExtentX = ClampExtent(ExtentX);
  ExtentY = ClampExtent(ExtentY);
  const int32_t S = std::min(W, H) / 200 + 1;
  CheckRectCount(2 * (Steps(H, S) + Steps(W, S)));
  thread_local std::vector<int32_t> rows, columns;
  rows.clear();
  columns.clear();
  if (KindX != 0) {
    const int32_t J = ExtentX < W ? W / 10 : 0;
    for (int32_t y = 0; y < H; y += S) rows.push_back(Random(2 * J) - J + ExtentX);
  }
  if (KindY != 0) {
    const int32_t J = ExtentY < H ? H / 10 : 0;
    for (int32_t x = 0; x < W; x += S) columns.push_back(Random(2 * J) - J + ExtentY);
  }
  return {S, W % S, H % S, rows, columns};
}

TRegion CreateShredsRgn(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                        int32_t KindY) {
  const TShredStrips strips = DrawShredStrips(ExtentX, ExtentY, W, H, KindX, KindY);
  const int32_t S = strips.S;
  TComplexRegion& rgn = ScratchList();
  const int32_t HalfW = W / 2, HalfH = H / 2;
  int32_t y = 0;
  for (const int32_t L : strips.RowLengths) {
    // Strips start every S rows but reach S + RemY down, so the last one meets the edge.
    const int32_t Bottom = y + S + strips.RemY;
    switch (KindX) {
      case 1:
        rgn.AddRect(W - L, y, W, Bottom);
        break;
      case 2:
        rgn.AddRect(0, y, L, Bottom);
        break;
      case 3: {
        const int32_t h = L / 2;
        rgn.AddRect(HalfW - h, y, HalfW, Bottom);
        rgn.AddRect(HalfW, y, HalfW + h, Bottom);
        break;
      }
      default: {
        const int32_t h = L / 2;
        rgn.AddRect(W - h, y, W, Bottom);
        rgn.AddRect(0, y, h, Bottom);
        break;
      }
    }
    y += S;
  }
  int32_t x = 0;
  for (const int32_t L : strips.ColumnLengths) {
    const int32_t Right = x + S + strips.RemX;
    switch (KindY) {
      case 1:
        rgn.AddRect(x, H - L, Right, H);
        break;
      case 2:
        rgn.AddRect(x, 0, Right, L);
        break;
      case 3: {
        const int32_t h = L / 2;
        rgn.AddRect(x, HalfH - h, Right, HalfH);
        rgn.AddRect(x, HalfH, Right, HalfH + h);
        break;
      }
      default: {
        const int32_t h = L / 2;
        rgn.AddRect(x, H - h, Right, H);
        rgn.AddRect(x, 0, Right, h);
        break;
      }
    }
    x += S;
  }
  return rgn.CreateRegion();
}

TRegion CreateSpeckleRgn(int32_t ExtentX, int32_t ExtentY, int32_t W, int32_t H, int32_t KindX,
                         int32_t KindY) {
  CheckPictureSize(W, H);
  ExtentX = ClampExtent(ExtentX);
  ExtentY = ClampExtent(ExtentY);
  {
    const TSpeckleZone zx = SpeckleZone(ExtentX, W), zy = SpeckleZone(ExtentY, H);
    CheckRectCount((KindX != 0 ? Steps(H, zx.Pitch) * uint64_t(zx.N + 1) : 0) +
                   (KindY != 0 ? Steps(W, zy.Pitch) * uint64_t(zy.N + 1) : 0));
  }
  if (W > 0 && H > 0 && (KindX != 0) != (KindY != 0)) {
    const bool alongX = KindX != 0;
    const TSpeckleZone z = alongX ? SpeckleZone(ExtentX, W) : SpeckleZone(ExtentY, H);
    if (z.N < 64)
      return alongX ? SpeckleBands(ExtentX, W, H, KindX, z, true)
                    : SpeckleBands(ExtentY, H, W, KindY, z, false);
  }
  TComplexRegion& rgn = ScratchList();
  if (KindX != 0) {
    const TSpeckleZone z = SpeckleZone(ExtentX, W);
    // Rows of squares are Sz tall but only Pitch apart, so neighbouring rows overlap.
    for (int32_t y = 0; y < H; y += z.Pitch) {
      if (KindX == 1) {
        rgn.AddRect(W - ExtentX, y, W, y + z.Sz);
        for (int32_t i = z.N; i >= 1; --i)
          if (KeepSpeckle(i, z.T)) {
            const int32_t x0 = W - ExtentX - i * z.Sz;
            rgn.AddRect(x0, y, x0 + z.Sz, y + z.Sz);
          }
      } else {
        rgn.AddRect(0, y, ExtentX, y + z.Sz);
        for (int32_t i = z.N; i >= 1; --i)
          if (KeepSpeckle(i, z.T)) {
            const int32_t x1 = ExtentX + i * z.Sz;
            rgn.AddRect(x1 - z.Sz, y, x1, y + z.Sz);
          }
      }
    }
  }
  if (KindY != 0) {
    const TSpeckleZone z = SpeckleZone(ExtentY, H);
    for (int32_t x = 0; x < W; x += z.Pitch) {
      if (KindY == 1) {
        rgn.AddRect(x, H - ExtentY, x + z.Sz, H);
        for (int32_t i = z.N; i >= 1; --i)
          if (KeepSpeckle(i, z.T)) {
            const int32_t y0 = H - ExtentY - i * z.Sz;
            rgn.AddRect(x, y0, x + z.Sz, y0 + z.Sz);
          }
      } else {
        rgn.AddRect(x, 0, x + z.Sz, ExtentY);
        for (int32_t i = z.N; i >= 1; --i)
          if (KeepSpeckle(i, z.T)) {
            const int32_t y1 = ExtentY + i * z.Sz;
            rgn.AddRect(x, y1 - z.Sz, x + z.Sz, y1);
          }
      }
    }
  }
  return rgn.CreateRegion();
}

TRegion CreateTriangularShredRgn(int32_t W, int32_t H, uint8_t Progress) {
  const int32_t cw = W / 10 + 1, ch = H / 10 + 1;
  const int32_t dx = MulDiv(cw, Progress, 50), dy = MulDiv(ch, Progress, 50);
  // Every triangle's corners within ±2^18, so that the polygon scan neither cuts a
  // coordinate nor a row: then its rows can be made here directly.
  const auto fits = [](int64_t v) { return v >= -(int64_t(1) << 18) && v <= int64_t(1) << 18; };
  const int64_t columns = W > 0 ? (int64_t(W) + 2 * int64_t(cw) - 1) / (2 * int64_t(cw)) : 0;
  const int64_t rows = H > 0 ? (int64_t(H) + ch + 2 * int64_t(ch) - 1) / (2 * int64_t(ch)) : 0;
  const int64_t yFirst = int64_t(ch) - dy, yEnd = (2 * rows - 1) * ch + dy;
  if (!(W > 0 && H > 0 && dx >= 0 && dy >= 0 && fits(int64_t(cw) - dx) &&
        fits((2 * columns - 1) * cw + dx) && fits(yFirst) && fits(yEnd))) {
    // The general way: one polygon region per triangle, united.
    TRegion R;
    for (int32_t i = 0; 2 * i * cw < W; ++i) {
      const int32_t x = (2 * i + 1) * cw;
      for (int32_t k = 0; 2 * k * ch < H + ch; ++k) {
        const int32_t y = (2 * k + 1) * ch;
        TRegion T = CreatePolyRgn({x - dx, y - dy, x, y + dy, x + dx, y - dy});
        if (R.IsNull())
          R = std::move(T);
        else
          CombineRgn(R, R, T, RGN_OR);
      }
    }
    return R;
  }
  // A triangle with corners (x − dx, t), (x, t + 2·dy), (x + dx, t) holds on row r the
  // columns from the left side's crossing to the right side's, each the first column whose
  // centre is at or right of the side at the row's centre (as CreatePolygonRgn computes
  // it); a flat triangle (dy = 0) holds nothing. Triangles of one grid row differ only by
  // 2·cw, and so do their columns.
  thread_local std::vector<std::pair<int64_t, int64_t>> pieces;
  thread_local std::vector<int32_t> xs;
  std::vector<pixman_box32_t>& boxes = ScratchBands();
  TSpanCollector bands(boxes);
  const int64_t d = 2 * int64_t(dy);
  for (int64_t r = yFirst; dy > 0 && r < yEnd; ++r) {
    pieces.clear();
    for (int64_t k = 0; k < rows; ++k) {
      const int64_t y = (2 * k + 1) * ch, top = y - dy;
      if (r < top || r >= y + dy) continue;
      const int64_t t = (2 * r + 1 - 2 * top) * dx;
      const int64_t left = CeilDiv(2 * (cw - dx) * d + t - d, 2 * d);
      const int64_t right = CeilDiv(2 * (cw + dx) * d - t - d, 2 * d);
      if (right <= left) continue;
      for (int64_t i = 0; i < columns; ++i)
        pieces.push_back({left + 2 * i * cw, right + 2 * i * cw});
    }
    std::sort(pieces.begin(), pieces.end());
    xs.clear();
    for (const auto& [l, rr] : pieces) AppendSpan(xs, l, rr);
    bands.AddBand(int32_t(r), int32_t(r + 1), xs);
  }
  return TRegion::FromBands(boxes);
}

TRegion CreateSectorRgn(int32_t CX, int32_t CY, int32_t Radius, long double StartAngle,
                        long double EndAngle, int32_t N) {
  if (N < 1) return TRegion::MakeEmpty();
  if (N > kMaxSectorPoints)
    throw EOutOfResources("a sector of " + std::to_string(N) + " arc points is more than " +
                          std::to_string(kMaxSectorPoints));
  std::vector<TPoint>& points = ScratchPoints();
  points.resize(size_t(N) + 1);
  points[0] = {CX, CY};
  const long double delta = (EndAngle - StartAngle) / N;
  long double a = StartAngle;
  for (int32_t k = 1; k <= N; ++k) {
    // llrint rounds halves to even in the default rounding mode.
    points[size_t(k)] = {ArcCoord(CX, Radius * std::cos(a)), ArcCoord(CY, Radius * std::sin(a))};
    a += delta;
  }
  return CreatePolygonRgn(points.data(), N + 1, WINDING);
}

TRegion CreatePolyRgn(std::span<const int32_t> Coords) {
  std::vector<TPoint>& points = ScratchPoints();
  const size_t n = Coords.size() / 2;
  points.resize(n);
  for (size_t i = 0; i < n; ++i) points[i] = {Coords[2 * i], Coords[2 * i + 1]};
  return CreatePolygonRgn(points.data(), int32_t(n), WINDING);
}

}  // namespace vx
