// Styles that compute pixel values: the fade, the channel mix, the dissolve and the
// pixelate zoom with its cross-blend, and the row loops they share.
#include "effects/PixelArithmetic.h"

#include <algorithm>
#include <cstring>

#include "effects/BlitList.h"
#include "effects/PixelRoutines.h"
#include "effects/Styles.h"
#include "raster/MulDiv.h"
#include "raster/Raster.h"
#include "raster/StreamCopy.h"
#include "raster/Vectorize.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_STREAM_BLEND 1
#endif

namespace vx {

namespace {

// Lanes of the dissolve loop: that many consecutive numbers of the sequence are drawn side
// by side, each lane stepping kLanes draws at a time.
constexpr int32_t kLanes = 32;

// kFirstDraw[j] takes a seed to the seed of its (j + 1)-th draw.
constexpr std::array<TRandJump, kLanes> kFirstDraw = [] {
  std::array<TRandJump, kLanes> a{};
  for (int32_t j = 0; j < kLanes; ++j) a[size_t(j)] = RandJump(uint32_t(j + 1));
  return a;
}();
constexpr TRandJump kLaneStep = RandJump(kLanes);

// Eight lanes (or pixels) side by side, as one vector value: the lanes stay in registers
// from block to block, where an array of them would go through memory on every step.
using TLaneVector = uint32_t __attribute__((vector_size(32)));
using TSignedLanes = int32_t __attribute__((vector_size(32)));
constexpr int32_t kPerVector = 8;
constexpr int32_t kVectors = kLanes / kPerVector;

// The lanes hold their seeds with the top bit flipped, so that the unsigned test against the
// threshold is one signed compare (AVX2 has no unsigned one). The flipped seeds follow the
// same steps: (s + 2^31)·m + c = s·m + c + 2^31 modulo 2^32 for every odd m.
constexpr uint32_t kSignBit = 0x80000000u;
static_assert(kLaneStep.Multiplier % 2 == 1);

// One row of the dissolve into d: pixel i is s[i] when the (i + 1)-th draw after `seed`
// lies below `threshold` (the draw is then below the percentage), o[i] otherwise. d may be o.
[[gnu::always_inline]] inline void DissolveRun(TPixel* d, const TPixel* o, const TPixel* s,
                                               int32_t n, uint32_t seed, uint32_t threshold) {
  // lane[v][k] holds the drawn seed of pixel i + 8v + k of the current block of kLanes,
  // top bit flipped.
  TLaneVector lane[kVectors];
  for (int32_t j = 0; j < kLanes; ++j)
    lane[j / kPerVector][j % kPerVector] =
        (kFirstDraw[size_t(j)].Multiplier * seed + kFirstDraw[size_t(j)].Increment) ^ kSignBit;
  const int32_t below = int32_t(threshold ^ kSignBit);
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
#pragma GCC unroll 4
    for (int32_t v = 0; v < kVectors; ++v) {
      const int32_t at = i + v * kPerVector;
      TLaneVector sv, ov;
      std::memcpy(&sv, s + at, sizeof sv);
      std::memcpy(&ov, o + at, sizeof ov);
      // A select on the compare's mask: one blend per eight pixels.
      const TLaneVector dv = TSignedLanes(lane[v]) < below ? sv : ov;
      std::memcpy(d + at, &dv, sizeof dv);
      lane[v] = lane[v] * kLaneStep.Multiplier + kLaneStep.Increment;
    }
  }
  // The last pixels of the row take the lanes' next seeds in order.
  for (int32_t j = 0; i + j < n; ++j)
    d[i + j] = (lane[j / kPerVector][j % kPerVector] ^ kSignBit) < threshold ? s[i + j] : o[i + j];
}

VX_VECTOR_CLONES void DissolveRow(TPixel* d, const TPixel* s, int32_t n, uint32_t seed,
                                  uint32_t threshold) {
  DissolveRun(d, d, s, n, seed, threshold);
}

VX_VECTOR_CLONES void DissolveRowInto(TPixel* __restrict d, const TPixel* __restrict o,
                                      const TPixel* __restrict s, int32_t n, uint32_t seed,
                                      uint32_t threshold) {
  DissolveRun(d, o, s, n, seed, threshold);
}

// The whole-frame walk of the dissolve over Screen, which holds the old frame when Old is
// null and takes it from Old, a bitmap of its size, otherwise.
//
// The walk draws the bottom row's numbers first, but the rows are visited top to bottom, in
// memory order, which the processor streams from memory far faster than rows taken
// backwards. Each row still takes its own numbers: row y starts W·(H − 1 − y) draws after
// the start, and the next row down W draws before it. The generator's period is 2^32, so a
// jump by 2^32 − W draws is a step W draws back.
void DissolveFrame(TBitmap& Screen, const TBitmap* Old, const TBitmap& Picture,
                   TRandomSequence& sequence, int32_t Percent) {
  const int32_t W = std::min(Screen.Width(), Picture.Width());
  const int32_t H = std::min(Screen.Height(), Picture.Height());
  if (W <= 0 || H <= 0) return;  // no pixel, no draw
  const int32_t percent = std::clamp(Percent, 0, 100);
  const uint32_t threshold = uint32_t(DrawThreshold(100, std::min(percent, 99)));
  const uint32_t start = sequence.Seed();
  const TRandJump toTopRow = RandJump(uint32_t(uint64_t(W) * uint64_t(H - 1)));
  const TRandJump rowBack = RandJump(0u - uint32_t(W));
  uint32_t seed = toTopRow.Multiplier * start + toTopRow.Increment;
  for (int32_t y = 0; y < H; ++y) {
    TPixel* d = Screen.ScanLine(y);
    if (percent == 100)  // every draw is below 100, and the threshold would not fit
      std::memcpy(d, Picture.ScanLine(y), size_t(W) * sizeof(TPixel));
    else if (Old == nullptr)
      DissolveRow(d, Picture.ScanLine(y), W, seed, threshold);
    else
      DissolveRowInto(d, Old->ScanLine(y), Picture.ScanLine(y), W, seed, threshold);
    seed = rowBack.Multiplier * seed + rowBack.Increment;
  }
  const TRandJump whole = RandJump(uint32_t(uint64_t(W) * uint64_t(H)));
  sequence = TRandomSequence(whole.Multiplier * start + whole.Increment);
}

// A jump by 2^32 − 1 draws undoes one draw: the period is the full 2^32.
static_assert(RandJump(0u - 1u).Multiplier * kRandMultiplier == 1u &&
              RandJump(0u - 1u).Increment * kRandMultiplier + kRandIncrement == 0u);

}  // namespace

