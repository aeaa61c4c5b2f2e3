// BMP in its common forms and ICO, written byte by byte here and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "picture/IconGraphic.h"
#include "picture/ImageFile.h"
#include "picture/Picture.h"
#include "raster/Errors.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<unsigned char>;

// Low byte first, as BMP and ICO store their numbers. Bits above the lowest 16 are dropped, so a
// wider value may be passed in.
void Put16(TBytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// The low half goes first, which keeps all four bytes little-endian: 0x3366CC is written as CC 66
// 33 00.
void Put32(TBytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The test picture: 13 × 7, colour index (x + 2y) mod 4 from a four-colour palette, so
// rows differ and are not multiples of the row padding.
constexpr int kW = 13, kH = 7;
// Colours are 0x00RRGGBB. Written with Put32 they become blue, green, red, zero, which is the byte
// order of a BMP palette entry.
constexpr uint32_t kPalette[4] = {0x000000, 0xFF0000, 0x00FF00, 0x3366CC};
// Horizontal neighbours always differ, and row y starts at index 2y mod 4: row 0 runs 0, 1, 2, 3
// and row 1 runs 2, 3, 0, 1. A picture read upside down still matches, since rows 0 and 6 start
// alike, but a row shifted by one does not.
int IndexAt(int x, int y) {
  return (x + 2 * y) % 4;
}

struct TBmpSpec {
  const char* Name;
  int Bits;
  uint32_t Compression;  // 0 RGB, 1 RLE8, 2 RLE4, 3 BITFIELDS
  bool TopDown;
  // Red, green, blue. Written to the file for compression 3 only; the green mask also tells 565
  // from 555, so an empty list means 555 for 16-bit pictures.
  uint32_t Masks[3];
};

// The pixel data is built first because the headers in front of it hold its size. The file is then
// put together as file header, info header, masks if any, palette if any, pixels.
TBytes MakeBmp(const TBmpSpec& s) {
  TBytes pixels;
  // Turns the position of a row in the file into a row of the picture. Bottom-up files store the
  // last row first, so file row 0 is picture row 6.
  auto rowOrder = [&](int i) { return s.TopDown ? i : kH - 1 - i; };
  if (s.Compression == 1 || s.Compression == 2) {
    for (int i = 0; i < kH; ++i) {
      const int y = rowOrder(i);
      for (int x = 0; x < kW;) {
        // A run's length is stored in one byte, hence the limit of 255.
        int run = 1;
        while (x + run < kW && IndexAt(x + run, y) == IndexAt(x, y) && run < 255) ++run;
        if (s.Compression == 1) {
          pixels.push_back(uint8_t(run));
          pixels.push_back(uint8_t(IndexAt(x, y)));
        } else {
          // An RLE4 run alternates two indices; use the pair at x, x + 1.
          const int a = IndexAt(x, y), b = x + 1 < kW ? IndexAt(x + 1, y) : a;
          // Two pixels a run, or one at the end of an odd row. In row 0 the first run is 02 01
          // (indices 0 and 1), the next 02 23, and the single pixel at x = 12 gives 01 00.
          run = std::min(2, kW - x);
          pixels.push_back(uint8_t(run));
          pixels.push_back(uint8_t(a << 4 | b));
        }
        x += run;
      }
      // A zero count is an escape: 0 0 ends a line and 0 1 ends the bitmap, so the last row closes
      // with 0 1 alone.
      pixels.push_back(0);
      pixels.push_back(i == kH - 1 ? 1 : 0);  // end of line, end of bitmap
    }
  } else {
    for (int i = 0; i < kH; ++i) {
      const int y = rowOrder(i);
      TBytes row;
      uint32_t acc = 0;
      int accBits = 0;
      for (int x = 0; x < kW; ++x) {
        const uint32_t c = kPalette[IndexAt(x, y)];
        const uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        if (s.Bits <= 8) {
          // The leftmost pixel ends up in the highest bits: at 4 bits, indices 0 and 1 make the
          // byte 0x01. One-bit pictures can hold two colours only, so the index is reduced to 0 or
          // 1, and the test reduces it the same way.
          acc = acc << s.Bits | uint32_t(s.Bits == 1 ? IndexAt(x, y) % 2 : IndexAt(x, y));
          accBits += s.Bits;
          // Depths of 1, 4 and 8 divide 8 evenly, so the count meets 8 exactly and no pixel is
          // split between bytes.
          if (accBits == 8) row.push_back(uint8_t(acc)), acc = 0, accBits = 0;
        } else if (s.Bits == 16) {
          const bool is565 = s.Compression == 3 && s.Masks[1] == 0x07E0;
          // Example 0x3366CC: as 565 it is 6, 25, 25, giving 0x3339; as 555 it is 6, 12, 25,
          // giving 0x1999. The lowest bits of each channel are lost here, and the test must allow
          // for that.
          const uint32_t v = is565 ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                   : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
          Put16(row, v);
        } else if (s.Bits == 24) {
          row.push_back(uint8_t(b));
          row.push_back(uint8_t(g));
          row.push_back(uint8_t(r));
        } else {
          Put32(row, c);
        }
      }
      // A partly filled byte is moved up so its pixels stay in the high bits: 13 one-bit pixels
      // leave 5 bits, shifted by 3. Rows are then padded to a multiple of four bytes, for example
      // 13 to 16 at 8 bits and 39 to 40 at 24 bits.
      if (accBits > 0) row.push_back(uint8_t(acc << (8 - accBits)));
      while (row.size() % 4 != 0) row.push_back(0);
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
  }
  const bool paletted = s.Bits <= 8;
  // The palette is written at its full size for the depth, four bytes an entry, even though at
  // most four entries are used: 1024 bytes at 8 bits.
  const uint32_t paletteBytes = paletted ? 4u * (1u << s.Bits) : 0;
  const uint32_t maskBytes = s.Compression == 3 ? 12 : 0;
  // Where the pixels begin, counted from the start of the file: 54 at 24 bits, 66 with masks, 1078
  // at 8 bits. It must agree with what is written between here and the pixels.
  const uint32_t offset = 14 + 40 + maskBytes + paletteBytes;
  TBytes b{'B', 'M'};
  Put32(b, offset + uint32_t(pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, kW);
  // A negative height marks a file whose first row is the top one. The cast keeps the two's
  // complement bits.
  Put32(b, uint32_t(s.TopDown ? -kH : kH));
  Put16(b, 1);
  Put16(b, uint32_t(s.Bits));
  Put32(b, s.Compression);
  Put32(b, uint32_t(pixels.size()));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, paletted ? (1u << s.Bits) : 0);
  Put32(b, 0);
  if (s.Compression == 3)
    for (uint32_t m : s.Masks) Put32(b, m);
  // Entries beyond the four test colours are black fillers, so that the palette has as many
  // entries as the header says.
  for (uint32_t i = 0; i < (paletted ? (1u << s.Bits) : 0u); ++i) Put32(b, i < 4 ? kPalette[i] : 0);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Each test gets a directory of its own, named after the process and the test, so runs side by
// side do not overwrite each other's files.
class PictureFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("vx-formats-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Write(const std::string& name, const TBytes& bytes) {
    const std::string p = (FDir / name).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // caller opens the path for reading.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  }
  fs::path FDir;
};

TEST_F(PictureFormats, BmpInAllCommonForms) {
  const TBmpSpec specs[] = {
      {"1 bit", 1, 0, false, {}},
      {"4 bit", 4, 0, false, {}},
      {"8 bit", 8, 0, false, {}},
      {"8 bit top-down", 8, 0, true, {}},
      {"RLE8", 8, 1, false, {}},
      {"RLE4", 4, 2, false, {}},
      {"16 bit 555", 16, 0, false, {}},
      {"16 bit 565", 16, 3, false, {0xF800, 0x07E0, 0x001F}},
      {"24 bit", 24, 0, false, {}},
      {"24 bit top-down", 24, 0, true, {}},
      {"32 bit", 32, 0, false, {}},
      {"32 bit bitfields", 32, 3, false, {0xFF0000, 0xFF00, 0xFF}},
  };
  for (const TBmpSpec& s : specs) {
    SCOPED_TRACE(s.Name);
    TBitmap b;
    ASSERT_NO_THROW(LoadImageFile(Write("p.bmp", MakeBmp(s)), b));
    ASSERT_EQ(b.Width(), kW);
    ASSERT_EQ(b.Height(), kH);
    int bad = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // 1-bit pictures hold only the first two palette entries.
        const int index = s.Bits == 1 ? IndexAt(x, y) % 2 : IndexAt(x, y);
        uint32_t want = kPalette[index];
        // Keeps just the bits a 16-bit pixel can carry: 0x3366CC becomes 0x3064C8 for 565 and
        // 0x3060C8 for 555. The other depths must match in full, including a top byte of zero.
        if (s.Bits == 16) want &= s.Masks[1] == 0x07E0 ? 0xF8FCF8 : 0xF8F8F8;
        const uint32_t got = b.Pixel(x, y);
        // Decoders may widen 5- and 6-bit channels by repeating their top bits.
        const bool close = s.Bits == 16
                               ? ((got ^ want) & (s.Masks[1] == 0x07E0 ? 0xF8FCF8 : 0xF8F8F8)) == 0
                               : got == want;
        // Only the first four wrong pixels of a format are reported, so one broken decoder does
        // not flood the output.
        if (!close && bad++ < 4)
          ADD_FAILURE() << "(" << x << "," << y << ") 0x" << std::hex << got << " want 0x" << want;
      }
  }
}

// An icon with three images; each is a BITMAPINFOHEADER image of doubled height with a
// 32-bit colour part and a 1-bit mask.
TBytes MakeIco(const std::vector<std::pair<int, uint32_t>>& images, int transparentCorner) {
  // The images are built before the directory, which needs their lengths. Each pair is a side
  // length and an 0xAARRGGBB colour; transparentCorner is the side of a clear square at the top
  // left, 0 for none.
  std::vector<TBytes> blobs;
  for (auto [size, colour] : images) {
    TBytes d;
    Put32(d, 40);
    Put32(d, uint32_t(size));
    Put32(d, uint32_t(size * 2));
    Put16(d, 1);
    Put16(d, 32);
    Put32(d, 0);
    Put32(d, 0);
    Put32(d, 0);
    Put32(d, 0);
    Put32(d, 0);
    Put32(d, 0);
    for (int y = size - 1; y >= 0; --y)
      for (int x = 0; x < size; ++x) {
        const bool clear = x < transparentCorner && y < transparentCorner;
        // A colour without opacity bits is opaque.
        Put32(d, clear ? 0u : (colour >> 24 != 0 ? colour : 0xFF000000u | colour));
      }
    // One bit a pixel, rows padded to 32 bits: 4 bytes for sides of 16 and 32, 8 bytes for 48.
    const int maskRow = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y)
      for (int i = 0; i < maskRow; ++i) {
        uint8_t m = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = i * 8 + bit;
          // A set bit means transparent, with the leftmost pixel in the top bit: a corner of 5
          // makes the first byte 0xF8. Bits past the picture's width are padding and stay clear.
          if (x < size && x < transparentCorner && y < transparentCorner) m |= uint8_t(0x80 >> bit);
        }
        d.push_back(m);
      }
    blobs.push_back(d);
  }
  TBytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, uint32_t(images.size()));
  // Image data starts after the 6-byte header and 16 bytes for each directory entry. With three
  // images the first is at 54; a 16-pixel one takes 40 + 1024 + 64 = 1128 bytes, so the next is at
  // 1182.
  uint32_t offset = 6 + 16 * uint32_t(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    b.push_back(uint8_t(images[i].first));
    b.push_back(uint8_t(images[i].first));
    b.push_back(0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, uint32_t(blobs[i].size()));
    Put32(b, offset);
    offset += uint32_t(blobs[i].size());
  }
  // The order must be that of the directory, since the offsets were added up that way.
  for (const TBytes& d : blobs) b.insert(b.end(), d.begin(), d.end());
  return b;
}

