// Fade, channel mix, dissolve and pixelate, checked against models written here from the
// styles' rules: the blend rule spelled out per byte in signed arithmetic, the seeded
// numbers drawn the plain way (save the shared seed, seed it with the picture's handle,
// draw, put it back) and the stretch model of the fixture.
#include "effects/PixelArithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "effects/VXEffect.h"
#include "raster/MulDiv.h"
#include "raster/Random.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"

using namespace vx;
using namespace vx::test;

namespace {

constexpr int kFade = 119, kPixelate = 168, kDissolve = 169, kChannelMix = 172;

struct TSize {
  int32_t W, H;
};
// Odd, tall, wide and tiny; widths on both sides of the dissolve's lane count.
const TSize kSizes[] = {{37, 23}, {9, 41}, {61, 7}, {1, 1},  {1, 5},  {5, 1},
                        {3, 2},   {2, 3},  {31, 4}, {32, 3}, {33, 5}, {65, 9}};
const uint8_t kProgress[] = {1, 2, 10, 25, 33, 34, 40, 41, 50, 51, 59, 60, 66, 67, 75, 90, 99};

// ⌊a / 256⌋, rounding towards minus infinity, without relying on a shift.
int32_t FloorDiv256(int32_t a) {
  int32_t q = a / 256;
  if (a % 256 != 0 && a < 0) --q;
  return q;
}

// The blend rule for one byte: s + ⌊w·(p − s) / 256⌋ in signed 32-bit arithmetic.
int32_t BlendRule(int32_t s, int32_t p, int32_t w) {
  return s + FloorDiv256(w * (p - s));
}

// Every byte of a pixel by the rule, with a weight per byte.
TPixel BlendModel(TPixel s, TPixel p, const std::array<int32_t, 4>& w) {
  TPixel r = 0;
  for (int c = 0; c < 4; ++c) {
    const int32_t sc = int32_t(s >> (8 * c) & 0xFF), pc = int32_t(p >> (8 * c) & 0xFF);
    r |= TPixel(BlendRule(sc, pc, w[size_t(c)]) & 0xFF) << (8 * c);
  }
  return r;
}

// Colourful pictures whose reserved bytes differ, so that a blend of the reserved byte or
// a channel taken from the wrong picture shows.
void FillColours(TBitmap& b, uint32_t salt, uint8_t reserved) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      uint32_t h = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u) ^ salt;
      h *= 2654435761u;
      h ^= h >> 15;
      b.SetPixel(x, y, (h & 0xFFFFFFu) | TPixel(reserved) << 24);
    }
}

struct TFrame {
  int32_t W, H;
  TBitmap Old, Picture, Screen;
  TFrame(int32_t w, int32_t h, bool unique = true)
      : W(w), H(h), Old(w, h), Picture(w, h), Screen(w, h) {
    if (unique) {
      FillUnique(Old, kOldTag);
      FillUnique(Picture, kNewTag);
    } else {
      FillColours(Old, 0x1234u, 0x5A);
      FillColours(Picture, 0xBEEFu, 0xC3);
    }
  }
  void Compose(int style, uint8_t progress) { ComposeFrame(style, Screen, Old, Picture, progress); }
};

// ---- The blend rule -----------------------------------------------------------------

