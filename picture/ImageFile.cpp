#include "picture/ImageFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jerror.h>
#include <jpeglib.h>

#include "picture/MaskedBmp.h"
#include "picture/Orientation.h"
#include "raster/Errors.h"

namespace vx {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw EInvalidGraphic("Cannot read picture \"" + path + "\": " + why);
}

std::string TooLarge(uint64_t w, uint64_t h) {
  return "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
         " pixels, more than the limit of " + std::to_string(kMaxBitmapPixels) + " pixels";
}

// A JPEG file longer than the largest bitmap is refused rather than read into memory: no
// picture we can show needs that much.
constexpr uint64_t kMaxFileBytes = kMaxBitmapPixels * sizeof(TPixel);

// The first `most` bytes of the file (all of it when it is shorter).
std::vector<unsigned char> ReadFileBytes(const std::string& path, uint64_t most) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) Fail(path, std::strerror(errno));
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> close(f, &std::fclose);
  struct stat st {};
  const bool known = ::fstat(::fileno(f), &st) == 0;
  if (known && S_ISDIR(st.st_mode)) Fail(path, "it is a folder, not a file");
  // A regular file is read in one go; anything else grows as it comes.
  std::vector<unsigned char> data(size_t(std::min<uint64_t>(
      most, known && S_ISREG(st.st_mode) ? uint64_t(st.st_size) + 1 : uint64_t(1) << 16)));
  size_t size = 0;
  for (;;) {
    if (size == data.size()) {
      if (size >= most) break;
      data.resize(
          size_t(std::min<uint64_t>(most, std::max<uint64_t>(2 * uint64_t(size), 1 << 16))));
    }
    const size_t n = std::fread(data.data() + size, 1, data.size() - size, f);
    size += n;
    if (n == 0) {
      if (std::ferror(f)) Fail(path, std::string("read error: ") + std::strerror(errno));
      break;
    }
  }
  data.resize(size);
  return data;
}

struct TJpegError {
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
  bool Truncated;
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->Message);
  std::longjmp(err->Jump, 1);
}

void JpegEmitMessage(j_common_ptr cinfo, int level) {
  // A file that ends early is decoded by libjpeg as grey; we report it as broken instead.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    err->Truncated = true;
  }
}

}  // namespace

std::string FileExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

