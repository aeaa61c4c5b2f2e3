// Pictures come upright: the orientation a camera records in a JPEG's Exif segment is
// applied by the JPEG reader, and a missing or broken segment never stops a picture.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "picture/ImageFile.h"
#include "picture/Orientation.h"
#include "raster/Errors.h"
#include "tests/picture/JpegWriter.h"

namespace vx {
namespace {

using test::ExifSegment;
using test::TBytes;
using test::WriteTestJpeg;

// A 40 × 24 upright test card of 5 × 3 blocks of 8 × 8 pixels, each block its own colour,
// far enough apart that JPEG's small errors cannot make one look like another.
constexpr int32_t kW = 40, kH = 24, kBlock = 8;

TPixel BlockColour(int32_t bx, int32_t by) {
  const uint32_t i = uint32_t(by * (kW / kBlock) + bx);
  return TPixel((i * 53 % 5) * 60) << 16 | TPixel((i * 17 % 5) * 60) << 8 |
         TPixel((i % 3) * 120 + 10);
}

TPixel Upright(int32_t x, int32_t y) {
  return BlockColour(x / kBlock, y / kBlock);
}

// Where stored pixel (sx, sy) of a W × H stored picture lies in the upright picture, by the
// Exif definition of each orientation: which side of the upright picture stored row 0 and
// stored column 0 are.
void UprightPlace(int orientation, int32_t W, int32_t H, int32_t sx, int32_t sy, int32_t& ux,
                  int32_t& uy) {
  switch (orientation) {
    case 1:
      ux = sx, uy = sy;
      return;  // row 0 top, column 0 left
    case 2:
      ux = W - 1 - sx, uy = sy;
      return;  // row 0 top, column 0 right
    case 3:
      ux = W - 1 - sx, uy = H - 1 - sy;
      return;  // row 0 bottom, column 0 right
    case 4:
      ux = sx, uy = H - 1 - sy;
      return;  // row 0 bottom, column 0 left
    case 5:
      ux = sy, uy = sx;
      return;  // row 0 left, column 0 top
    case 6:
      ux = H - 1 - sy, uy = sx;
      return;  // row 0 right, column 0 top
    case 7:
      ux = H - 1 - sy, uy = W - 1 - sx;
      return;  // row 0 right, column 0 bottom
    case 8:
      ux = sy, uy = W - 1 - sx;
      return;  // row 0 left, column 0 bottom
  }
  FAIL() << "orientation " << orientation;
}

// What a camera stores for the upright card when it records `orientation`.
void StoredCard(int orientation, TBitmap& stored) {
  const bool swap = orientation >= 5;
  stored.SetSize(swap ? kH : kW, swap ? kW : kH);
  for (int32_t sy = 0; sy < stored.Height(); ++sy)
    for (int32_t sx = 0; sx < stored.Width(); ++sx) {
      int32_t ux = 0, uy = 0;
      UprightPlace(orientation, stored.Width(), stored.Height(), sx, sy, ux, uy);
      stored.SetPixel(sx, sy, Upright(ux, uy));
    }
}

int Channel(TPixel p, int shift) {
  return int(p >> shift & 0xFF);
}

// Every pixel within JPEG's small error of the upright card scaled to the bitmap's size.
void ExpectUprightCard(const TBitmap& b, int32_t scale = 1) {
  ASSERT_EQ(b.Width(), kW / scale);
  ASSERT_EQ(b.Height(), kH / scale);
  int wrong = 0;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      const TPixel want = Upright(x * scale, y * scale), got = b.Pixel(x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(Channel(want, shift) - Channel(got, shift)) > 12) ++wrong;
      EXPECT_EQ(got >> 24, 0u);
    }
  EXPECT_EQ(wrong, 0);
}

TEST(Orientation, EveryExifOrientationReadsUpright) {
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE("orientation " + std::to_string(o));
    TBitmap stored;
    StoredCard(o, stored);
    for (bool bigEndian : {false, true}) {
      const TBytes jpeg = WriteTestJpeg(stored, {ExifSegment(o, bigEndian)});
      TBitmap b;
      DecodeJpeg(jpeg.data(), jpeg.size(), "card.jpg", b);
      ExpectUprightCard(b);
      TBitmap fromBytes;
      LoadImageFromBytes(jpeg.data(), jpeg.size(), "card.jpg", fromBytes);
      ExpectUprightCard(fromBytes);
    }
  }
}

