// Pictures read from memory: the same pixels and the same refusals as from a file, with
// the given name in the messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/ImageFile.h"
#include "raster/Errors.h"
#include "tests/hostile/HostileFiles.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using hostile::TBytes;

TEST(ImageBytes, ReadsWhatTheFileReaderReads) {
  hostile::TScratchFolder folder("bytes");
  const std::pair<const char*, TBytes> pictures[] = {
      {"a.jpg", hostile::Encoded("JPEG")},  {"a.bmp", hostile::Encoded("BMP")},
      {"a.ico", hostile::Encoded("ICO")},   {"a.png", hostile::Encoded("PNG")},
      {"png.bmp", hostile::Encoded("PNG")}, {"bmp.ico", hostile::Encoded("BMP", 5, 3)}};
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    TBitmap fromFile, fromBytes;
    LoadImageFile(folder.Add(name, bytes), fromFile, 0x123456);
    LoadImageFromBytes(bytes.data(), bytes.size(), name, fromBytes, 0x123456);
    ASSERT_FALSE(fromFile.Empty());
    EXPECT_TRUE(test::SameImage(test::TImage(fromFile), fromBytes));
  }
}

TEST(ImageBytes, RefusesWhatTheFileReaderRefusesNamingTheGivenName) {
  const std::pair<const char*, TBytes> broken[] = {
      {"empty.bmp", {}},
      {"cut.jpg", hostile::Truncated(hostile::Encoded("JPEG"))},
      {"cut.bmp", hostile::Truncated(hostile::Encoded("BMP"))},
      {"noise.ico", hostile::Garbage(500)},
      {"huge.jpg", hostile::JpegClaiming(65500, 65500)},
      {"huge.bmp", hostile::BmpClaiming(100000, 100000)},
      {"hollow.bmp", hostile::BmpClaiming(4000, 3000)},
      // Found by fuzzing: 36 bytes with a 13-byte header, read as a core header claiming
      // 16640 x 8192 pixels of 1 bit from far beyond the end.
      {"fuzzed.bmp", {0x42, 0x4D, 0x4A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x28, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00, 0x20, 0x01, 0x00,
                      0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x61, 0x0F, 0x00, 0xBE, 0xBE}}};
  for (const auto& [name, bytes] : broken) {
    SCOPED_TRACE(name);
    TBitmap b;
    try {
      LoadImageFromBytes(bytes.data(), bytes.size(), std::string("memory:") + name, b);
      ADD_FAILURE() << "read";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"memory:") + name + "\""),
                std::string::npos)
          << e.what();
    }
  }
}

// A run-length coded BMP of 64 x 64 pixels, 8 bits each, every palette entry a colour of
// its own; its stream paints the first 10 pixels of the bottom row with entry 3 and ends.
TBytes SparseRle8Bmp() {
  TBytes b;
  test::Put16(b, 0x4D42);
  test::Put32(b, 0);
  test::Put32(b, 0);
  test::Put32(b, 14 + 40 + 256 * 4);
  test::Put32(b, 40);
  test::Put32(b, 64);
  test::Put32(b, 64);
  test::Put16(b, 1);
  test::Put16(b, 8);
  test::Put32(b, 1);  // RLE8
  for (int i = 0; i < 5; ++i) test::Put32(b, 0);
  for (uint32_t i = 0; i < 256; ++i) test::Put32(b, i << 16 | (255 - i) << 8 | (i ^ 0x5A));
  for (uint8_t v : {10, 3, 0, 1}) b.push_back(v);  // a run of 10 of entry 3, end of picture
  return b;
}

TEST(ImageBytes, PixelsARunLengthBmpSkipsTakeThePalettesFirstColour) {
  hostile::TScratchFolder folder("rle");
  const TBytes bytes = SparseRle8Bmp();
  const std::string path = folder.Add("sparse.bmp", bytes);
  const TPixel first = 0x00FF5A, third = 0x03FC59;
  for (bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "file" : "bytes");
    // Memory that held something else, where the picture's memory may come from.
    for (int i = 0; i < 8; ++i) {
      void* p = std::malloc(64 * 64);
      std::memset(p, 0xAB, 64 * 64);
      std::free(p);
    }
    TBitmap b;
    if (fromFile)
      LoadImageFile(path, b);
    else
      LoadImageFromBytes(bytes.data(), bytes.size(), "sparse.bmp", b);
    ASSERT_EQ(b.Width(), 64);
    ASSERT_EQ(b.Height(), 64);
    int wrong = 0;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x)
        wrong += (b.Pixel(x, y) & 0xFFFFFF) != (y == 63 && x < 10 ? third : first);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace vx