TEST(BlendPixels, FollowsTheRuleInTheWorkedCases) {
  struct TCase {
    int32_t S, P, W, Want;
  } const cases[] = {
      {100, 200, 128, 150}, {200, 100, 128, 150}, {255, 0, 128, 127},
      {0, 255, 128, 127},   {0, 255, 3, 2},       {255, 0, 3, 252},  // ⌊−2.99⌋ = −3
      {0, 255, 253, 252},   {255, 0, 253, 2},                        // ⌊−252.01⌋ = −253
      {0, 255, 256, 255},   {255, 0, 256, 0},     {17, 230, 256, 230},
      {37, 200, 0, 37},     {90, 90, 200, 90},    {90, 90, 3, 90},  // equal values never move
      {1, 0, 1, 0},         {0, 1, 255, 0},       {254, 255, 255, 254},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.S << " towards " << c.P << " by " << c.W);
    EXPECT_EQ(BlendRule(c.S, c.P, c.W), c.Want);  // the rule as the test spells it
    const TPixel s = 0xA5000000u | TPixel(c.S) << 16 | TPixel(c.S) << 8 | TPixel(c.S);
    const TPixel p = 0x3C000000u | TPixel(c.P) << 16 | TPixel(c.P) << 8 | TPixel(c.P);
    TPixel d = s;
    const uint16_t w = uint16_t(c.W);
    BlendPixels(&d, &p, 1, {w, w, w, 0});
    EXPECT_EQ(d, 0xA5000000u | TPixel(c.Want) << 16 | TPixel(c.Want) << 8 | TPixel(c.Want));
  }
}

TEST(BlendPixels, EveryByteAtEveryWeightMatchesTheRule) {
  // All 65536 pairs of bytes in one row, at every weight from 0 to 256, each byte position
  // with its own weight so that a mixed-up position shows.
  std::vector<TPixel> src(65536), dst(65536), before(65536);
  for (uint32_t i = 0; i < 65536; ++i) {
    const uint32_t s = i & 0xFF, p = i >> 8;
    before[i] = s | (p ^ 0x55) << 8 | (255 - s) << 16 | (s ^ p) << 24;
    src[i] = p | (s ^ 0x55) << 8 | (255 - p) << 16 | (p * 7 & 0xFF) << 24;
  }
  for (int32_t w = 0; w <= 256; ++w) {
    const std::array<int32_t, 4> weights{w, 256 - w, (w * 3) % 257, w / 2};
    dst = before;
    BlendPixels(
        dst.data(), src.data(), dst.size(),
        {uint16_t(weights[0]), uint16_t(weights[1]), uint16_t(weights[2]), uint16_t(weights[3])});
    for (size_t i = 0; i < dst.size(); ++i)
      ASSERT_EQ(dst[i], BlendModel(before[i], src[i], weights)) << "weight " << w << " pair " << i;
  }
}

TEST(BlendPixels, TouchesExactlyTheCountGiven) {
  for (size_t n = 0; n <= 40; ++n) {
    std::vector<TPixel> d(n + 1, 0x01020304u), s(n + 1, 0xF0F0F0F0u);
    BlendPixels(d.data(), s.data(), n, {256, 256, 256, 256});
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(d[i], 0xF0F0F0F0u) << n;
    EXPECT_EQ(d[n], 0x01020304u) << n;
  }
}

// ---- Fade -----------------------------------------------------------------------------

TEST(Fade, BlendsEveryPixelWithTheProgressWeight) {
  struct TWeight {
    uint8_t Progress;
    int32_t W;
  } const weights[] = {{1, 3}, {2, 5}, {25, 64}, {33, 84}, {50, 128}, {67, 172}, {99, 253}};
  for (const TSize& s : kSizes)
    for (const TWeight& c : weights) {
      SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " progress " << int(c.Progress));
      ASSERT_EQ(MulDiv(256, c.Progress, 100), c.W);
      TFrame f(s.W, s.H, false);
      f.Compose(kFade, c.Progress);
      TImage want(f.Old);
      for (int32_t y = 0; y < s.H; ++y)
        for (int32_t x = 0; x < s.W; ++x)
          want.At(x, y) = BlendModel(f.Old.Pixel(x, y), f.Picture.Pixel(x, y), {c.W, c.W, c.W, 0});
      ASSERT_TRUE(SameImage(want, f.Screen));
    }
}

