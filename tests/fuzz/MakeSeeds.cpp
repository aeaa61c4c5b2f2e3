// Writes the seed corpora of the fuzz targets into the folder named by the first argument:
// one subfolder per target, each with a few small pictures (or argument strings) drawn
// here, covering the forms the readers know, and the pictures of tests/data/written-by.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/picture/metafile/MetafileWriter.h"

namespace fs = std::filesystem;
using vx::test::TBytes;

namespace {

fs::path gRoot;

void Write(const std::string& target, const std::string& name, const TBytes& bytes) {
  const fs::path dir = gRoot / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A small picture with a different colour in every pixel.
QImage Pattern(int w, int h, QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x * 7 + y * 13) & 255, 255 - x * 4));
  return img.convertToFormat(format);
}

TBytes Encode(const QImage& image, const char* format, int quality = -1, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(progressive);
  if (!writer.write(image)) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write %s: %s\n", format,
                 writer.errorString().toLocal8Bit().constData());
    std::exit(1);
  }
  return TBytes(bytes.begin(), bytes.end());
}

// The JPEG with the Exif segment a camera adds after its start: a big-endian TIFF header and
// one directory whose one entry says the picture is stored turned (orientation 6).
TBytes WithExif(const TBytes& jpeg) {
  const TBytes segment = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0,    0,    'M', 'M',
                          0,    42,   0, 0,  0,   8,   0,   1,   0x01, 0x12, 0,   3,
                          0,    0,    0, 1,  0,   6,   0,   0,   0,    0,    0,   0};
  TBytes out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