// Decoded at a quarter of its size (DCT scaling), a turned picture still comes upright;
// the size asked for is the upright one.
TEST(Orientation, ScaledDecodingTurnsTheSmallerPicture) {
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE("orientation " + std::to_string(o));
    TBitmap stored;
    StoredCard(o, stored);
    const TBytes jpeg = WriteTestJpeg(stored, {ExifSegment(o)});
    int32_t toldW = 0, toldH = 0;
    TBitmap b;
    DecodeJpeg(jpeg.data(), jpeg.size(), "card.jpg", b, [&](int32_t w, int32_t h) {
      toldW = w, toldH = h;
      return TPictureSize{kW / 4, kH / 4};
    });
    EXPECT_EQ(toldW, kW);
    EXPECT_EQ(toldH, kH);
    // 1/4 is 2/8, the smallest scale that gives 10 × 6.
    ExpectUprightCard(b, 4);
  }
}

// The smallest scale of the eight that is not below the size asked for; a size the picture
// does not reach leaves it whole.
TEST(Orientation, ScaledDecodingPicksTheSmallestScaleNotBelowTheSize) {
  TBitmap card(kW, kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) card.SetPixel(x, y, Upright(x, y));
  const TBytes jpeg = WriteTestJpeg(card);
  TBitmap whole;
  DecodeJpeg(jpeg.data(), jpeg.size(), "card.jpg", whole);
  struct TCase {
    TPictureSize Least;
    int32_t W, H;
  };
  // Scale M/8 gives ⌈40·M/8⌉ × ⌈24·M/8⌉.
  for (const TCase& c : {TCase{{1, 1}, 5, 3}, TCase{{6, 3}, 10, 6}, TCase{{5, 4}, 10, 6},
                         TCase{{16, 9}, 20, 12}, TCase{{36, 20}, 40, 24}, TCase{{39, 1}, 40, 24},
                         TCase{{41, 25}, 40, 24}, TCase{{0, 0}, 5, 3}}) {
    SCOPED_TRACE(std::to_string(c.Least.Width) + " x " + std::to_string(c.Least.Height));
    TBitmap b;
    DecodeJpeg(jpeg.data(), jpeg.size(), "card.jpg", b, [&](int32_t, int32_t) { return c.Least; });
    EXPECT_EQ(b.Width(), c.W);
    EXPECT_EQ(b.Height(), c.H);
    if (c.W == kW) {
      EXPECT_EQ(0, std::memcmp(b.Bits(), whole.Bits(), whole.ByteSize()));
    }
  }
}

// Segments the reader must survive: each gives the orientation shown, and nothing is read
// outside the segment (the bytes lie in a block of exactly their size, for ASan).
TEST(Orientation, BrokenExifSegmentsAreIgnored) {
  auto withBytes = [](TBytes s, size_t at, std::initializer_list<unsigned char> bytes) {
    if (s.size() < at + bytes.size()) s.resize(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), s.begin() + std::ptrdiff_t(at));
    return s;
  };
  const TBytes good = ExifSegment(6);
  const size_t tiff = 6, directory = tiff + 8, second = directory + 2 + 12;
  auto cut = [&](size_t n) { return TBytes(good.begin(), good.begin() + std::ptrdiff_t(n)); };
  struct TCase {
    const char* What;
    TBytes Segment;
    int Orientation;
  };
  const TCase cases[] = {
      {"a good segment", good, 6},
      {"XMP, not Exif", {'h', 't', 't', 'p', ':', '/', '/', 'n', 's'}, 0},
      {"empty", {}, 0},
      {"only the Exif name", cut(6), 1},
      {"the TIFF header cut short", cut(10), 1},
      {"the directory's count cut short", cut(directory + 1), 1},
      {"the orientation entry cut short", cut(second + 10), 1},
      {"everything but the next-directory link", cut(second + 12), 6},
      {"an unknown byte order", withBytes(good, tiff, {'I', 'M'}), 1},
      {"not TIFF's 42", withBytes(good, tiff + 2, {43, 0}), 1},
      {"the directory past the end", withBytes(good, tiff + 4, {0xF0, 0xFF, 0, 0}), 1},
      {"the directory at the very end",
       withBytes(good, tiff + 4, {uint8_t(good.size() - tiff), 0, 0, 0}), 1},
      {"the directory inside the header (a loop)", withBytes(good, tiff + 4, {0, 0, 0, 0}), 1},
      {"the directory at offset 4 (a loop)", withBytes(good, tiff + 4, {4, 0, 0, 0}), 1},
      {"65535 entries claimed, two there", withBytes(good, directory, {0xFF, 0xFF}), 6},
      {"65535 entries claimed, two there, no orientation",
       withBytes(withBytes(good, directory, {0xFF, 0xFF}), second, {0x13, 0x01}), 1},
      {"the next directory is itself", withBytes(good, second + 12, {8, 0, 0, 0}), 6},
      {"orientation 0", withBytes(good, second + 8, {0, 0}), 1},
      {"orientation 9", withBytes(good, second + 8, {9, 0}), 1},
      {"orientation 65535", withBytes(good, second + 8, {0xFF, 0xFF}), 1},
      {"orientation as a LONG", withBytes(good, second + 2, {4, 0}), 1},
      {"orientation with a count of 0", withBytes(good, second + 4, {0, 0, 0, 0}), 1},
      {"no orientation entry", withBytes(good, second, {0x13, 0x01}), 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::unique_ptr<unsigned char[]> exact(new unsigned char[c.Segment.size() + 1]);
    std::copy(c.Segment.begin(), c.Segment.end(), exact.get());
    EXPECT_EQ(ExifOrientation(c.Segment.empty() ? nullptr : exact.get(), c.Segment.size()),
              c.Orientation);
    // The whole picture: read, upright when the segment says so, as stored otherwise.
    TBitmap stored;
    StoredCard(c.Orientation == 6 ? 6 : 1, stored);
    const TBytes jpeg = WriteTestJpeg(stored, {c.Segment});
    TBitmap b;
    ASSERT_NO_THROW(DecodeJpeg(jpeg.data(), jpeg.size(), "card.jpg", b));
    ExpectUprightCard(b);
  }
}