TEST(Fade, EqualChannelsStayAndTheReservedByteIsKept) {
  TFrame f(13, 7, false);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 13; ++x)  // green equal in both pictures
      f.Picture.SetPixel(x, y,
                         (f.Picture.Pixel(x, y) & 0xFFFF00FFu) | (f.Old.Pixel(x, y) & 0xFF00u));
  for (uint8_t p : kProgress) {
    f.Compose(kFade, p);
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 13; ++x) {
        ASSERT_EQ(f.Screen.Pixel(x, y) & 0xFF00FF00u, f.Old.Pixel(x, y) & 0xFF00FF00u)
            << "progress " << int(p) << " at " << x << "," << y;
      }
  }
}

// ---- Channel mix ------------------------------------------------------------------------

struct TChannelOrder {
  int32_t C1, C2, C3;
};

// The order drawn the plain way: seed the shared generator with the handle, draw c1, draw
// c2 until it differs, put the seed back; c3 is the channel left over.
TChannelOrder ChannelOrderOf(uint32_t handle) {
  TRandSeedScope scope(handle);
  TChannelOrder o;
  o.C1 = Random(3);
  do o.C2 = Random(3);
  while (o.C2 == o.C1);
  o.C3 = 3 - o.C1 - o.C2;
  return o;
}

std::array<int32_t, 4> ChannelWeights(const TChannelOrder& o, int32_t p) {
  std::array<int32_t, 4> w{0, 0, 0, 0};
  if (p <= 33) {
    w[size_t(o.C1)] = MulDiv(256, p, 33);
  } else if (p <= 66) {
    w[size_t(o.C1)] = 256;
    w[size_t(o.C2)] = MulDiv(256, p - 33, 33);
  } else {
    w[size_t(o.C1)] = w[size_t(o.C2)] = 256;
    w[size_t(o.C3)] = MulDiv(256, p - 66, 33);
  }
  return w;
}

TEST(ChannelMix, FramesFollowTheSeededChannelOrder) {
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H, false);
    const TChannelOrder o = ChannelOrderOf(f.Picture.Handle());
    for (uint8_t p : kProgress) {
      SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " progress " << int(p));
      f.Compose(kChannelMix, p);
      const std::array<int32_t, 4> w = ChannelWeights(o, p);
      TImage want(f.Old);
      for (int32_t y = 0; y < s.H; ++y)
        for (int32_t x = 0; x < s.W; ++x)
          want.At(x, y) = BlendModel(f.Old.Pixel(x, y), f.Picture.Pixel(x, y), w);
      ASSERT_TRUE(SameImage(want, f.Screen));
    }
  }
}

TEST(ChannelMix, OneChannelChangesPerPhaseAndArrivesWhole) {
  // From the frames alone: in each third exactly one channel differs from both pictures
  // somewhere, it is the same channel on every frame of that third, the channels of
  // earlier thirds equal the new picture and those of later thirds the old frame.
  TFrame f(41, 29, false);
  TRandSeedScope keep(0x600DF00Du);
  std::array<int, 3> phaseChannel{-1, -1, -1};
  for (int p = 1; p <= 99; ++p) {
    f.Compose(kChannelMix, uint8_t(p));
    const int phase = p <= 33 ? 0 : p <= 66 ? 1 : 2;
    std::array<bool, 4> differsFromOld{}, differsFromNew{};
    for (int32_t y = 0; y < f.H; ++y)
      for (int32_t x = 0; x < f.W; ++x)
        for (int c = 0; c < 4; ++c) {
          const TPixel got = f.Screen.Pixel(x, y) >> (8 * c) & 0xFF;
          differsFromOld[size_t(c)] |= got != (f.Old.Pixel(x, y) >> (8 * c) & 0xFF);
          differsFromNew[size_t(c)] |= got != (f.Picture.Pixel(x, y) >> (8 * c) & 0xFF);
        }
    EXPECT_TRUE(differsFromNew[3]) << p;
    EXPECT_FALSE(differsFromOld[3]) << "reserved byte changed at " << p;
    int changing = -1, count = 0;
    for (int c = 0; c < 3; ++c)
      if (differsFromOld[size_t(c)]) {
        bool earlier = false;
        for (int q = 0; q < phase; ++q) earlier |= phaseChannel[size_t(q)] == c;
        if (earlier) {
          EXPECT_FALSE(differsFromNew[size_t(c)]) << "channel " << c << " at " << p;
        } else {
          changing = c;
          ++count;
        }
      }
    ASSERT_EQ(count, 1) << "progress " << p;
    if (phaseChannel[size_t(phase)] < 0) phaseChannel[size_t(phase)] = changing;
    EXPECT_EQ(changing, phaseChannel[size_t(phase)]) << "progress " << p;
    // At the end of each third that channel is the new picture's exactly.
    if (p == 33 || p == 66 || p == 99) {
      EXPECT_FALSE(differsFromNew[size_t(changing)]) << p;
    }
    EXPECT_EQ(GetRandSeed(), 0x600DF00Du) << "the shared generator moved at " << p;
  }
  std::set<int> channels(phaseChannel.begin(), phaseChannel.end());
  EXPECT_EQ(channels, (std::set<int>{0, 1, 2}));
}

