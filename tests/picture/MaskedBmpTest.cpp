// BMPs whose pixels are packed by colour masks (16 bits, and 32 bits with masks of other
// widths than a byte), written byte by byte here: every channel value read back widened by
// repeating its top bits, opacity laid over the background, broken files refused by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/ImageFile.h"
#include "raster/Errors.h"
#include "tests/hostile/HostileFiles.h"
#include "tests/picture/metafile/MetafileWriter.h"

namespace vx {
namespace {

using hostile::TBytes;
using test::Put16;
using test::Put32;

struct TMasked {
  int W, H;
  int Bits;              // 16 or 32
  uint32_t Compression;  // 0 plain 5-5-5, 3 bitfields, 6 bitfields with opacity
  uint32_t HeaderSize;   // 40 (masks after it), 56 or 124 (masks inside)
  uint32_t Masks[4];     // red, green, blue, opacity
  bool TopDown;
  std::function<uint32_t(int, int)> Value;  // the packed pixel at (x, y)
};

TBytes MakeMasked(const TMasked& m) {
  TBytes pixels;
  for (int i = 0; i < m.H; ++i) {
    const int y = m.TopDown ? i : m.H - 1 - i;
    TBytes row;
    for (int x = 0; x < m.W; ++x) (m.Bits == 16 ? Put16 : Put32)(row, m.Value(x, y));
    while (row.size() % 4) row.push_back(0);
    pixels.insert(pixels.end(), row.begin(), row.end());
  }
  const uint32_t masksAfter = m.HeaderSize == 40 ? (m.Compression == 3   ? 12
                                                    : m.Compression == 6 ? 16
                                                                         : 0)
                                                 : 0;
  const uint32_t offset = 14 + m.HeaderSize + masksAfter;
  TBytes b{'B', 'M'};
  Put32(b, offset + uint32_t(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, m.HeaderSize);
  Put32(b, uint32_t(m.W));
  Put32(b, uint32_t(m.TopDown ? -m.H : m.H));
  Put16(b, 1);
  Put16(b, uint32_t(m.Bits));
  Put32(b, m.Compression);
  Put32(b, uint32_t(pixels.size()));
  for (int i = 0; i < 4; ++i) Put32(b, i < 2 ? 2835 : 0);
  const int maskCount = m.HeaderSize > 40 || m.Compression == 6 ? 4 : m.Compression == 3 ? 3 : 0;
  for (int i = 0; i < maskCount; ++i) Put32(b, m.Masks[i]);
  while (b.size() < offset) b.push_back(0);  // the rest of a larger header
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

uint32_t Channel(TPixel p, int i) {
  return (p >> (16 - 8 * i)) & 0xFF;
}

TEST(MaskedBmp, ChannelsAreWidenedByRepeatingTheirTopBits) {
  // Each row runs one channel through all its values, one a column; the others stay 0.
  struct TCase {
    const char* Name;
    TMasked Bmp;
    int Bits[3];  // bits of red, green and blue
  };
  const auto ramp = [](const int shifts[3], const int bits[3]) {
    return [=](int x, int y) { return uint32_t(x % (1 << bits[y])) << shifts[y]; };
  };
  const int s555[3] = {10, 5, 0}, b555[3] = {5, 5, 5};
  const int s565[3] = {11, 5, 0}, b565[3] = {5, 6, 5};
  const int s444[3] = {8, 4, 0}, b444[3] = {4, 4, 4};
  const int s101010[3] = {20, 10, 0}, b101010[3] = {10, 10, 10};
  const TCase cases[] = {
      {"plain 5-5-5", {64, 3, 16, 0, 40, {}, false, ramp(s555, b555)}, {5, 5, 5}},
      {"5-6-5, masks after the header",
       {64, 3, 16, 3, 40, {0xF800, 0x07E0, 0x001F, 0}, true, ramp(s565, b565)},
       {5, 6, 5}},
      {"5-6-5 in a version 5 header",
       {64, 3, 16, 3, 124, {0xF800, 0x07E0, 0x001F, 0}, false, ramp(s565, b565)},
       {5, 6, 5}},
      {"4-4-4",
       {64, 3, 16, 3, 56, {0x0F00, 0x00F0, 0x000F, 0}, false, ramp(s444, b444)},
       {4, 4, 4}},
      {"10-10-10 in 32 bits",
       {1024, 3, 32, 3, 40, {0x3FF00000, 0x000FFC00, 0x000003FF, 0}, false, ramp(s101010, b101010)},
       {10, 10, 10}},
  };
  // Values of n bits and what they widen to.
  const std::vector<std::pair<int, std::vector<std::pair<uint32_t, uint32_t>>>> widened = {
      {4, {{0, 0}, {1, 17}, {8, 136}, {15, 255}}},
      {5, {{0, 0}, {1, 8}, {15, 123}, {16, 132}, {31, 255}}},
      {6, {{0, 0}, {1, 4}, {31, 125}, {32, 130}, {63, 255}}},
      {10, {{0, 0}, {3, 0}, {4, 1}, {512, 128}, {1023, 255}}},
  };
  hostile::TScratchFolder folder("masked");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap b;
    ASSERT_NO_THROW(LoadImageFile(folder.Add("p.bmp", MakeMasked(c.Bmp)), b));
    ASSERT_EQ(b.Width(), c.Bmp.W);
    ASSERT_EQ(b.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (const auto& [bits, values] : widened) {
        if (bits != c.Bits[y]) continue;
        for (const auto& [value, want] : values) {
          const TPixel p = b.Pixel(int(value), y);
          EXPECT_EQ(Channel(p, y), want) << "channel " << y << " value " << value;
          EXPECT_EQ(p & ~(0xFFu << (16 - 8 * y)), 0u) << "channel " << y << " value " << value;
        }
      }
  }
}

TEST(MaskedBmp, OpacityIsLaidOverTheBackgroundUnlessNoPixelHasAny) {
  // 1-5-5-5 with opacity: the left half transparent, the right half opaque white.
  TMasked bmp{8,     2,
              16,    3,
              124,   {0x7C00, 0x03E0, 0x001F, 0x8000},
              false, [](int x, int) { return x < 4 ? 0x7FFFu : 0xFFFFu; }};
  hostile::TScratchFolder folder("masked-alpha");
  const TBytes bytes = MakeMasked(bmp);
  TBitmap file, memory, transparent;
  LoadImageFile(folder.Add("a.bmp", bytes), file, 0x123456);
  LoadImageFromBytes(bytes.data(), bytes.size(), "a.bmp", memory, 0x123456);
  LoadTransparentImageFile(folder.Add("t.bmp", bytes), transparent);
  for (const TBitmap* b : {&file, &memory}) {
    EXPECT_EQ(b->Pixel(1, 0), 0x123456u);
    EXPECT_EQ(b->Pixel(6, 1), 0xFFFFFFu);
  }
  // Kept: opacity in the top byte, colours multiplied by it.
  EXPECT_EQ(transparent.Pixel(1, 0), 0u);
  EXPECT_EQ(transparent.Pixel(6, 1), 0xFFFFFFFFu);
  // A file whose opacity bits are all clear was written without them: it is opaque.
  bmp.Value = [](int x, int) { return x < 4 ? 0x7C00u : 0x001Fu; };
  TBitmap opaque;
  LoadImageFile(folder.Add("o.bmp", MakeMasked(bmp)), opaque, 0x123456);
  EXPECT_EQ(opaque.Pixel(1, 0), 0xFF0000u);
  EXPECT_EQ(opaque.Pixel(6, 1), 0x0000FFu);
}

TEST(MaskedBmp, BrokenFilesAreRefusedByName) {
  const TMasked bmp{20,    10,
                    16,    3,
                    40,    {0xF800, 0x07E0, 0x001F, 0},
                    false, [](int x, int y) { return uint32_t(x * y); }};
  const TBytes whole = MakeMasked(bmp);
  struct TCase {
    const char* Name;
    TBytes Bytes;
    const char* Says;
  };
  TBytes cut = whole;
  cut.resize(cut.size() - 7);
  TBytes farOffset = whole;
  farOffset[10] = 0xFF, farOffset[11] = 0xFF;
  TBytes noWidth = whole;
  noWidth[18] = noWidth[19] = 0;
  TBytes huge = whole;
  huge[20] = huge[24] = 0x7F;  // 8 million pixels each way
  // Shorter than its own info header (found by fuzzing).
  const TBytes shortHeader = {0x42, 0x4d, 0x76, 0x00, 0x00, 0x4a, 0x00, 0x00, 0x00, 0x58,
                              0x36, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00, 0x00, 0x08, 0x00,
                              0x00, 0x00, 0x04, 0x00, 0x20, 0x00, 0x01, 0x00, 0x10, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x40, 0x0b, 0x0b, 0x0b, 0x0b, 0x0b,
                              0x0b, 0x0b, 0x00, 0x00, 0x00, 0x00, 0xff, 0x7f};
  const TCase cases[] = {{"short.bmp", shortHeader, "cut short"},
                         {"cut.bmp", cut, "truncated"},
                         {"far.bmp", farOffset, "truncated"},
                         {"narrow.bmp", noWidth, "0 x 10"},
                         {"huge.bmp", huge, "limit"}};
  hostile::TScratchFolder folder("masked-broken");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (bool fromFile : {true, false}) {
      TBitmap b;
      try {
        if (fromFile)
          LoadImageFile(folder.Add(c.Name, c.Bytes), b);
        else
          LoadImageFromBytes(c.Bytes.data(), c.Bytes.size(), c.Name, b);
        ADD_FAILURE() << "read";
      } catch (const EInvalidGraphic& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(std::string(c.Name) + "\""), std::string::npos) << what;
        EXPECT_NE(what.find(c.Says), std::string::npos) << what;
      }
    }
  }
}

}  // namespace
}  // namespace vx