// Blends old byte b towards s into d for count pixels: b + ⌊w·(s − b)/256⌋ =
// ⌊((256 − w)·b + w·s)/256⌋, as 256·b is a multiple of 256. The sum is at most 256·255, so
// it is exact in 16 bits and vectorises eight bytes per multiply. A byte whose weight is 0
// comes out unchanged. d may be b itself (each byte is read before it is written).
[[gnu::always_inline]] inline void BlendRun(uint8_t* d, const uint8_t* b, const uint8_t* s,
                                            size_t count, const TByteWeights& weights) {
  const uint16_t k0 = uint16_t(256 - weights[0]), w0 = weights[0];
  const uint16_t k1 = uint16_t(256 - weights[1]), w1 = weights[1];
  const uint16_t k2 = uint16_t(256 - weights[2]), w2 = weights[2];
  const uint16_t k3 = uint16_t(256 - weights[3]), w3 = weights[3];
  for (size_t i = 0; i < count; ++i, d += 4, b += 4, s += 4) {
    d[0] = uint8_t(uint16_t(b[0] * k0 + s[0] * w0) >> 8);
    d[1] = uint8_t(uint16_t(b[1] * k1 + s[1] * w1) >> 8);
    d[2] = uint8_t(uint16_t(b[2] * k2 + s[2] * w2) >> 8);
    d[3] = uint8_t(uint16_t(b[3] * k3 + s[3] * w3) >> 8);
  }
}

VX_VECTOR_CLONES void BlendPixels(TPixel* dst, const TPixel* src, size_t count,
                                  const TByteWeights& weights) {
  auto* d = reinterpret_cast<uint8_t*>(dst);
  BlendRun(d, d, reinterpret_cast<const uint8_t*>(src), count, weights);
}

VX_VECTOR_CLONES void BlendPixelsInto(TPixel* __restrict dst, const TPixel* __restrict old,
                                      const TPixel* __restrict src, size_t count,
                                      const TByteWeights& weights) {
  BlendRun(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(old),
           reinterpret_cast<const uint8_t*>(src), count, weights);
}

void DissolveWalk(TBitmap& Screen, const TBitmap& Picture, TRandomSequence& sequence,
                  int32_t Percent) {
  DissolveFrame(Screen, nullptr, Picture, sequence, Percent);
}

