// The pixel loops of the styles that compute pixel values rather than copy shapes: the
// partial blend of pixel bytes (fade, channel mix) and the seeded per-pixel dissolve.
//
// The blend of one byte b towards a byte s with a weight w from 0 to 256 is
// b + ⌊w·(s − b) / 256⌋: it always lies between b and s, weight 0 keeps b and 256 gives s.
//
// The whole-frame walk. A style that draws one random number per pixel visits the pixels
// bottom row first, each row from left to right, then the row above, so the k-th pixel of
// that walk, (k mod W, H − 1 − k div W), always gets the k-th number of its sequence. Our
// rows lie top row first in memory, so the walk takes rows H − 1, H − 2, …, 0.
//
// Per-transition choices. Styles that must make the same random choices on every frame of
// one transition draw them from a TRandomSequence seeded with Picture.Handle(), which stays
// the same for the whole transition. Those are the numbers the shared generator would give
// after being seeded with the handle, and the shared generator is left alone: the GUI
// thread may be drawing from it while a frame is composed on the timer thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "raster/Bitmap.h"
#include "raster/Random.h"
#include "raster/Types.h"

namespace vx {

// Weights of the bytes of a pixel in memory order: blue, green, red, reserved; each 0…256.
using TByteWeights = std::array<uint16_t, 4>;

// Blends every byte of dst[0 … count) towards the same byte of src[0 … count) by the weight
// of its position. A weight of 0 leaves that byte as it is.
void BlendPixels(TPixel* dst, const TPixel* src, size_t count, const TByteWeights& weights);

// The same blend of old[i] towards src[i], written to dst[i]: one pass where copying the old
// frame first and blending in place would take two. The three blocks must not overlap.
void BlendPixelsInto(TPixel* dst, const TPixel* old, const TPixel* src, size_t count,
                     const TByteWeights& weights);

// The weights the fade and the channel mix give a frame at Progress (the channel mix draws
// its order of channels from the picture's handle).
TByteWeights FadeWeights(uint8_t Progress);
TByteWeights ChannelMixWeights(const TBitmap& Picture, uint8_t Progress);

// The smallest seed whose draw RandomFromSeed(seed, n) is at least `below`, for 0 < n and
// 0 <= below <= n: a draw r satisfies r < below exactly when the drawn seed lies under it.
// It turns "r < Progress" into one unsigned comparison per pixel.
constexpr uint64_t DrawThreshold(int32_t n, int32_t below) {
  return ((uint64_t(uint32_t(below)) << 32) + uint32_t(n) - 1) / uint32_t(n);
}

// Walks Screen and Picture (one size) in the whole-frame order, draws one number in
// [0, 100) from `sequence` per pixel and copies the whole Picture pixel (reserved byte
// included) where the number is below Percent. The sequence ends W·H draws further on.
void DissolveWalk(TBitmap& Screen, const TBitmap& Picture, TRandomSequence& sequence,
                  int32_t Percent);

// The same walk over a copy of Old made in one pass: each pixel of Screen is written once,
// from Picture or from Old, which has Screen's size. The same numbers are drawn.
void DissolveWalkInto(TBitmap& Screen, const TBitmap& Old, const TBitmap& Picture,
                      TRandomSequence& sequence, int32_t Percent);

}  // namespace vx