// The first Exif segment decides; XMP before it does not count, a second Exif does not.
TEST(Orientation, TheFirstExifSegmentDecides) {
  TBitmap stored;
  StoredCard(8, stored);
  const TBytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 0};
  for (const std::vector<TBytes>& segments :
       {std::vector<TBytes>{xmp, ExifSegment(8)},
        std::vector<TBytes>{ExifSegment(8), ExifSegment(3)}}) {
    const TBytes jpeg = WriteTestJpeg(stored, segments);
    TBitmap b;
    DecodeJpeg(jpeg.data(), jpeg.size(), "card.jpg", b);
    ExpectUprightCard(b);
  }
}

// A file that ends inside its Exif segment is broken like any other truncated JPEG: an
// error that names it, no crash, nothing read past the end.
TEST(Orientation, AFileEndingInsideItsExifSegmentIsReportedTruncated) {
  TBitmap stored;
  StoredCard(6, stored);
  const TBytes jpeg = WriteTestJpeg(stored, {ExifSegment(6)});
  // SOI (2), APP0 JFIF (18), then the APP1 marker and length (4) and part of the segment.
  for (size_t keep : {size_t(22), size_t(24), size_t(30), size_t(40)}) {
    SCOPED_TRACE(keep);
    std::unique_ptr<unsigned char[]> exact(new unsigned char[keep]);
    std::copy(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(keep), exact.get());
    TBitmap b;
    try {
      DecodeJpeg(exact.get(), keep, "cut.jpg", b);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("\"cut.jpg\""), std::string::npos) << e.what();
    }
    EXPECT_TRUE(b.Empty());
  }
}

// Formats Qt reads that record an orientation (TIFF) come upright too. Qt writes TIFF only
// with its image format plugins installed.
TEST(Orientation, QtFormatsWithAnOrientationReadUpright) {
  if (!QImageWriter::supportedImageFormats().contains("tiff"))
    GTEST_SKIP() << "Qt cannot write TIFF here (no image format plugins)";
  TBitmap stored;
  StoredCard(6, stored);
  const QImage image(reinterpret_cast<const uchar*>(stored.Bits()), stored.Width(), stored.Height(),
                     stored.Width() * 4, QImage::Format_RGB32);
  QByteArray tiff;
  QBuffer buffer(&tiff);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "tiff");
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  TBitmap b;
  LoadImageFromBytes(reinterpret_cast<const unsigned char*>(tiff.constData()), size_t(tiff.size()),
                     "card.tiff", b);
  ExpectUprightCard(b);
}

}  // namespace
}  // namespace vx