TEST(ChannelMix, FirstChannelExactAt33AndSecondWeightEightAt34) {
  TFrame f(19, 11, false);
  const TChannelOrder o = ChannelOrderOf(f.Picture.Handle());
  ASSERT_EQ(MulDiv(256, 1, 33), 8);
  f.Compose(kChannelMix, 33);
  for (int32_t y = 0; y < f.H; ++y)
    for (int32_t x = 0; x < f.W; ++x)
      for (int c = 0; c < 4; ++c) {
        const TPixel got = f.Screen.Pixel(x, y) >> (8 * c) & 0xFF;
        const TPixel from = (c == o.C1 ? f.Picture : f.Old).Pixel(x, y) >> (8 * c) & 0xFF;
        ASSERT_EQ(got, from) << "channel " << c << " at " << x << "," << y;
      }
  f.Compose(kChannelMix, 34);
  for (int32_t y = 0; y < f.H; ++y)
    for (int32_t x = 0; x < f.W; ++x) {
      const auto byte = [](TPixel p, int c) { return int32_t(p >> (8 * c) & 0xFF); };
      const TPixel got = f.Screen.Pixel(x, y), was = f.Old.Pixel(x, y), to = f.Picture.Pixel(x, y);
      ASSERT_EQ(byte(got, o.C1), byte(to, o.C1));
      ASSERT_EQ(byte(got, o.C2), BlendRule(byte(was, o.C2), byte(to, o.C2), 8));
      ASSERT_EQ(byte(got, o.C3), byte(was, o.C3));
    }
}

TEST(ChannelMix, OrderBelongsToThePictureHandle) {
  // The same picture gives the same order frame after frame, whatever the shared seed;
  // pictures with other handles give the orders their own handles draw, not all alike.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (int i = 0; i < 24; ++i) {
    TFrame f(6, 2, false);
    const TChannelOrder o = ChannelOrderOf(f.Picture.Handle());
    seen.insert({o.C1, o.C2});
    for (uint32_t shared : {0u, 77u, 0xFFFFFFFFu}) {
      TRandSeedScope keep(shared);
      f.Compose(kChannelMix, 20);  // only c1 moves
      for (int c = 0; c < 3; ++c) {
        const bool moved =
            (f.Screen.Pixel(0, 0) >> (8 * c) & 0xFF) != (f.Old.Pixel(0, 0) >> (8 * c) & 0xFF) ||
            (f.Screen.Pixel(3, 1) >> (8 * c) & 0xFF) != (f.Old.Pixel(3, 1) >> (8 * c) & 0xFF);
        if (c != o.C1) {
          EXPECT_FALSE(moved) << "channel " << c << " of handle " << f.Picture.Handle();
        }
      }
      EXPECT_EQ(GetRandSeed(), shared);
    }
  }
  EXPECT_GE(seen.size(), 2u) << "every picture drew the same channel order";
}