void DissolveWalkInto(TBitmap& Screen, const TBitmap& Old, const TBitmap& Picture,
                      TRandomSequence& sequence, int32_t Percent) {
  DissolveFrame(Screen, &Old, Picture, sequence, Percent);
}

namespace {
// The pixels of the frame: the whole block of both bitmaps, which have one size.
size_t FramePixels(const TBitmap& Screen, const TBitmap& Picture, int32_t W, int32_t H) {
  const size_t n = size_t(std::max(W, 0)) * size_t(std::max(H, 0));
  return std::min({n, Screen.ByteSize() / sizeof(TPixel), Picture.ByteSize() / sizeof(TPixel)});
}
}  // namespace

// Fade and channel mix treat each pixel on its own, so one pass over the block in memory
// order gives what the bottom-first whole-frame walk gives.

TByteWeights FadeWeights(uint8_t Progress) {
  const uint16_t w = uint16_t(std::min(MulDiv(256, Progress, 100), 256));
  return {w, w, w, 0};
}

TByteWeights ChannelMixWeights(const TBitmap& Picture, uint8_t Progress) {
  // The order in which the channels arrive, the same on every frame of the transition.
  TRandomSequence choices(Picture.Handle());
  const int32_t c1 = choices.Random(3);
  int32_t c2;
  do c2 = choices.Random(3);
  while (c2 == c1);
  const int32_t c3 = ~(c1 | c2) & 3;

  // Each channel arrives in one third of the transition; the earlier ones are copied
  // (weight 256), the later ones keep the old frame (weight 0), as does the reserved byte.
  TByteWeights weights{0, 0, 0, 0};
  if (Progress <= 33) {
    weights[size_t(c1)] = uint16_t(MulDiv(256, Progress, 33));
  } else if (Progress <= 66) {
    weights[size_t(c1)] = 256;
    weights[size_t(c2)] = uint16_t(MulDiv(256, Progress - 33, 33));
  } else {
    weights[size_t(c1)] = 256;
    weights[size_t(c2)] = 256;
    weights[size_t(c3)] = uint16_t(std::min(MulDiv(256, Progress - 66, 33), 256));
  }
  return weights;
}

VX_EFFECT(Fade) {
  BlendPixels(Screen.Bits(), Picture.Bits(), FramePixels(Screen, Picture, W, H),
              FadeWeights(Progress));
}

VX_EFFECT(ChannelMix) {
  BlendPixels(Screen.Bits(), Picture.Bits(), FramePixels(Screen, Picture, W, H),
              ChannelMixWeights(Picture, Progress));
}

// The same two in one pass: each pixel of the frame is the blend of the old frame's and the
// picture's, read from both rather than from a copy of the old frame.
namespace {

#ifdef VX_STREAM_BLEND
// BlendRun's sums, sixteen pixels (one cache line of dst) at a time, each line stored around
// the cache: the frame is written once and not read back before it is shown, so its lines
// need not be read in first, nor push the two pictures out of the cache. The same 16-bit
// sums as BlendRun (at most 256·255, exact), so the same bytes.
__attribute__((target("avx2"))) void BlendLinesStreamed(uint8_t* d, const uint8_t* b,
                                                        const uint8_t* s, size_t lines,
                                                        const TByteWeights& weights) {
  const auto k = [&](size_t c) { return int16_t(256 - weights[c]); };
  const auto w = [&](size_t c) { return int16_t(weights[c]); };
  // Unpacking a lane's bytes gives eight pixels' channels in order, so one pattern serves
  // the low and the high half.
  const __m256i kv = _mm256_setr_epi16(k(0), k(1), k(2), k(3), k(0), k(1), k(2), k(3), k(0), k(1),
                                       k(2), k(3), k(0), k(1), k(2), k(3));
  const __m256i wv = _mm256_setr_epi16(w(0), w(1), w(2), w(3), w(0), w(1), w(2), w(3), w(0), w(1),
                                       w(2), w(3), w(0), w(1), w(2), w(3));
  const __m256i zero = _mm256_setzero_si256();
  for (size_t i = 0; i < lines * 64; i += 32) {
    const __m256i bv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i lo =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(bv, zero), kv),
                                           _mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), wv)),
                          8);
    const __m256i hi =
        _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(bv, zero), kv),
                                           _mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), wv)),
                          8);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
  }
}
#endif

