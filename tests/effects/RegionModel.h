// Per-pixel models of the clip regions of the curved, bar and shred styles, written from
// the shapes' descriptions rather than from the rectangle lists the builders make, and a
// comparison of a region (or a frame) with such a model.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "raster/Random.h"
#include "raster/Region.h"
#include "tests/support/Fixture.h"

namespace vx::test {

using TPixelPredicate = std::function<bool(int32_t x, int32_t y)>;

// Round rectangle (l, t, r, b) with a cw × ch corner ellipse cut to the rectangle's size:
// the pixel is inside when its centre is; a centre exactly on a corner arc counts on the
// left half of the shape and not on the right half. Doubled coordinates keep it exact.
inline bool InRoundRect(int64_t l, int64_t t, int64_t r, int64_t b, int64_t cw, int64_t ch,
                        int32_t x, int32_t y) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (x < l || x >= r || y < t || y >= b) return false;
  cw = std::min(std::abs(cw), r - l);
  ch = std::min(std::abs(ch), b - t);
  if (cw == 0 || ch == 0) return true;
  const int64_t X = 2 * int64_t(x) + 1, Y = 2 * int64_t(y) + 1;
  const int64_t cxL = 2 * l + cw, cxR = 2 * r - cw, cyT = 2 * t + ch, cyB = 2 * b - ch;
  const int64_t dx = X < cxL ? cxL - X : X > cxR ? X - cxR : 0;
  const int64_t dy = Y < cyT ? cyT - Y : Y > cyB ? Y - cyB : 0;
  if (dx == 0 || dy == 0) return true;
  const __int128 lhs = __int128(dx) * dx * ch * ch + __int128(dy) * dy * cw * cw;
  const __int128 rhs = __int128(cw) * cw * ch * ch;
  return X < cxL ? lhs <= rhs : lhs < rhs;
}

// Interleaved bars B thick, pixel inside the picture, for a direction of size `along`
// (the length of a bar) with bar index counted across it. `pos` is the position along
// the bar, `across` the one across the bars.
inline bool InBars(int32_t E, int32_t along, int32_t B, int32_t kind, int32_t pos, int32_t across) {
  const bool firstWave = (across / B) % 2 == 0;
  if (E <= along) {  // first phase: the first wave grows, the second only for kind 3
    if (firstWave) {
      if (kind == 1 || kind == 5 || kind == 3) return pos >= along - E;
      if (kind == 2 || kind == 4) return pos < E;
      return false;
    }
    return kind == 3 && pos < E;
  }
  // Second phase: the first wave is whole and the second grows by E − along.
  if (firstWave) return true;
  if (kind == 1 || kind == 4) return pos >= 2 * along - E;
  if (kind == 2 || kind == 5) return pos < E - along;
  return false;
}

inline TPixelPredicate BarsModel(int32_t EX, int32_t EY, int32_t W, int32_t H, int32_t B,
                                 int32_t KX, int32_t KY) {
  return [=](int32_t x, int32_t y) {
    return InBars(EX, W, B, KX, x, y) || InBars(EY, H, B, KY, y, x);
  };
}

// One strip of length L along a side of length `size`, by kind.
inline bool InStrip(int32_t kind, int32_t L, int32_t size, int32_t p) {
  const int32_t half = size / 2, h = L / 2;
  switch (kind) {
    case 1:
      return p >= size - L && p < size;
    case 2:
      return p >= 0 && p < L;
    case 3:
      return p >= half - h && p < half + h;
    default:
      return (p >= size - h && p < size) || (p >= 0 && p < h);
  }
}

// The shred pattern for the generator's current seed: draws one length per strip the way
// the styles do (rows top to bottom, then columns left to right) and answers per pixel.
struct TShredModel {
  int32_t W, H, EX, EY, KX, KY;
  int32_t S, RemX, RemY;
  std::vector<int32_t> LX, LY;  // length of each horizontal / vertical strip

  TShredModel(int32_t w, int32_t h, int32_t ex, int32_t ey, int32_t kx, int32_t ky, int32_t s)
      : W(w), H(h), EX(ex), EY(ey), KX(kx), KY(ky), S(s), RemX(w % s), RemY(h % s) {
    if (KX != 0) {
      const int32_t J = EX < W ? W / 10 : 0;
      for (int32_t y = 0; y < H; y += S) LX.push_back(Random(2 * J) - J + EX);
    }
    if (KY != 0) {
      const int32_t J = EY < H ? H / 10 : 0;
      for (int32_t x = 0; x < W; x += S) LY.push_back(Random(2 * J) - J + EY);
    }
  }

  // Strip i covers [i·S, i·S + S + Rem): a pixel lies in at most two strips.
  static void StripsAt(int32_t p, int32_t S, int32_t rem, size_t count, size_t& first,
                       size_t& last) {
    const int32_t lo = p - S - rem + 1;
    first = lo <= 0 ? 0 : size_t((lo + S - 1) / S);
    last = std::min(count, size_t(p / S) + 1);
  }

  bool operator()(int32_t x, int32_t y) const {
    size_t a, b;
    StripsAt(y, S, RemY, LX.size(), a, b);
    for (size_t i = a; i < b; ++i)
      if (InStrip(KX, LX[i], W, x)) return true;
    StripsAt(x, S, RemX, LY.size(), a, b);
    for (size_t i = a; i < b; ++i)
      if (InStrip(KY, LY[i], H, y)) return true;
    return false;
  }
};

// The seed the generator has after n draws from `seed`.
inline uint32_t SeedAfter(uint32_t seed, int64_t n) {
  for (int64_t i = 0; i < n; ++i) seed = NextRandSeed(seed);
  return seed;
}

// Compares the part of a region inside (0, 0, W, H) with a model.
inline ::testing::AssertionResult RegionMatches(const TRegion& rgn, int32_t W, int32_t H,
                                                const TPixelPredicate& model) {
  if (rgn.IsNull()) return ::testing::AssertionFailure() << "no region";
  std::vector<uint8_t> mask(size_t(W) * size_t(H), 0);
  for (const pixman_box32_t& b : rgn.Boxes())
    for (int32_t y = std::max(b.y1, 0); y < std::min(b.y2, H); ++y)
      for (int32_t x = std::max(b.x1, 0); x < std::min(b.x2, W); ++x)
        mask[size_t(y) * size_t(W) + size_t(x)] = 1;
  int bad = 0;
  std::ostringstream s;
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const bool got = mask[size_t(y) * size_t(W) + size_t(x)] != 0, want = model(x, y);
      if (got != want) {
        if (bad < 8)
          s << "\n  (" << x << "," << y << ") " << (got ? "in" : "out") << ", expected "
            << (want ? "in" : "out");
        ++bad;
      }
    }
  if (bad == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << bad << " pixels differ in " << W << "x" << H << s.str();
}

// The frame a region style must leave: the new picture where the model says so, the old
// frame elsewhere, each pixel at its own position.
inline TImage ExpectedFrame(int32_t W, int32_t H, const TPixelPredicate& model) {
  TImage e(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      e.At(x, y) = UniquePixel(model(x, y) ? kNewTag : kOldTag, W, x, y);
  return e;
}

}  // namespace vx::test