// ---- One-pass blended frames ------------------------------------------------------

TEST(BlendedFrames, OnePassEqualsCopyThenEffect) {
  // ComposeFrame blends the old frame and the picture straight into Screen; a frame whose
  // hook must see the old frame first copies it and applies the effect in place. Both must
  // give the same bytes, also into a Screen of another size and into one that is the old
  // frame itself.
  for (int style : {kFade, kChannelMix, kDissolve, kPixelate})
    for (const TSize& s : kSizes)
      for (uint8_t p : kProgress) {
        SCOPED_TRACE(testing::Message()
                     << "style " << style << ", " << s.W << "x" << s.H << " progress " << int(p));
        TFrame f(s.W, s.H, false);
        TBitmap inPlace(s.W, s.H);
        inPlace.Assign(f.Old);
        ApplyEffect(style, inPlace, f.Picture, p);
        const TImage want(inPlace);

        TBitmap other(s.W + 3, s.H + 1);
        ComposeFrame(style, other, f.Old, f.Picture, p);
        ASSERT_TRUE(SameImage(want, other));
        f.Compose(style, p);
        ASSERT_TRUE(SameImage(want, f.Screen));
        ComposeFrame(style, f.Old, f.Old, f.Picture, p);
        ASSERT_TRUE(SameImage(want, f.Old));
      }
}

TEST(BlendedFrames, OtherStylesAndMismatchedSizesAreLeftToTheEffect) {
  TFrame f(9, 5);
  const TImage before(f.Screen);
  for (int style : {0, 173})
    EXPECT_FALSE(ComposeInOnePass(style, f.Screen, f.Old, f.Picture, 50)) << style;
  TBitmap small(4, 5);
  EXPECT_FALSE(ComposeInOnePass(kFade, f.Screen, f.Old, small, 50));
  EXPECT_FALSE(ComposeInOnePass(kFade, f.Old, f.Old, f.Picture, 50));
  EXPECT_TRUE(SameImage(before, f.Screen));
  EXPECT_TRUE(ComposeInOnePass(kFade, f.Screen, f.Old, f.Picture, 50));
}

// ---- Dissolve -------------------------------------------------------------------------

// The plain dissolve: the shared generator seeded with the handle, one draw per pixel,
// bottom row first, each row from the left.
void ReferenceDissolve(TImage& screen, const TImage& picture, uint32_t handle, int32_t percent) {
  TRandSeedScope scope(handle);
  for (int32_t y = screen.H - 1; y >= 0; --y)
    for (int32_t x = 0; x < screen.W; ++x)
      if (Random(100) < percent) screen.At(x, y) = picture.At(x, y);
}

TEST(DrawThreshold, SplitsTheSeedsAtTheDrawnValue) {
  for (int32_t n : {1, 2, 3, 7, 100, 1000, 65536, 2147483647})
    for (int32_t below : {0, 1, 2, n / 3, n / 2, n - 1, n}) {
      if (below < 0 || below > n) continue;
      const uint64_t t = DrawThreshold(n, below);
      SCOPED_TRACE(testing::Message() << "n " << n << " below " << below << " threshold " << t);
      if (t > 0) {
        EXPECT_LT(RandomFromSeed(uint32_t(t - 1), n), below);
      }
      if (t <= 0xFFFFFFFFu) {
        EXPECT_GE(RandomFromSeed(uint32_t(t), n), below);
      } else {
        EXPECT_EQ(below, n);
      }
    }
}

