// Pictures read from memory: the same pixels and the same refusals as from a file, with
// the given name in the messages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Errors.h"
#include "Fixture.h"
#include "HostileFiles.h"
#include "ImageFile.h"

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

}  // namespace
}  // namespace vx
