/*
 * Exercises loading and saving of picture files through real files on disk. Each test writes its
 * inputs into a scratch folder that the fixture makes and removes, calls SaveImageFile or
 * LoadImageFile, and compares pixels, raw bytes or the text of the error. Inputs come from Qt,
 * from libjpeg directly, or from bytes patched by hand, so the loader is not only tested against
 * its own writer. Exact formats are compared exactly, JPEG and blended pixels within a few levels.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/ImageFile.h"
#include "raster/Errors.h"
#include "tests/hostile/HostileFiles.h"
#include "tests/support/Fixture.h"

#include <jpeglib.h>

namespace vx {
namespace {

namespace fs = std::filesystem;

class ImageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart when several run at once, even from the
    // same binary.
    FDir = fs::temp_directory_path() /
           ("vx-imagefile-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Path(const std::string& name) const { return (FDir / name).string(); }

  // The stream is a temporary, so the file is flushed and closed before this returns and can be
  // loaded at once.
  void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<unsigned char> ReadBytes(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // A JPEG of four flat colour blocks, written by Qt's own JPEG writer.
  std::string WriteJpeg(const std::string& name, int w, int h,
                        QImage::Format format = QImage::Format_RGB32) const {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.setPixel(x, y,
                     x < w / 2 ? (y < h / 2 ? 0xFF2040E0u : 0xFF30C050u)
                               : (y < h / 2 ? 0xFFE0E0E0u : 0xFF101010u));
    if (format != QImage::Format_RGB32) img = img.convertToFormat(format);
    // EXPECT rather than ASSERT: a fatal assertion returns void, which a function returning a
    // string cannot do.
    EXPECT_TRUE(img.save(QString::fromStdString(Path(name)), "JPEG", 95));
    return Path(name);
  }

  fs::path FDir;
};

TEST_F(ImageFile, LosslessFormatsRoundTripEveryPixel) {
  // An odd width shows up row padding mistakes: at 3 bytes a pixel, 37 pixels take 111 bytes,
  // which BMP pads to 112.
  TBitmap b(37, 21);
  test::FillUnique(b, test::kNewTag);
  for (const char* name : {"a.png", "a.bmp"}) {
    SCOPED_TRACE(name);
    SaveImageFile(Path(name), b);
    TBitmap back;
    LoadImageFile(Path(name), back);
    EXPECT_TRUE(test::SameImage(test::TImage(b), back));
  }
}

TEST_F(ImageFile, PpmHasItsHeaderAndRgbBytes) {
  TBitmap b(2, 1);
  b.SetPixel(0, 0, 0x112233);
  b.SetPixel(1, 0, 0xAABBCC);
  SaveImageFile(Path("a.ppm"), b);
  // The pixel bytes are appended as a C string, so none of them may be zero or the expected text
  // would end early.
  const std::string expected = std::string("P6\n2 1\n255\n") + "\x11\x22\x33\xAA\xBB\xCC";
  const auto bytes = ReadBytes("a.ppm");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
}

TEST_F(ImageFile, JpegDecodesToTheRightColours) {
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
    const std::string path = WriteJpeg("c.jpg", 64, 48, format);
    TBitmap b;
    LoadImageFile(path, b);
    ASSERT_EQ(b.Width(), 64);
    ASSERT_EQ(b.Height(), 48);
    const QImage ref = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    // One point in each colour block, well away from the edges at x = 32 and y = 24, where JPEG
    // blurs neighbouring colours together.
    for (auto [x, y] : {std::pair{5, 5}, {50, 5}, {5, 40}, {60, 44}}) {
      const TPixel p = b.Pixel(x, y);
      const QRgb q = ref.pixel(x, y);
      EXPECT_NEAR(int((p >> 16) & 0xFF), qRed(q), 2) << x << "," << y;
      EXPECT_NEAR(int((p >> 8) & 0xFF), qGreen(q), 2);
      EXPECT_NEAR(int(p & 0xFF), qBlue(q), 2);
      EXPECT_EQ(p >> 24, 0u);
    }
  }
}

TEST_F(ImageFile, CmykJpegBecomesRgb) {
  // Adobe-style (inverted) CMYK: 255 means no ink. Left half red, right half dark grey.
  const int w = 16, h = 8;
  std::vector<unsigned char> cmyk(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &cmyk[(size_t(y) * w + x) * 4];
      const bool red = x < w / 2;
      // With inverted values a channel is ink × black / 255: the left half gives red 255 × 255 /
      // 255 = 255 and green 0, the right half 255 × 64 / 255 = 64.
      p[0] = 255, p[1] = red ? 0 : 255, p[2] = red ? 0 : 255, p[3] = red ? 255 : 64;
    }
  std::FILE* f = std::fopen(Path("cmyk.jpg").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager must be in place before the compressor is created, since creation itself may
  // report through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  // Defaults are derived from in_color_space, so that is set first; for CMYK they keep four
  // components and write an Adobe marker. Quality follows, as this call resets it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < h; ++y) {
    JSAMPROW row = &cmyk[size_t(y) * w * 4];
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Writes out what is still buffered, so it must come before fclose.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
  TBitmap b;
  LoadImageFile(Path("cmyk.jpg"), b);
  ASSERT_EQ(b.Width(), w);
  const TPixel red = b.Pixel(2, 2), grey = b.Pixel(13, 5);
  EXPECT_NEAR(int((red >> 16) & 0xFF), 255, 3);
  EXPECT_NEAR(int((red >> 8) & 0xFF), 0, 3);
  EXPECT_NEAR(int(red & 0xFF), 0, 3);
  EXPECT_NEAR(int((grey >> 16) & 0xFF), 64, 3);
  EXPECT_NEAR(int(grey & 0xFF), 64, 3);
  EXPECT_EQ(red >> 24, 0u);
}

TEST_F(ImageFile, TransparencyIsLaidOverTheBackground) {
  QImage img(4, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, 0x00FF0000);  // transparent
  img.setPixel(1, 0, 0xFF00FF00);  // opaque green
  img.setPixel(2, 0, 0x80FFFFFF);  // half white
  img.setPixel(3, 0, 0xFF0000FF);
  ASSERT_TRUE(img.save(QString::fromStdString(Path("t.png"))));
  TBitmap b;
  LoadImageFile(Path("t.png"), b, 0x000080);
  EXPECT_EQ(b.Pixel(0, 0), 0x000080u);
  EXPECT_EQ(b.Pixel(1, 0), 0x00FF00u);
  EXPECT_EQ(b.Pixel(3, 0), 0x0000FFu);
  // Opacity 0x80 is 128 of 255: red becomes 255 × 128 / 255 = 128, and blue adds 128 × 127 / 255,
  // about 64, from the background, giving 192 or 0xC0.
  EXPECT_NEAR(int((b.Pixel(2, 0) >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(int(b.Pixel(2, 0) & 0xFF), 0xC0, 2);
}

using hostile::PatchJpegSize;

TEST_F(ImageFile, BrokenFilesGiveAnErrorNamingFileAndProblem) {
  WriteJpeg("good.jpg", 64, 48);
  auto good = ReadBytes("good.jpg");
  WriteBytes("empty.jpg", {});
  WriteBytes("garbage.jpg", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
  WriteBytes("truncated.jpg",
             std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2));
  // Twenty bytes hold just the start marker (2) and the JFIF segment (18), so no picture size has
  // been given yet.
  WriteBytes("header-only.jpg", std::vector<unsigned char>(good.begin(), good.begin() + 20));
  auto huge = good;
  // 65500 is the longest side libjpeg accepts; both sides together claim about 4.29 billion
  // pixels.
  PatchJpegSize(huge, 65500, 65500);
  WriteBytes("huge.jpg", huge);
  auto corrupt = good;
  // Stops short of the last two bytes so that the end marker survives and the damage lies inside
  // the file, not at its end.
  for (size_t i = corrupt.size() / 3; i < corrupt.size() - 2; i += 7) corrupt[i] = 0xFF;
  WriteBytes("corrupt.jpg", corrupt);
  std::vector<unsigned char> bmp{'B', 'M'};
  // A 14-byte file header and a 40-byte info header with no pixel data after them; the fields are
  // little-endian, so A0 86 01 is 0x186A0 = 100000.
  bmp.resize(54, 0);
  bmp[10] = 54;
  bmp[14] = 40;
  bmp[18] = 0xA0, bmp[19] = 0x86, bmp[20] = 0x01;  // 100000 wide
  bmp[22] = 0xA0, bmp[23] = 0x86, bmp[24] = 0x01;  // 100000 tall
  bmp[26] = 1;
  bmp[28] = 24;
  WriteBytes("huge.bmp", bmp);
  fs::create_directories(Path("folder.jpg"));

  struct TCase {
    const char* Name;
    // Text the message must contain; an empty one is found in any message, which leaves just the
    // path to check.
    const char* Reason;
  };
  const TCase cases[] = {{"missing.jpg", "No such file"},
                         {"empty.jpg", "empty"},
                         {"garbage.jpg", ""},
                         {"truncated.jpg", "truncated"},
                         {"header-only.jpg", ""},
                         {"huge.jpg", "limit"},
                         {"corrupt.jpg", ""},
                         {"huge.bmp", ""},
                         {"folder.jpg", "folder"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap b;
    try {
      LoadImageFile(Path(c.Name), b);
      // A corrupt JPEG may still decode to a picture; it must then have the right size.
      if (std::string(c.Name) == "corrupt.jpg") {
        EXPECT_EQ(b.Width(), 64);
        // Either outcome is accepted for this file: a decoded picture ends here, while an error
        // goes to the catch below and must still name the file.
        continue;
      }
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(Path(c.Name)), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.Reason), std::string::npos) << msg;
    }
  }
}

TEST_F(ImageFile, UnknownOutputTypeIsRefused) {
  TBitmap b(2, 2);
  EXPECT_THROW(SaveImageFile(Path("a.gif"), b), EInvalidGraphic);
  // The type is supported here, but the parent folders do not exist, so saving must fail rather
  // than pass silently.
  EXPECT_THROW(SaveImageFile(Path("no/such/dir/a.bmp"), b), EInvalidGraphic);
  // The extension is lower-cased and taken from the last path component, so dots in folder names
  // do not count.
  EXPECT_EQ(FileExtension("x/y.Z/A.PnG"), "png");
  EXPECT_EQ(FileExtension("dir.d/file"), "");
}

}  // namespace
}  // namespace vx