// An icon directory with the given images, each stored as a BMP without its file header
// (the double-height form icons use) or, for `png`, as a PNG.
TBytes Icon(const std::vector<QImage>& images, bool png) {
  using vx::test::Put16;
  using vx::test::Put32;
  std::vector<TBytes> bodies;
  for (const QImage& img : images) {
    if (png) {
      bodies.push_back(Encode(img, "PNG"));
      continue;
    }
    TBytes b;
    Put32(b, 40);
    Put32(b, uint32_t(img.width()));
    Put32(b, uint32_t(img.height() * 2));
    Put16(b, 1);
    Put16(b, 32);
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = img.height() - 1; y >= 0; --y)
      for (int x = 0; x < img.width(); ++x) Put32(b, argb.pixel(x, y));
    const int maskStride = (img.width() + 31) / 32 * 4;
    b.insert(b.end(), size_t(maskStride * img.height()), 0);
    bodies.push_back(b);
  }
  TBytes out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, uint32_t(images.size()));
  uint32_t offset = 6 + 16 * uint32_t(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(uint8_t(images[i].width()));
    out.push_back(uint8_t(images[i].height()));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, uint32_t(bodies[i].size()));
    Put32(out, offset);
    offset += uint32_t(bodies[i].size());
  }
  for (const TBytes& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The drawing every metafile seed holds: the common records of both formats.
void Draw(vx::test::TMetafileWriter& w) {
  using vx::test::ColorRef;
  w.SetMapMode(1);
  w.SetWindowOrg(0, 0);
  w.SetWindowExt(96, 96);
  const int pen = w.CreatePen(0, 2, ColorRef(200, 30, 30));
  const int brush = w.CreateBrush(0, ColorRef(30, 200, 30));
  w.SelectObject(pen);
  w.SelectObject(brush);
  w.Rectangle(4, 4, 40, 30);
  w.Ellipse(10, 40, 80, 90);
  w.RoundRect(50, 5, 90, 35, 10, 10);
  w.Polygon({{5, 90}, {30, 60}, {55, 90}});
  w.PolyPolygon({{{60, 60}, {90, 60}, {90, 90}}, {{65, 65}, {85, 65}, {85, 85}}});
  w.MoveTo(0, 0);
  w.LineTo(95, 95);
  w.SaveDC();
  w.IntersectClipRect(20, 20, 70, 70);
  w.SetBkMode(1);
  w.SetTextColor(ColorRef(0, 0, 255));
  const int font = w.CreateFont(12, 400, false, "Sans");
  w.SelectObject(font);
  w.TextOut(22, 22, "Ab");
  w.RestoreDC(-1);
  const vx::test::TDibBytes dib =
      vx::test::MakeDib(4, 3, 8, false, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
                        [](int x, int y) { return uint32_t((x + y) % 4); });
  w.StretchDib(60, 40, 20, 15, 0, 0, 4, 3, dib);
  const vx::test::TDibBytes rgb = vx::test::MakeDib(
      3, 2, 24, true, {}, [](int x, int y) { return uint32_t(x * 0x50 + y * 0x5000); });
  w.BitBlt(70, 80, 3, 2, 0, 0, rgb);
  w.DeleteObject(font);
  w.DeleteObject(pen);
}

// Argument strings for the region target: the first bytes pick the seed, the routine and
// its arguments; these reach each routine once.
void RegionSeeds() {
  for (uint8_t routine = 0; routine < 10; ++routine) {
    TBytes b;
    for (int i = 0; i < 48; ++i) b.push_back(uint8_t((i * 37 + routine * 11) & 0xFF));
    // FuzzedDataProvider takes integers from the end of the data.
    b.push_back(routine);
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(0x5A + i));
    Write("regions", "routine-" + std::to_string(routine), b);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
    return 2;
  }
  gRoot = argv[1];

  Write("jpeg", "colour.jpg", Encode(Pattern(16, 12), "JPEG", 90));
  Write("jpeg", "progressive.jpg", Encode(Pattern(20, 9), "JPEG", 75, true));
  Write("jpeg", "grey.jpg", Encode(Pattern(9, 17, QImage::Format_Grayscale8), "JPEG", 80));
  Write("jpeg", "tiny.jpg", Encode(Pattern(1, 1), "JPEG", 50));
  Write("jpeg", "turned.jpg", WithExif(Encode(Pattern(16, 12), "JPEG", 90)));

  Write("bmp", "rgb32.bmp", Encode(Pattern(7, 5), "BMP"));
  Write("bmp", "indexed8.bmp", Encode(Pattern(9, 4, QImage::Format_Indexed8), "BMP"));
  Write("bmp", "mono.bmp", Encode(Pattern(13, 3, QImage::Format_Mono), "BMP"));
  {
    const vx::test::TDibBytes dib =
        vx::test::MakeDib(6, 4, 4, false, {0x101010, 0xF0F0F0, 0x00AA00, 0xAA0000},
                          [](int x, int y) { return uint32_t((x ^ y) & 3); });
    TBytes file;
    vx::test::Put16(file, 0x4D42);
    vx::test::Put32(file, uint32_t(14 + dib.Info.size() + dib.Bits.size()));
    vx::test::Put32(file, 0);
    vx::test::Put32(file, uint32_t(14 + dib.Info.size()));
    vx::test::Append(file, dib.Packed());
    Write("bmp", "indexed4.bmp", file);
  }

  Write("ico", "one.ico", Icon({Pattern(16, 16)}, false));
  Write("ico", "two.ico", Icon({Pattern(8, 8), Pattern(16, 16)}, false));
  Write("ico", "png.ico", Icon({Pattern(16, 16)}, true));

  {
    vx::test::TWmfWriter placeable;
    Draw(placeable);
    Write("wmf", "placeable.wmf", placeable.Finish());
    vx::test::TWmfWriter plain(false);
    Draw(plain);
    Write("wmf", "plain.wmf", plain.Finish());
  }
  {
    vx::test::TEmfWriter emf;
    Draw(emf);
    Write("emf", "drawing.emf", emf.Finish());
  }
  RegionSeeds();
  // And the files other programs wrote, each for the reader of its kind.
  for (const fs::directory_entry& entry : fs::directory_iterator(VX_WRITTEN_BY_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".bmp" && ext != ".ico" && ext != ".wmf" && ext != ".emf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Write(ext.substr(1), entry.path().filename().string(), bytes);
  }
  return 0;
}
