// MulDiv: a·b / c through a 64-bit product, rounded to nearest with halves away from zero.
#pragma once

#include <cstdint>

namespace vx {

// Returns -1 when c is 0 or the result does not fit 32 bits, as the platform call does.
inline int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t p = int64_t(a) * int64_t(b);
  const int64_t ac = c < 0 ? -int64_t(c) : int64_t(c);
  const int64_t ap = p < 0 ? -p : p;
  // For an odd divisor no remainder is exactly a half, so ac / 2 rounds correctly too.
  int64_t q = (ap + ac / 2) / ac;
  if ((p < 0) != (c < 0)) q = -q;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return int32_t(q);
}

}  // namespace vx
