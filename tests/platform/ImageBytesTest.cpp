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
      {"hollow.bmp", hostile::BmpClaiming(4000, 3000)}};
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
