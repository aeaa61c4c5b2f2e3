// Blinds, rectangular shred, sweeps, travelling rectangles, rotating shapes and circular
// shred: each frame builds one region that grows with the progress and copies the new
// picture through it.
//
// The slat and cell styles collect their rectangles in one list and make the region in a
// single step. The sweeps are a polygonal sector from twelve o'clock; the rotating shapes
// turn one full revolution over the transition, one way or the other depending on the
// picture (the lowest bit of its handle), so every frame of one transition turns the same
// way. The circular shred is the only one that combines shapes one by one.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "effects/ComplexRegion.h"
#include "effects/PixelRoutines.h"
#include "effects/RegionBuilders.h"
#include "effects/RegionStyle.h"
#include "raster/MulDiv.h"

namespace vx {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kHalfPi = kPi / 2;

// One rectangle list per thread, reused frame after frame: once it has grown to what the
// pictures need, a frame allocates only the region itself.
TComplexRegion& RectList() {
  thread_local TComplexRegion list;
  list.Rewind();
  return list;
}

// Slats of a regular blind along one side of length `size`: unit s = size div 40 + 1,
// each slat open 2·a wide about its centre s, 3s, 5s, …
template <class FAdd>
void AddBlindSlats(int32_t size, uint8_t Progress, FAdd add) {
  const int32_t s = size / 40 + 1, a = MulDiv(s, Progress, 100);
  for (int32_t c = s; c - s < size; c += 2 * s) add(c - a, c + a);
}

// Slats of an uneven blind along a side of length `size`: period p (X or Y), each open
// over `open` pixels, from the near edge (0, p, 2p, …) or from the far one (size,
// size − p, …). The caller makes sure p > 0.
template <class FAdd>
void AddSlatsFromStart(int32_t size, int32_t p, int32_t open, FAdd add) {
  for (int32_t v = 0; v < size; v += p) add(v, v + open);
}
template <class FAdd>
void AddSlatsFromEnd(int32_t size, int32_t p, int32_t open, FAdd add) {
  for (int32_t v = size; v > 0; v -= p) add(v - open, v);
}

// Bands of the travelling-rectangle styles along a side of length `size`: centres −n,
// 2n, 5n, … (period 3n), each 2·a across.
template <class FAdd>
void AddBands(int32_t size, int32_t n, int32_t a, FAdd add) {
  for (int32_t c = -n; c < size; c += 3 * n) add(c - a, c + a);
}

// The four travelling-rectangle styles: bands across the slats' direction, then uneven
// blind slats that finish the picture. `alongX` is true when the slats run along x (the
// bands then lie across the rows).
TRegion TravellingRectangles(int32_t W, int32_t H, int32_t X, int32_t Y, uint8_t Progress,
                             bool alongX, bool fromEnd) {
  const int32_t n = alongX ? H / 20 : W / 20;
  const int32_t period = alongX ? X : Y;
  if (period <= 0 || n == 0) return {};  // keeps the slat loop finite
  const int32_t a = MulDiv(n, Progress, 100), c = MulDiv(period, Progress, 100);
  TComplexRegion& list = RectList();
  if (alongX) {
    AddBands(H, n, a, [&](int32_t t, int32_t b) { list.AddRect(0, t, W, b); });
    const auto slat = [&](int32_t l, int32_t r) { list.AddRect(l, 0, r, H); };
    if (fromEnd)
      AddSlatsFromEnd(W, X, c, slat);
    else
      AddSlatsFromStart(W, X, c, slat);
  } else {
    AddBands(W, n, a, [&](int32_t l, int32_t r) { list.AddRect(l, 0, r, H); });
    const auto slat = [&](int32_t t, int32_t b) { list.AddRect(0, t, W, b); };
    if (fromEnd)
      AddSlatsFromEnd(H, Y, c, slat);
    else
      AddSlatsFromStart(H, Y, c, slat);
  }
  return list.CreateRegion();
}

// A sector about the centre from twelve o'clock, 3.6° per percent, with one arc point per
// percent; `sign` +1 opens clockwise, −1 anticlockwise.
TRegion Sweep(int32_t W, int32_t H, uint8_t Progress, int sign) {
  const int32_t cx = W / 2, cy = H / 2;
  const int32_t R =
      int32_t(std::ceil(std::hypot(static_cast<long double>(cx), static_cast<long double>(cy))));
  const long double turn = static_cast<long double>(Progress) * kPi / 50;
  const long double end = (sign > 0 ? turn : -turn) - kHalfPi;
  return CreateSectorRgn(cx, cy, R, -kHalfPi, end, Progress);
}

// Progress·π / 50, one revolution over the transition; negated for a picture whose
// handle is odd. The handle is fixed for the picture's life, so the turning direction is
// the same in every frame of a transition, without any state or random draw.
long double TurnAngle(const TBitmap& Picture, uint8_t Progress) {
  const long double a = static_cast<long double>(Progress) * kPi / 50;
  return (Picture.Handle() & 1u) != 0 ? -a : a;
}

template <size_t N>
TRegion Turned(const TBitmap& Picture, std::array<TPoint, N>& points, int32_t px, int32_t py,
               uint8_t Progress) {
  RotatePoints(points, px, py, TurnAngle(Picture, Progress));
  return CreatePolygonRgn(points.data(), int32_t(N), WINDING);
}

// The rectangle of half-size (hx, hy) about (cx, cy), corners clockwise from top left.
std::array<TPoint, 4> CentredRectangle(int32_t cx, int32_t cy, int32_t hx, int32_t hy) {
  return {{{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}}};
}

}  // namespace