// BlendPixelsInto over a frame of n pixels, its whole lines stored around the cache where
// the processor can.
void BlendFrameInto(TPixel* d, const TPixel* old, const TPixel* src, size_t n,
                    const TByteWeights& weights) {
#ifdef VX_STREAM_BLEND
  if (n >= 128 && StreamStores()) {
    const TLineSplit split = SplitAtLines(d, n, sizeof(TPixel));
    const size_t head = split.Head;
    BlendPixelsInto(d, old, src, head, weights);
    BlendLinesStreamed(reinterpret_cast<uint8_t*>(d + head),
                       reinterpret_cast<const uint8_t*>(old + head),
                       reinterpret_cast<const uint8_t*>(src + head), split.Lines, weights);
    const size_t done = split.Done();
    BlendPixelsInto(d + done, old + done, src + done, n - done, weights);
    return;
  }
#endif
  BlendPixelsInto(d, old, src, n, weights);
}

}  // namespace

VX_COMPOSE(FadeInOnePass) {
  BlendFrameInto(Screen.Bits(), OldFrame.Bits(), Picture.Bits(), size_t(W) * size_t(H),
                 FadeWeights(Progress));
}

VX_COMPOSE(ChannelMixInOnePass) {
  BlendFrameInto(Screen.Bits(), OldFrame.Bits(), Picture.Bits(), size_t(W) * size_t(H),
                 ChannelMixWeights(Picture, Progress));
}

VX_EFFECT(Dissolve) {
  // The pixels of the transition, in the same order on every frame: the set shown only grows.
  TRandomSequence choices(Picture.Handle());
  DissolveWalk(Screen, Picture, choices, Progress);
}

VX_COMPOSE(DissolveInOnePass) {
  TRandomSequence choices(Picture.Handle());
  DissolveWalkInto(Screen, OldFrame, Picture, choices, Progress);
}

namespace {

// The zoom of a Pixelate frame: the source rectangle (DX, DY, SW, SH) of the old frame
// (first half) or of the picture (second half), magnified onto (−2·DX, −2·DY, W + 4·DX,
// H + 4·DY). Around the middle the new picture is first blended into that rectangle of the
// old frame, which is then the source in both halves.
struct TPixelateZoom {
  bool FromPicture, Blended;
  int32_t DX, DY, SW, SH;
};

TPixelateZoom PixelateZoom(int32_t W, int32_t H, int32_t X, int32_t Y, uint8_t Progress) {
  // First half: the old frame is magnified about the centre; second half: the new picture
  // shrinks back from large blocks.
  const bool second = Progress > 50;
  const int32_t f = second ? 180 + MulDiv(Progress - 100, 82, 50) : 180 - MulDiv(Progress, 82, 50);
  const int32_t bx = second ? W - X : X, by = second ? H - Y : Y;
  const int32_t dx = MulDiv(bx, f, 100), dy = MulDiv(by, f, 100);
  return {second, Progress >= 41 && Progress <= 59, dx,
          dy,     std::max(W - 2 * dx, 2),          std::max(H - 2 * dy, 2)};
}

}  // namespace

VX_EFFECT(Pixelate) {
  const TPixelateZoom z = PixelateZoom(W, H, X, Y, Progress);
  const TBitmap* source = z.FromPicture ? &Picture : &Screen;
  if (z.Blended) {
    BlendRect(Screen, Picture, 5 * Progress - 200, z.DX, z.DY, z.SW, z.SH);
    source = &Screen;
  }
  // Reading and writing Screen at once: StretchBlt reads the whole source first.
  StretchBlt(Screen, -2 * z.DX, -2 * z.DY, W + 4 * z.DX, H + 4 * z.DY, *source, z.DX, z.DY, z.SW,
             z.SH, SRCCOPY);
}

// Outside the blend the frame is one stretched block of the old frame or of the picture,
// composed in one pass. The blended frames (41 to 59) magnify a mix made in Screen itself,
// so those are drawn over a copy of the old frame.
VX_COMPOSE(PixelateInOnePass) {
  const TPixelateZoom z = PixelateZoom(W, H, X, Y, Progress);
  if (z.Blended) {
    BitBlt(Screen, 0, 0, W, H, OldFrame, 0, 0, SRCCOPY);
    Pixelate(Screen, Picture, W, H, X, Y, Progress);
    return;
  }
  TBlitList blits;
  blits.Stretch(z.FromPicture ? bfPicture : bfOldFrame, -2 * z.DX, -2 * z.DY, W + 4 * z.DX,
                H + 4 * z.DY, z.DX, z.DY, z.SW, z.SH);
  blits.Compose(Screen, OldFrame, Picture);
}

}  // namespace vx