TEST_F(PictureFormats, IconShowsItsLargestImageOverTheBackground) {
  const std::string path =
      Write("i.ico", MakeIco({{16, 0xFF0000}, {48, 0x00FF00}, {32, 0x0000FF}}, 5));
  TBitmap b;
  LoadImageFile(path, b, 0x123456);
  ASSERT_EQ(b.Width(), 48);
  ASSERT_EQ(b.Height(), 48);
  EXPECT_EQ(b.Pixel(20, 20), 0x00FF00u);
  EXPECT_EQ(b.Pixel(0, 0), 0x123456u);
  EXPECT_EQ(b.Pixel(4, 4), 0x123456u);
  // The first pixel right of the clear 5 × 5 corner; with (4, 4) above it pins the edge exactly.
  EXPECT_EQ(b.Pixel(5, 4), 0x00FF00u);
}

// The picture container reads the same files through the graphics registered for their
// extensions, in any letter case: BMP as an opaque bitmap, ICO keeping its transparency.
TEST_F(PictureFormats, PictureReadsBmpAndIcoByExtension) {
  for (const char* name : {"p.bmp", "P.BMP"}) {
    SCOPED_TRACE(name);
    const std::string path = Write(name, MakeBmp({"RLE8", 8, 1, false, {}}));
    TPicture picture;
    picture.LoadFromFile(path);
    auto* graphic = dynamic_cast<TBitmapGraphic*>(picture.Graphic());
    ASSERT_NE(graphic, nullptr);
    TBitmap direct;
    LoadImageFile(path, direct);
    EXPECT_TRUE(test::SameImage(test::TImage(direct), graphic->Bitmap()));
  }

  const std::string path =
      Write("I.Ico", MakeIco({{16, 0xFF0000}, {48, 0x80FF0000}, {32, 0x0000FF}}, 5));
  TPicture picture;
  picture.LoadFromFile(path);
  auto* icon = dynamic_cast<TIconGraphic*>(picture.Graphic());
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->Transparent());
  ASSERT_EQ(picture.Width(), 48);
  ASSERT_EQ(picture.Height(), 48);
  // Half-transparent red, premultiplied; the corner fully transparent.
  EXPECT_EQ(icon->Image().Pixel(20, 20), 0x80800000u);
  EXPECT_EQ(icon->Image().Pixel(4, 4) >> 24, 0u);

  // Drawn over a colour, at its size and stretched: the colour shows through.
  TBitmap canvas(60, 50);
  canvas.Fill(0x000000FF);
  // The icon covers columns 2 to 49 and rows 1 to 48. Canvas (6, 5) is therefore icon (4, 4), the
  // last clear pixel, (7, 5) is icon (5, 4), and (50, 48) lies just outside.
  Draw(canvas.Canvas(), 2, 1, *icon);
  EXPECT_EQ(canvas.Pixel(2, 1), 0x000000FFu);
  EXPECT_EQ(canvas.Pixel(6, 5), 0x000000FFu);
  EXPECT_EQ(canvas.Pixel(7, 5), 0x0080007Fu);  // 0x80 + 0, 0 + 0, 0 + 255·127/255
  EXPECT_EQ(canvas.Pixel(49, 48), 0x0080007Fu);
  EXPECT_EQ(canvas.Pixel(50, 48), 0x000000FFu);
  canvas.Fill(0x00FFFFFF);
  StretchDraw(canvas.Canvas(), {0, 0, 24, 24}, *icon);
  EXPECT_EQ(canvas.Pixel(1, 1), 0x00FFFFFFu);  // source (3, 3): transparent
  // Red is 0x80 + 127 = 255; green and blue are 0 + 127 = 0x7F.
  EXPECT_EQ(canvas.Pixel(3, 3), 0x00FF7F7Fu);  // source (7, 7): half red over white
  EXPECT_EQ(canvas.Pixel(24, 24), 0x00FFFFFFu);

  // A copy is independent of the original and draws the same.
  TPicture copy;
  copy.Assign(picture);
  // The copy must keep the concrete type, or its transparency would be lost.
  ASSERT_NE(dynamic_cast<TIconGraphic*>(copy.Graphic()), nullptr);
  EXPECT_TRUE(test::SameImage(test::TImage(icon->Image()),
                              dynamic_cast<TIconGraphic*>(copy.Graphic())->Image()));

  for (const char* ext : {"jpg", "JPEG", "bmp", "Ico", "png"})
    EXPECT_TRUE(TPicture::SupportsExtension(ext)) << ext;
}

TEST_F(PictureFormats, BrokenBmpAndIcoAreErrors) {
  TBytes bmp = MakeBmp({"8 bit", 8, 0, false, {}});
  // The whole file has 1078 + 7 · 16 = 1190 bytes, so the cut at 595 falls inside the palette and
  // no pixels are left.
  bmp.resize(bmp.size() / 2);
  TBytes ico = MakeIco({{16, 0xFF0000}}, 0);
  // The directory ends at byte 22 and stays whole; the image it points to breaks off after 8 bytes
  // of its header.
  ico.resize(30);
  for (const auto& [name, bytes] : {std::pair{"cut.bmp", bmp}, {"cut.ico", ico}}) {
    TBitmap b;
    const std::string path = Write(name, bytes);
    try {
      LoadImageFile(path, b);
      ADD_FAILURE() << name << " was accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    TPicture picture;
    try {
      picture.LoadFromFile(path);
      ADD_FAILURE() << name << " was accepted by the picture";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // A failed load must not leave a half-read graphic behind in a picture that was empty.
    EXPECT_EQ(picture.Graphic(), nullptr);
  }
}

}  // namespace
}  // namespace vx