namespace {

struct TJpegClient {
  int Orientation = 0;  // 0 until an Exif segment has been seen
};

// Reads an APP1 segment in place: the first Exif segment gives the orientation. The source
// holds the whole file, so a segment that is all there lies in one piece; one cut short by
// the end of the file is skipped like any other, and libjpeg then reports the early end.
boolean ReadApp1(j_decompress_ptr cinfo) {
  jpeg_source_mgr* src = cinfo->src;
  auto next = [&]() -> unsigned {
    if (src->bytes_in_buffer == 0) (*src->fill_input_buffer)(cinfo);
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
  };
  const unsigned high = next();
  const long length = long(high << 8 | next()) - 2;
  if (length <= 0) return TRUE;
  auto* client = static_cast<TJpegClient*>(cinfo->client_data);
  if (client->Orientation == 0 && src->bytes_in_buffer >= size_t(length))
    client->Orientation = ExifOrientation(src->next_input_byte, size_t(length));
  (*src->skip_input_data)(cinfo, length);
  return TRUE;
}

// The smallest of libjpeg's scales, M/8 for M = 1 … 8, whose output is at least `least`
// (given for the upright picture). Leaves the scale at full size when none is smaller.
void ChooseScale(jpeg_decompress_struct& cinfo, int orientation, const TLeastSize& least) {
  const bool swap = SwapsAxes(orientation);
  const int32_t w = int32_t(swap ? cinfo.image_height : cinfo.image_width);
  const int32_t h = int32_t(swap ? cinfo.image_width : cinfo.image_height);
  const TPictureSize need = least(w, h);
  for (unsigned m = 1; m < 8; ++m) {
    cinfo.scale_num = m;
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    const int64_t ow = swap ? cinfo.output_height : cinfo.output_width;
    const int64_t oh = swap ? cinfo.output_width : cinfo.output_height;
    if (ow >= need.Width && oh >= need.Height) return;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = 1;
}

}  // namespace

void DecodeJpeg(const unsigned char* data, size_t size, const std::string& name, TBitmap& out,
                const TLeastSize& least) {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  TJpegClient client;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.Mgr);
  err.Mgr.error_exit = JpegErrorExit;
  err.Mgr.emit_message = JpegEmitMessage;
  err.Truncated = false;
  err.Message[0] = 0;
  // Stored rows of a turned or mirrored picture pass through here on their way to their
  // upright places; a picture stored upright is decoded straight into the bitmap.
  std::unique_ptr<TPixel[]> band;
  // Everything with a destructor lives outside the setjmp/longjmp span.
  std::string failure;
  if (setjmp(err.Jump) == 0) {
    jpeg_create_decompress(&cinfo);
    cinfo.client_data = &client;
    jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, ReadApp1);
    jpeg_mem_src(&cinfo, data, (unsigned long)size);
    jpeg_read_header(&cinfo, TRUE);
    if (uint64_t(cinfo.image_width) * cinfo.image_height > kMaxBitmapPixels) {
      failure = TooLarge(cinfo.image_width, cinfo.image_height);
    } else {
      const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
      // Straight into our byte order. The defaults stay: the merged (non-fancy) chroma
      // upsampling and the fast integer DCT save only 5-10 % of a decode and blur or fringe
      // sharp colour edges visibly.
      cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
      if (least) ChooseScale(cinfo, client.Orientation, least);
      jpeg_start_decompress(&cinfo);
      const TOrientationPlacer placer(client.Orientation, int32_t(cinfo.output_width),
                                      int32_t(cinfo.output_height));
      constexpr int kRowsAtOnce = 16;
      try {
        out.SetSize(placer.UprightWidth(), placer.UprightHeight());
        if (placer.Orientation() != 1)
          band.reset(new TPixel[size_t(kRowsAtOnce) * cinfo.output_width]);
      } catch (const std::exception& e) {
        failure = e.what();
      }
      // Rows go straight into the bitmap (or the band), several per call where the decoder
      // has them.
      JSAMPROW rows[kRowsAtOnce];
      while (failure.empty() && cinfo.output_scanline < cinfo.output_height && !err.Truncated) {
        const int32_t first = int32_t(cinfo.output_scanline);
        const int n = int(std::min<JDIMENSION>(kRowsAtOnce, cinfo.output_height - first));
        for (int i = 0; i < n; ++i)
          rows[i] = reinterpret_cast<JSAMPROW>(band ? band.get() + size_t(i) * cinfo.output_width
                                                    : out.ScanLine(first + i));
        const int got = int(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n)));
        if (got == 0) {
          failure = "the JPEG decoder made no progress";
          break;
        }
        const int32_t w = int32_t(cinfo.output_width);
        for (int i = 0; i < got; ++i) {
          auto* px = reinterpret_cast<TPixel*>(rows[i]);
          if (!cmyk) {  // libjpeg sets the reserved byte to 255; ours is always 0
            for (int32_t x = 0; x < w; ++x) px[x] &= 0x00FFFFFFu;
            continue;
          }
          // Adobe writes CMYK inverted, which is what nearly every CMYK JPEG is.
          const bool inverted = cinfo.saw_Adobe_marker;
          auto* p = reinterpret_cast<unsigned char*>(px);
          for (int32_t x = 0; x < w; ++x, p += 4) {
            unsigned c = p[0], m = p[1], yy = p[2], k = p[3];
            if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
            p[0] = (unsigned char)((yy * k + 127) / 255);
            p[1] = (unsigned char)((m * k + 127) / 255);
            p[2] = (unsigned char)((c * k + 127) / 255);
            p[3] = 0;
          }
        }
        if (band)
          placer.Place(reinterpret_cast<const TPixel* const*>(rows), first, got, out.Bits());
      }
      if (err.Truncated)
        failure = "the JPEG data ends early (the file is truncated)";
      else if (failure.empty())
        jpeg_finish_decompress(&cinfo);
    }
  } else {
    failure = std::string("corrupt JPEG data (") + err.Message + ")";
  }
  jpeg_destroy_decompress(&cinfo);
  if (!failure.empty()) {
    out.SetSize(0, 0);
    Fail(name, failure);
  }
}

namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// The first bytes of a file, enough for a BMP's headers.
constexpr size_t kHeadBytes = 54;

// A BMP states its size and, uncompressed, how many bytes its pixels take. Qt's reader
// allocates the picture from the stated size and leaves the rows a short file lacks as
// they were in memory; such a file is refused here instead, before anything is allocated.
void CheckBmp(const unsigned char* head, size_t headSize, uint64_t fileSize,
              const std::string& path) {
  if (headSize < 26 || head[0] != 'B' || head[1] != 'M') return;
  const uint32_t offset = Le32(head + 10), infoSize = Le32(head + 14);
  int64_t w = 0, h = 0;
  uint32_t bits = 0, compression = 0;
  // Sizes are read as Qt's reader reads them: the four header sizes it knows (40, 64, 108
  // and 124 bytes) hold 32-bit sizes; any other size is taken for the old core header, with
  // 16-bit sizes and a signed height (negative: rows top down).
  if (infoSize == 40 || infoSize == 64 || infoSize == 108 || infoSize == 124) {
    if (headSize < 34) return;  // too short for Qt's reader to take it
    w = int32_t(Le32(head + 18));
    h = int32_t(Le32(head + 22));
    bits = Le16(head + 28);
    compression = Le32(head + 30);
  } else {
    w = Le16(head + 18);
    h = int16_t(Le16(head + 20));
    bits = Le16(head + 24);
  }
  const uint64_t aw = uint64_t(w < 0 ? -w : w), ah = uint64_t(h < 0 ? -h : h);
  if (aw * ah > kMaxBitmapPixels) Fail(path, TooLarge(aw, ah));
  // Uncompressed rows (BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS), padded to 4 bytes.
  if ((compression == 0 || compression == 3 || compression == 6) && bits >= 1 && bits <= 32) {
    const uint64_t stride = (aw * bits + 31) / 32 * 4;
    if (fileSize - std::min<uint64_t>(fileSize, offset) < stride * ah)
      Fail(path, "the BMP data ends early (the file is truncated)");
  }
}