TEST(Dissolve, MatchesThePlainWalkAtOddWidths) {
  // Every width from 1 to 100 (short of, at and past one, two and three blocks of lanes)
  // and a few heights. The new picture's reserved bytes are set: they come along.
  for (int32_t W = 1; W <= 100; ++W)
    for (int32_t H : {1, 2, 5}) {
      TFrame f(W, H);
      for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
          f.Picture.SetPixel(x, y, f.Picture.Pixel(x, y) | 0xC3000000u);
      for (uint8_t p : {1, 13, 50, 87, 99}) {
        SCOPED_TRACE(testing::Message() << W << "x" << H << " progress " << int(p));
        f.Compose(kDissolve, p);
        TImage want(f.Old);
        ReferenceDissolve(want, TImage(f.Picture), f.Picture.Handle(), p);
        ASSERT_TRUE(SameImage(want, f.Screen));
      }
    }
  for (const TSize& s : kSizes) {
    TFrame f(s.W, s.H);
    for (uint8_t p : kProgress) {
      f.Compose(kDissolve, p);
      TImage want(f.Old);
      ReferenceDissolve(want, TImage(f.Picture), f.Picture.Handle(), p);
      ASSERT_TRUE(SameImage(want, f.Screen)) << s.W << "x" << s.H << " progress " << int(p);
    }
  }
}

TEST(Dissolve, WalkDrawsOneNumberPerPixel) {
  for (const TSize& s : {TSize{1, 1}, TSize{31, 3}, TSize{32, 2}, TSize{33, 4}, TSize{97, 5}}) {
    TFrame f(s.W, s.H);
    for (int32_t percent : {0, 40, 100}) {
      const uint32_t start = 0x9E3779B9u;
      TRandomSequence seq(start);
      f.Screen.Assign(f.Old);
      DissolveWalk(f.Screen, f.Picture, seq, percent);
      uint32_t after = start;
      for (int64_t i = 0; i < int64_t(s.W) * s.H; ++i) after = NextRandSeed(after);
      EXPECT_EQ(seq.Seed(), after) << s.W << "x" << s.H << " percent " << percent;
      TImage want(f.Old);
      ReferenceDissolve(want, TImage(f.Picture), start, percent);
      EXPECT_TRUE(SameImage(want, f.Screen)) << s.W << "x" << s.H << " percent " << percent;
    }
  }
}

TEST(Dissolve, PixelsAreOldOrNewAndTheNewSetOnlyGrows) {
  TFrame f(101, 99);
  std::vector<bool> shown(size_t(f.W) * size_t(f.H), false);
  TRandSeedScope keep(12345);
  for (int p = 1; p <= 99; ++p) {
    f.Compose(kDissolve, uint8_t(p));
    ASSERT_EQ(GetRandSeed(), 12345u) << "the shared generator moved at " << p;
    int64_t count = 0;
    for (int32_t y = 0; y < f.H; ++y)
      for (int32_t x = 0; x < f.W; ++x) {
        const TPixel got = f.Screen.Pixel(x, y);
        const bool isNew = got == f.Picture.Pixel(x, y);
        ASSERT_TRUE(isNew || got == f.Old.Pixel(x, y)) << "at " << x << "," << y;
        const size_t i = size_t(y) * size_t(f.W) + size_t(x);
        ASSERT_TRUE(isNew || !shown[i]) << "pixel " << x << "," << y << " went back at " << p;
        shown[i] = isNew;
        count += isNew;
      }
    // About p percent of the 9999 pixels: a band of ten binomial deviations.
    EXPECT_NEAR(double(count) / (f.W * f.H), p / 100.0, 0.05) << "progress " << p;
  }
}

TEST(Dissolve, PatternBelongsToThePictureHandle) {
  TFrame a(64, 48), b(64, 48);
  b.Old.Assign(a.Old);
  b.Picture.Assign(a.Picture);  // same pixels, another handle
  ASSERT_NE(a.Picture.Handle(), b.Picture.Handle());
  a.Compose(kDissolve, 50);
  const TImage first(a.Screen);
  {
    TRandSeedScope other(0xDEADBEEFu);
    a.Compose(kDissolve, 50);
  }
  EXPECT_TRUE(SameImage(first, a.Screen)) << "same handle, another shared seed";
  b.Compose(kDissolve, 50);
  EXPECT_FALSE(SameImage(first, b.Screen)) << "another handle drew the same pattern";
}