// Blinds: slats about fixed centres, opening symmetrically.
VX_REGION_STYLE(BlindVertically) {
  TComplexRegion& list = RectList();
  AddBlindSlats(W, Progress, [&](int32_t l, int32_t r) { list.AddRect(l, 0, r, H); });
  return list.CreateRegion();
}
VX_REGION_STYLE(BlindHorizontally) {
  TComplexRegion& list = RectList();
  AddBlindSlats(H, Progress, [&](int32_t t, int32_t b) { list.AddRect(0, t, W, b); });
  return list.CreateRegion();
}

// Uneven blinds: the period is X (Y) itself, so many thin slats become few wide ones. A
// period of 0 draws nothing and keeps the loop finite.
VX_REGION_STYLE(UnevenBlindFromLeft) {
  if (X <= 0) return {};
  TComplexRegion& list = RectList();
  AddSlatsFromStart(W, X, MulDiv(X, Progress, 100),
                    [&](int32_t l, int32_t r) { list.AddRect(l, 0, r, H); });
  return list.CreateRegion();
}
VX_REGION_STYLE(UnevenBlindFromRight) {
  if (X <= 0) return {};
  TComplexRegion& list = RectList();
  AddSlatsFromEnd(W, X, MulDiv(X, Progress, 100),
                  [&](int32_t l, int32_t r) { list.AddRect(l, 0, r, H); });
  return list.CreateRegion();
}
VX_REGION_STYLE(UnevenBlindFromTop) {
  if (Y <= 0) return {};
  TComplexRegion& list = RectList();
  AddSlatsFromStart(H, Y, MulDiv(Y, Progress, 100),
                    [&](int32_t t, int32_t b) { list.AddRect(0, t, W, b); });
  return list.CreateRegion();
}
VX_REGION_STYLE(UnevenBlindFromBottom) {
  if (Y <= 0) return {};
  TComplexRegion& list = RectList();
  AddSlatsFromEnd(H, Y, MulDiv(Y, Progress, 100),
                  [&](int32_t t, int32_t b) { list.AddRect(0, t, W, b); });
  return list.CreateRegion();
}

// A square grows from the centre of every 2s × 2s cell, column by column.
VX_REGION_STYLE(RectangularShred) {
  const int32_t s = std::min(W, H) / 10 + 1, a = MulDiv(s, Progress, 100);
  TComplexRegion& list = RectList();
  for (int32_t cx = s; cx - s < W; cx += 2 * s)
    for (int32_t cy = s; cy - s < H; cy += 2 * s) list.AddRect(cx - a, cy - a, cx + a, cy + a);
  return list.CreateRegion();
}

VX_REGION_STYLE(SweepClockwise) {
  return Sweep(W, H, Progress, +1);
}
VX_REGION_STYLE(SweepAnticlockwise) {
  return Sweep(W, H, Progress, -1);
}

VX_REGION_STYLE(RectanglesFromLeftToRight) {
  return TravellingRectangles(W, H, X, Y, Progress, true, false);
}
VX_REGION_STYLE(RectanglesFromRightToLeft) {
  return TravellingRectangles(W, H, X, Y, Progress, true, true);
}
VX_REGION_STYLE(RectanglesFromTopToBottom) {
  return TravellingRectangles(W, H, X, Y, Progress, false, false);
}
VX_REGION_STYLE(RectanglesFromBottomToTop) {
  return TravellingRectangles(W, H, X, Y, Progress, false, true);
}

// Rotating shapes: the rectangle of X × Y about the centre, and a four-pointed star whose
// tips lie 2X and 2Y out along the axes and whose inner corners are that rectangle's.
VX_REGION_STYLE(RotationalRectangle) {
  const int32_t cx = W / 2, cy = H / 2;
  std::array<TPoint, 4> points = CentredRectangle(cx, cy, X / 2, Y / 2);
  return Turned(Picture, points, cx, cy, Progress);
}
VX_REGION_STYLE(RotationalStar) {
  const int32_t cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  std::array<TPoint, 8> points{{{cx - 2 * X, cy},
                                {cx - hx, cy - hy},
                                {cx, cy - 2 * Y},
                                {cx + hx, cy - hy},
                                {cx + 2 * X, cy},
                                {cx + hx, cy + hy},
                                {cx, cy + 2 * Y},
                                {cx - hx, cy + hy}}};
  return Turned(Picture, points, cx, cy, Progress);
}
// The same rectangle turned about (X, Y), a point that runs down the diagonal, so the
// rectangle spirals in to the pivot by the middle of the transition and out again.
VX_REGION_STYLE(SpiralRectangle) {
  std::array<TPoint, 4> points = CentredRectangle(W / 2, H / 2, X / 2, Y / 2);
  return Turned(Picture, points, X, Y, Progress);
}

// A circle grows from the centre of every 2a × 2a cell to a radius of 1.5·a, so
// neighbours overlap before the end.
// Every circle is the first one moved, so its rows are scanned once and the union of all
// is made in one step.
VX_REGION_STYLE(CircularShred) {
  const int32_t a = std::min(W, H) / 10 + 1, r = MulDiv(3 * a, Progress, 200);
  const TRegion first = CreateEllipticRgn(0, 0, 2 * r, 2 * r);
  const std::span<const pixman_box32_t> circle = first.Boxes();
  thread_local std::vector<pixman_box32_t> boxes;  // kept from frame to frame
  boxes.clear();
  for (int32_t cx = a; cx - a < W; cx += 2 * a)
    for (int32_t cy = a; cy - a < H; cy += 2 * a)
      for (const pixman_box32_t& b : circle)
        boxes.push_back({b.x1 + cx - r, b.y1 + cy - r, b.x2 + cx - r, b.y2 + cy - r});
  return TRegion::UnionOf(boxes);
}

}  // namespace vx