bool IsJpeg(const unsigned char* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Decodes the file when it is a JPEG, whatever its name says; false when it is another
// format. Only a JPEG is read into memory: the other readers take the file themselves.
bool ReadJpeg(const std::string& path, TBitmap& out, const TLeastSize& least = {}) {
  if (const std::vector<unsigned char> head = ReadFileBytes(path, kHeadBytes);
      !IsJpeg(head.data(), head.size())) {
    if (head.empty()) Fail(path, "the file is empty");
    // A file shorter than the head is all there; the length of anything but a regular file
    // is not known beforehand.
    uint64_t fileSize = head.size();
    struct stat st {};
    if (head.size() == kHeadBytes)
      fileSize = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                     ? uint64_t(st.st_size)
                     : std::numeric_limits<uint64_t>::max();
    CheckBmp(head.data(), head.size(), fileSize, path);
    return false;
  }
  const std::vector<unsigned char> data = ReadFileBytes(path, kMaxFileBytes + 1);
  if (data.size() > kMaxFileBytes)
    Fail(path, "the file is larger than " + std::to_string(kMaxFileBytes) +
                   " bytes, more than any picture we can show");
  DecodeJpeg(data.data(), data.size(), path, out, least);
  return true;
}

// Whether the BMP header in `head` says its pixels are run-length coded (8 or 4 bits).
bool IsRunLengthBmp(const QByteArray& head) {
  if (head.size() < 34 || head[0] != 'B' || head[1] != 'M') return false;
  const auto* h = reinterpret_cast<const unsigned char*>(head.constData());
  const uint32_t infoSize = Le32(h + 14), compression = Le32(h + 30);
  return (infoSize == 40 || infoSize == 64 || infoSize == 108 || infoSize == 124) &&
         (compression == 1 || compression == 2);
}

// Reads a picture in any format Qt reads from the reader's device; an icon gives its
// largest image. `path` names the picture in messages.
QImage ReadWithQt(QImageReader& reader, const std::string& path) {
  // Formats that record an orientation (TIFF, WebP with Exif) come upright, like JPEGs.
  reader.setAutoTransform(true);
  const bool runLength = reader.device() != nullptr && IsRunLengthBmp(reader.device()->peek(34));
  const QSize size = reader.size();
  if (size.isValid() && uint64_t(size.width()) * uint64_t(size.height()) > kMaxBitmapPixels)
    Fail(path, TooLarge(uint64_t(size.width()), uint64_t(size.height())));
  // Qt's limit is one setting for the whole program; pictures are read on several threads,
  // so it is set once.
  static std::once_flag limitSet;
  std::call_once(limitSet, [] {
    QImageReader::setAllocationLimit(int(kMaxBitmapPixels * 4 / (1024 * 1024)) + 1);
  });
  QImage image;
  if (reader.imageCount() > 1 && !reader.supportsAnimation()) {
    // An icon holds several images of one picture; show the largest, the deepest among
    // equals. (Animations show their first frame.)
    int best = -1;
    uint64_t bestArea = 0;
    int bestDepth = 0;
    for (int i = 0; i < reader.imageCount(); ++i) {
      QImage candidate;
      if (!reader.jumpToImage(i) || !reader.read(&candidate)) continue;
      const uint64_t area = uint64_t(candidate.width()) * uint64_t(candidate.height());
      if (best < 0 || area > bestArea || (area == bestArea && candidate.depth() > bestDepth)) {
        best = i;
        bestArea = area;
        bestDepth = candidate.depth();
        image = candidate;
      }
    }
    if (best < 0) Fail(path, "the icon holds no image that can be read");
  } else {
    // A run-length coded BMP may skip pixels (or end before it reaches them), and Qt's
    // reader leaves those as the memory held them; it fills an image of the right size and
    // format when it is given one, so it gets one of zeros: the palette's first colour.
    if (runLength && size.isValid()) {
      image = QImage(size, QImage::Format_Indexed8);
      if (image.isNull()) Fail(path, "not enough memory for the picture");
      image.fill(0);
    }
    if (!reader.read(&image)) {
      if (reader.error() == QImageReader::UnsupportedFormatError)
        Fail(path, "not a picture format we can read");
      Fail(path, reader.errorString().toStdString());
    }
  }
  if (uint64_t(image.width()) * uint64_t(image.height()) > kMaxBitmapPixels)
    Fail(path, TooLarge(uint64_t(image.width()), uint64_t(image.height())));
  return image;
}

// The file is opened here, by the bytes of its name: Qt would take the name for UTF-8 and
// miss a file whose name is not.
QImage ReadFileWithQt(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(path, std::strerror(errno));
  const std::unique_ptr<int, void (*)(int*)> close(new int(fd), [](int* f) {
    ::close(*f);
    delete f;
  });
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    Fail(path, file.errorString().toStdString());
  // The content tells the format: a picture under another extension is read all the same.
  QImageReader reader(&file);
  return ReadWithQt(reader, path);
}

// The bytes stay where they are: the buffer reads them in place. The content tells the
// format, as for a file.
QImage ReadBytesWithQt(const unsigned char* data, size_t size, const std::string& name) {
  if (size > size_t(std::numeric_limits<int>::max())) Fail(name, "the data is too large");
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return ReadWithQt(reader, name);
}

// Copies a 32-bit image into the bitmap, keeping of each top byte the bits in topMask.
void CopyRows(const QImage& image, const std::string& name, TBitmap& out, TPixel topMask) {
  // Qt answers a failed allocation with a null image.
  if (image.isNull()) Fail(name, "not enough memory for the picture");
  out.SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    TPixel* row = out.ScanLine(y);
    std::memcpy(row, image.constScanLine(y), size_t(image.width()) * 4);
    if (topMask != 0xFF000000u)
      for (int x = 0; x < image.width(); ++x) row[x] &= 0x00FFFFFFu | topMask;
  }
}