// ---- Pixelate -------------------------------------------------------------------------

struct TPixelateStage {
  int32_t F, DX, DY, SW, SH, Percent;  // Percent 0: no blend
  bool FromPicture;                    // the stretch reads Picture rather than Screen
};

TPixelateStage PixelateStageOf(int32_t W, int32_t H, int32_t X, int32_t Y, int32_t P) {
  TPixelateStage s{};
  int32_t bx, by;
  if (P <= 50) {
    s.F = 180 - MulDiv(P, 82, 50);
    bx = X;
    by = Y;
  } else {
    s.F = 180 + MulDiv(P - 100, 82, 50);
    bx = W - X;
    by = H - Y;
  }
  s.DX = MulDiv(bx, s.F, 100);
  s.DY = MulDiv(by, s.F, 100);
  s.SW = std::max(W - 2 * s.DX, 2);
  s.SH = std::max(H - 2 * s.DY, 2);
  s.Percent = P >= 41 && P <= 59 ? 5 * P - 200 : 0;
  s.FromPicture = P > 59;
  return s;
}

TEST(Pixelate, StagesOfTheWorkedExample) {
  struct TCase {
    int32_t P, X, Y, F, DX, DY, SW, SH, Percent;
  } const cases[] = {
      {10, 80, 60, 164, 131, 98, 538, 404, 0},   {25, 200, 150, 139, 278, 209, 244, 182, 0},
      {50, 400, 300, 98, 392, 294, 16, 12, 50},  {51, 408, 306, 100, 392, 294, 16, 12, 55},
      {90, 720, 540, 164, 131, 98, 538, 404, 0},
  };
  for (const TCase& c : cases) {
    const TProgressXY xy = ScaleProgress(800, 600, c.P);
    EXPECT_EQ(xy.X, c.X);
    EXPECT_EQ(xy.Y, c.Y);
    const TPixelateStage s = PixelateStageOf(800, 600, xy.X, xy.Y, c.P);
    EXPECT_EQ(s.F, c.F) << c.P;
    EXPECT_EQ(s.DX, c.DX) << c.P;
    EXPECT_EQ(s.DY, c.DY) << c.P;
    EXPECT_EQ(s.SW, c.SW) << c.P;
    EXPECT_EQ(s.SH, c.SH) << c.P;
    EXPECT_EQ(s.Percent, c.Percent) << c.P;
  }
  // The blend rises in steps of 5 from 5 at 41 to 95 at 59, and the source area never
  // falls below 2 × 2.
  for (int32_t p = 1; p <= 99; ++p) {
    const TProgressXY xy = ScaleProgress(800, 600, p);
    const TPixelateStage s = PixelateStageOf(800, 600, xy.X, xy.Y, p);
    EXPECT_EQ(s.Percent, p >= 41 && p <= 59 ? 5 + 5 * (p - 41) : 0) << p;
    EXPECT_GE(s.SW, 2);
    EXPECT_GE(s.SH, 2);
  }
}

// The frame by the model: blend the source area of the old frame (cut to the picture),
// then stretch it, reading the whole source first, from Screen or from Picture.
TImage PixelateModel(const TImage& old, const TImage& picture, int32_t P) {
  const TProgressXY xy = ScaleProgress(old.W, old.H, P);
  const TPixelateStage s = PixelateStageOf(old.W, old.H, xy.X, xy.Y, P);
  TImage screen = old;
  if (s.Percent > 0) {
    const int32_t w = MulDiv(256, s.Percent, 100);
    for (int32_t y = s.DY; y < s.DY + s.SH; ++y)
      for (int32_t x = s.DX; x < s.DX + s.SW; ++x)
        if (screen.Inside(x, y))
          screen.At(x, y) = BlendModel(screen.At(x, y), picture.At(x, y), {w, w, w, 0});
  }
  const TImage source = s.FromPicture ? picture : screen;
  ModelStretch(screen, source, -2 * s.DX, -2 * s.DY, old.W + 4 * s.DX, old.H + 4 * s.DY, s.DX, s.DY,
               s.SW, s.SH);
  return screen;
}