// A picture read by Qt into the bitmap, transparent parts laid over the background.
void ImageToBitmap(QImage image, const std::string& name, TBitmap& out, TPixel background) {
  if (image.hasAlphaChannel()) {
    // Lay transparent parts over the background.
    QImage over(image.size(), QImage::Format_RGB32);
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Qt answers a failed allocation with a null image.
    if (over.isNull() || image.isNull()) Fail(name, "not enough memory for the picture");
    over.fill(QColor::fromRgb(background & 0xFFFFFF));
    for (int y = 0; y < image.height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      auto* d = reinterpret_cast<QRgb*>(over.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const unsigned a = qAlpha(s[x]);
        auto mix = [a](unsigned f, unsigned b) { return (f * a + b * (255 - a) + 127) / 255; };
        d[x] = qRgb(int(mix(qRed(s[x]), qRed(d[x]))), int(mix(qGreen(s[x]), qGreen(d[x]))),
                    int(mix(qBlue(s[x]), qBlue(d[x]))));
      }
    }
    image = over;
  } else {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  CopyRows(image, name, out, 0);
}

// Lays the pixels of a masked BMP (opacity in the top byte) over the background.
void FlattenOver(TBitmap& bitmap, TPixel background) {
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    TPixel* row = bitmap.ScanLine(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const TPixel p = row[x];
      const unsigned a = p >> 24;
      if (a == 255) {
        row[x] = p & 0x00FFFFFFu;
        continue;
      }
      auto mix = [a, p, background](int shift) {
        return ((((p >> shift) & 0xFF) * a + ((background >> shift) & 0xFF) * (255 - a) + 127) /
                255)
               << shift;
      };
      row[x] = mix(16) | mix(8) | mix(0);
    }
  }
}

// Multiplies the colours of a masked BMP by their opacity, as AlphaBlend takes them.
void Premultiply(TBitmap& bitmap) {
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    TPixel* row = bitmap.ScanLine(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const TPixel p = row[x];
      const unsigned a = p >> 24;
      if (a == 255) continue;
      auto scale = [a, p](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
      row[x] = TPixel(a) << 24 | scale(16) | scale(8) | scale(0);
    }
  }
}

// Decodes the file when it is a BMP whose pixels are packed by colour masks; false when it
// is not one.
bool ReadMaskedBmp(const std::string& path, TBitmap& out) {
  const std::vector<unsigned char> head = ReadFileBytes(path, kMaskedBmpHeadBytes);
  if (!IsMaskedBmp(head.data(), head.size())) return false;
  const std::vector<unsigned char> data = ReadFileBytes(path, kMaxFileBytes + 1);
  if (data.size() > kMaxFileBytes)
    Fail(path, "the file is larger than " + std::to_string(kMaxFileBytes) +
                   " bytes, more than any picture we can show");
  DecodeMaskedBmp(data.data(), data.size(), path, out);
  return true;
}

}  // namespace

void LoadImageFile(const std::string& path, TBitmap& out, TPixel background,
                   const TLeastSize& least) {
  if (ReadJpeg(path, out, least)) return;
  if (ReadMaskedBmp(path, out)) {
    FlattenOver(out, background);
    return;
  }
  ImageToBitmap(ReadFileWithQt(path), path, out, background);
}

void LoadImageFromBytes(const unsigned char* data, size_t size, const std::string& name,
                        TBitmap& out, TPixel background, const TLeastSize& least) {
  if (size == 0) Fail(name, "the file is empty");
  if (IsJpeg(data, size)) {
    DecodeJpeg(data, size, name, out, least);
    return;
  }
  CheckBmp(data, size, size, name);
  if (IsMaskedBmp(data, size)) {
    DecodeMaskedBmp(data, size, name, out);
    FlattenOver(out, background);
    return;
  }
  ImageToBitmap(ReadBytesWithQt(data, size, name), name, out, background);
}

void LoadTransparentImageFile(const std::string& path, TBitmap& out) {
  if (ReadJpeg(path, out)) {
    for (int32_t y = 0; y < out.Height(); ++y) {
      TPixel* row = out.ScanLine(y);
      for (int32_t x = 0; x < out.Width(); ++x) row[x] |= 0xFF000000u;
    }
    return;
  }
  if (ReadMaskedBmp(path, out)) {
    Premultiply(out);
    return;
  }
  const QImage image = ReadFileWithQt(path);
  if (image.hasAlphaChannel())
    CopyRows(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), path, out, 0xFF000000u);
  else
    CopyRows(image.convertToFormat(QImage::Format_RGB32), path, out, 0xFF000000u);
}

namespace {

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw EInvalidGraphic("Cannot write \"" + path + "\": " + std::strerror(errno));
  const size_t n = std::fwrite(bytes.data(), 1, bytes.size(), f);
  const int closed = std::fclose(f);
  if (n != bytes.size() || closed != 0)
    throw EInvalidGraphic("Cannot write \"" + path + "\": " + std::strerror(errno));
}

void Put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

void SaveImageFile(const std::string& path, const TBitmap& bmp) {
  const std::string ext = FileExtension(path);
  const int32_t w = bmp.Width(), h = bmp.Height();
  if (ext == "ppm") {
    std::vector<unsigned char> b;
    const std::string head = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    b.reserve(head.size() + size_t(w) * size_t(h) * 3);
    b.insert(b.end(), head.begin(), head.end());
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const TPixel p = bmp.Pixel(x, y);
        b.push_back(uint8_t(p >> 16));
        b.push_back(uint8_t(p >> 8));
        b.push_back(uint8_t(p));
      }
    WriteBytes(path, b);
  } else if (ext == "bmp") {
    // 24 bits per pixel, rows bottom first, each padded to 4 bytes.
    const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(h);
    std::vector<unsigned char> b;
    b.reserve(54 + imageBytes);
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + imageBytes);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, imageBytes);
    Put32(b, 3780);
    Put32(b, 3780);
    Put32(b, 0);
    Put32(b, 0);
    for (int32_t y = h - 1; y >= 0; --y) {
      for (int32_t x = 0; x < w; ++x) {
        const TPixel p = bmp.Pixel(x, y);
        b.push_back(uint8_t(p));
        b.push_back(uint8_t(p >> 8));
        b.push_back(uint8_t(p >> 16));
      }
      for (uint32_t i = uint32_t(w) * 3; i < rowBytes; ++i) b.push_back(0);
    }
    WriteBytes(path, b);
  } else if (ext == "png") {
    const QImage view(reinterpret_cast<const uchar*>(bmp.Bits()), w, h, qsizetype(w) * 4,
                      QImage::Format_RGB32);
    // Encoded in memory and written by name as it is (Qt would take the name for UTF-8).
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!view.save(&buffer, "PNG"))
      throw EInvalidGraphic("Cannot write \"" + path + "\": the PNG could not be made");
    WriteBytes(path, std::vector<unsigned char>(png.begin(), png.end()));
  } else {
    throw EInvalidGraphic("Cannot write \"" + path + "\": unknown picture type \"." + ext +
                          "\" (use .bmp, .png or .ppm)");
  }
}

}  // namespace vx