TEST(Pixelate, FramesMatchTheModel) {
  TSize sizes[std::size(kSizes) + 2];
  std::copy(std::begin(kSizes), std::end(kSizes), sizes);
  sizes[std::size(kSizes)] = {80, 60};
  sizes[std::size(kSizes) + 1] = {45, 101};
  for (const TSize& s : sizes) {
    TFrame f(s.W, s.H);
    for (int p = 1; p <= 99; ++p) {
      SCOPED_TRACE(testing::Message() << s.W << "x" << s.H << " progress " << p);
      f.Compose(kPixelate, uint8_t(p));
      ASSERT_TRUE(SameImage(PixelateModel(TImage(f.Old), TImage(f.Picture), p), f.Screen));
    }
  }
}

TEST(Pixelate, WorkedExampleFrames) {
  TFrame f(800, 600);
  for (int p : {10, 25, 41, 50, 51, 59, 60, 90}) {
    f.Compose(kPixelate, uint8_t(p));
    ASSERT_TRUE(SameImage(PixelateModel(TImage(f.Old), TImage(f.Picture), p), f.Screen))
        << "progress " << p;
  }
  // At 50 the 16 × 12 area about the centre is magnified (800 + 4·392) / 16 = 148 times:
  // the destination starts 784 columns (588 rows) before the frame, so the first whole
  // block covers columns 104 … 251 and rows 4 … 151.
  f.Compose(kPixelate, 50);
  EXPECT_EQ(f.Screen.Pixel(104, 4), f.Screen.Pixel(251, 151));
  // That block is source pixel (6, 4) of the area, half blended into the new picture.
  EXPECT_EQ(f.Screen.Pixel(104, 4),
            BlendModel(f.Old.Pixel(398, 298), f.Picture.Pixel(398, 298), {128, 128, 128, 0}));
  EXPECT_NE(f.Screen.Pixel(103, 4), f.Screen.Pixel(104, 4));
  EXPECT_NE(f.Screen.Pixel(252, 4), f.Screen.Pixel(251, 4));
  EXPECT_NE(f.Screen.Pixel(104, 3), f.Screen.Pixel(104, 4));
}

// ---- The shared generator under two threads -------------------------------------------

TEST(SeededStyles, LeaveTheSharedGeneratorToOtherThreads) {
  // Frames of the seeded styles are composed on one thread while this one draws from the
  // shared generator: its numbers must be exactly those of its own seed.
  std::atomic<bool> stop{false};
  std::atomic<int> frameCount{0};
  std::thread frames([&stop, &frameCount] {
    TFrame f(37, 23);
    int p = 1;
    while (!stop.load(std::memory_order_relaxed)) {
      for (int style : {kDissolve, kChannelMix, 128}) f.Compose(style, uint8_t(p));
      ++frameCount;
      p = p % 99 + 1;
    }
  });
  TRandSeedScope keep(0);
  bool same = true;
  // Draw until the other thread has composed enough frames to overlap many of ours; the
  // round limit only keeps a stalled thread from hanging the test.
  for (uint32_t round = 0; round < 200000 && same; ++round) {
    if (frameCount.load() >= 3000) break;
    TRandomSequence expected(round * 2654435761u);
    SetRandSeed(round * 2654435761u);
    for (int i = 0; i < 2000 && same; ++i) same = Random(1000) == expected.Random(1000);
  }
  stop = true;
  frames.join();
  EXPECT_TRUE(same) << "a seeded style disturbed the shared generator";
}

}  // namespace
