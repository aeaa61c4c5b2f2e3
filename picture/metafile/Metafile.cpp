/*
 * Loads WMF and EMF pictures and draws them scaled onto an image. Loading plays the records once
 * without a painter, which finds broken ones early, and works out the frame, the natural size and
 * the starting mapping. These go with a copy of the bytes into data that is constant from then on
 * and shared by copies of the picture. Drawing plays the same bytes again, with a transform that
 * fits the frame to the destination. Malformed data surfaces as EInvalidGraphic in both passes.
 */
#include "picture/metafile/Metafile.h"

#include <QPainter>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "picture/metafile/MetafileFormats.h"
#include "raster/Errors.h"
#include "runtime/QtTypes.h"

namespace vx {

namespace metafile {

// Filled in by LoadWmf or LoadEmf and not changed afterwards. Enhanced tells which of the two
// headers was read. A width or height left at 0 marks a picture with nothing to draw.
struct TMetafileData {
  std::vector<uint8_t> Bytes;
  std::string Name;
  bool Enhanced = false;
  TWmfHeader Wmf;
  TEmfHeader Emf;
  int32_t Width = 0;
  int32_t Height = 0;
  QRectF Frame;        // the device units that fill the destination rectangle
  TPlaySetup Initial;  // the mapping the records start from
};

}  // namespace metafile

using namespace metafile;

namespace {

constexpr double kScreenPxPerMm = 96 / 25.4;
constexpr uint64_t kMaxMetafileBytes = uint64_t(256) << 20;

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw EInvalidGraphic("Cannot read picture \"" + name + "\": " + why);
}

// Rounds the natural size and refuses one that no bitmap could hold.
void SetNaturalSize(TMetafileData& d, double w, double h) {
  // The finite test is needed as well as the signs, because NaN compares false with everything and
  // would slip through.
  if (!std::isfinite(w) || !std::isfinite(h) || w < 0 || h < 0)
    throw TMalformed("the picture's size cannot be worked out");
  const double limit = double(kMaxBitmapPixels);
  double rw = std::round(w), rh = std::round(h);
  // A picture of some size is at least one pixel on each side it has.
  if (w > 0 && rw == 0) rw = 1;
  // A height of 0.3 becomes 1, while an exact 0 stays 0 and makes the picture empty.
  if (h > 0 && rh == 0) rh = 1;
  // The product is taken in doubles: 50000 x 50000 would overflow a 32-bit integer before it could
  // be compared.
  if (rw > limit || rh > limit || rw * rh > limit) {
    char size[64];
    // snprintf cuts the text off at the buffer's end, so an enormous size cannot overrun it.
    std::snprintf(size, sizeof size, "%.0f x %.0f", rw, rh);
    throw TMalformed(std::string("the picture is ") + size + " pixels, more than the limit of " +
                     std::to_string(kMaxBitmapPixels) + " pixels");
  }
  d.Width = int32_t(rw);
  d.Height = int32_t(rh);
}

// Takes the picture's area from the first source that has one: the placeable box, the window the
// records set, then the area they draw on. With none of these the size stays 0 and the picture is
// empty, which is not an error.
void LoadWmf(TMetafileData& d) {
  const uint8_t* bytes = d.Bytes.data();
  const size_t size = d.Bytes.size();
  d.Wmf = ReadWmfHeader(bytes, size);
  // Follow every record once: that checks them, and finds the window the picture sets
  // and the area it draws on.
  TGdiPlayer checker(TPlaySetup{});
  TWmfScan scan;
  PlayWmf(bytes, size, d.Wmf, checker, &scan);

  TPlaySetup& s = d.Initial;
  s.PxPerMmX = s.PxPerMmY = kScreenPxPerMm;
  const TRect& box = d.Wmf.BoundingBox;
  // A box with a zero side would give a window with no extent, so it is passed over for the next
  // source.
  if (d.Wmf.Placeable && box.Width() != 0 && box.Height() != 0) {
    // The bounding box in the file's units, at its units per inch, is the picture; the
    // window starts as that box and the records' own window maps onto the same area.
    const double bw = std::abs(double(box.Width())), bh = std::abs(double(box.Height()));
    // A box 2880 units wide at 1440 units per inch is 2 inches, or 192 pixels at 96 dpi.
    const double w = bw * 96 / d.Wmf.Inch, h = bh * 96 / d.Wmf.Inch;
    s.MapMode = MM_ANISOTROPIC;
    // The corners may be stored in either order; the smaller values give the top left, to go with
    // the positive extents below.
    s.WindowOrg = QPointF(std::min(box.Left, box.Right), std::min(box.Top, box.Bottom));
    s.WindowExt = QSizeF(bw, bh);
    s.ViewportExt = QSizeF(w, h);
    d.Frame = QRectF(0, 0, w, h);
    SetNaturalSize(d, w, h);
  } else if (scan.WindowExt) {
    // Without a placeable header the window the records set is the picture, one unit a
    // pixel.
    const QSizeF ext = *scan.WindowExt;
    const double w = std::abs(ext.width()), h = std::abs(ext.height());
    s.MapMode = MM_ANISOTROPIC;
    s.WindowOrg = scan.WindowOrg.value_or(QPointF(0, 0));
    // The window keeps its sign, so a picture whose y axis runs upwards stays the right way up;
    // only the viewport and the frame use absolute sizes.
    s.WindowExt = ext;
    s.ViewportExt = QSizeF(w, h);
    d.Frame = QRectF(0, 0, w, h);
    SetNaturalSize(d, w, h);
  } else if (!checker.Bounds().isNull()) {
    // Nor a window: the area the records draw on.
    d.Frame = checker.Bounds();
    SetNaturalSize(d, d.Frame.width(), d.Frame.height());
  }
}

// The frame is preferred, then the header's bounds, then the area drawn on. d.Frame is in units of
// the reference device, while the natural size is for a 96 dpi screen, so the two usually differ.
void LoadEmf(TMetafileData& d) {
  d.Enhanced = true;
  const uint8_t* bytes = d.Bytes.data();
  const size_t size = d.Bytes.size();
  d.Emf = ReadEmfHeader(bytes, size);
  // The reference device's resolution turns the frame into device units.
  double pxPerMmX = kScreenPxPerMm, pxPerMmY = kScreenPxPerMm;
  const QSizeF dev = d.Emf.Device, mm = d.Emf.Millimeters;
  // A device 1920 pixels and 480 mm wide gives 4 pixels per mm. If any of the four sizes is not
  // positive, 96 dpi stands in and the division by zero is avoided.
  if (dev.width() > 0 && dev.height() > 0 && mm.width() > 0 && mm.height() > 0) {
    pxPerMmX = dev.width() / mm.width();
    pxPerMmY = dev.height() / mm.height();
  }
  TPlaySetup& s = d.Initial;
  s.PxPerMmX = pxPerMmX;
  s.PxPerMmY = pxPerMmY;
  TPlaySetup check;
  check.PxPerMmX = pxPerMmX;
  check.PxPerMmY = pxPerMmY;
  TGdiPlayer checker(check);
  // Run even when the header has a usable frame, since this pass also finds malformed records.
  PlayEmf(bytes, size, d.Emf, checker);

  const TRect& f = d.Emf.Frame;
  const TRect& b = d.Emf.Bounds;
  // Widened before subtracting, as the difference of two 32-bit coordinates may not fit in 32
  // bits.
  const double fw = double(f.Right) - f.Left, fh = double(f.Bottom) - f.Top;
  if (fw > 0 && fh > 0) {
    // The frame is in hundredths of a millimetre: 2540 of them at 4 pixels per mm are 101.6 device
    // units.
    d.Frame = QRectF(f.Left * pxPerMmX / 100, f.Top * pxPerMmY / 100, fw * pxPerMmX / 100,
                     fh * pxPerMmY / 100);
    // 2540 hundredths of a millimetre are one inch, so a frame 5080 wide comes to 192 pixels.
    SetNaturalSize(d, fw * 96 / 2540, fh * 96 / 2540);
    return;
  }
  // The bounds include their last pixel, hence the + 1 below: 0 to 99 is 100 wide, and equal edges
  // still make one pixel.
  if (b.Right >= b.Left && b.Bottom >= b.Top)
    d.Frame = QRectF(b.Left, b.Top, double(b.Right) - b.Left + 1, double(b.Bottom) - b.Top + 1);
  else if (!checker.Bounds().isNull())
    d.Frame = checker.Bounds();
  else
    return;
  // Goes from device units through millimetres to screen pixels: 600 units at 10 per mm are 60 mm,
  // or 227 pixels.
  SetNaturalSize(d, d.Frame.width() / pxPerMmX * kScreenPxPerMm,
                 d.Frame.height() / pxPerMmY * kScreenPxPerMm);
}

// The file is opened at its end, so the first position asked for is its size. An empty file passes
// here and is refused by FromBytes.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) Fail(path, std::generic_category().message(errno));
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1, which would turn into a huge number in the unsigned comparison below.
  if (size < 0) Fail(path, "its size cannot be read");
  // Far above any real picture; a file this large is not read into memory to find out.
  if (uint64_t(size) > kMaxMetafileBytes)
    Fail(path, "the file is " + std::to_string(size) + " bytes, more than the limit of " +
                   std::to_string(kMaxMetafileBytes) + " bytes for a metafile");
  std::vector<uint8_t> data(static_cast<size_t>(size));
  // Back to the start, as opening left the position at the end.
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), size)) Fail(path, "read error");
  return data;
}

}  // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;
TMetafile::TMetafile(const TMetafile&) = default;
TMetafile& TMetafile::operator=(const TMetafile&) = default;
TMetafile::TMetafile(std::shared_ptr<const TMetafileData> data) : FData(std::move(data)) {}

// The name serves error messages and Name(); nothing is opened by it.
TMetafile TMetafile::FromBytes(const void* data, size_t size, const std::string& name) {
  if (size == 0) Fail(name, "the file is empty");
  auto d = std::make_shared<TMetafileData>();
  d->Name = name;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!IsEmf(bytes, size) && !IsWmf(bytes, size))
    Fail(name, "it is neither a Windows metafile nor an enhanced metafile");
  // The picture keeps its own copy, because each drawing plays the records again and the caller's
  // buffer may be gone by then.
  d->Bytes.assign(bytes, bytes + size);
  try {
    if (IsEmf(bytes, size))
      LoadEmf(*d);
    else
      LoadWmf(*d);
  } catch (const TMalformed& e) {
    Fail(name, e.what());
  }
  return TMetafile(std::move(d));
}

TMetafile TMetafile::FromFile(const std::string& path) {
  const std::vector<uint8_t> data = ReadWholeFile(path);
  return FromBytes(data.data(), data.size(), path);
}

int32_t TMetafile::Width() const {
  return FData ? FData->Width : 0;
}
int32_t TMetafile::Height() const {
  return FData ? FData->Height : 0;
}
bool TMetafile::Empty() const {
  return Width() == 0 || Height() == 0;
}
bool TMetafile::Enhanced() const {
  return FData && FData->Enhanced;
}

// The static string gives a picture without data something lasting to return a reference to.
const std::string& TMetafile::Name() const {
  static const std::string kNone;
  return FData ? FData->Name : kNone;
}

// Does nothing for an empty picture, an empty destination or one that misses the image or the
// clip. The clip is in image pixels, and null means no clipping.
void TMetafile::StretchDraw(QImage& image, const TRect& dest, const TRegion* clip) const {
  if (Empty() || dest.IsEmpty() || image.isNull()) return;
  const TMetafileData& d = *FData;
  // The part of the destination on the image, worked out without overflowing.
  const int l = int(std::max<int64_t>(dest.Left, 0)), t = int(std::max<int64_t>(dest.Top, 0));
  // Only the drawn area is cut to the image; the scale below still uses the whole destination.
  // From -10 to 50 on an image 40 wide, pixels 0 to 40 are drawn at the scale for 60.
  const int r = int(std::min<int64_t>(dest.Right, image.width()));
  const int b = int(std::min<int64_t>(dest.Bottom, image.height()));
  if (r <= l || b <= t) return;
  auto area = std::make_shared<TRegion>(TRegion::FromRect({l, t, r, b}));
  if (clip) CombineRgn(*area, *area, *clip, RGN_AND);
  if (area->IsEmpty() || d.Frame.width() <= 0 || d.Frame.height() <= 0) return;
  QPainter painter(&image);
  if (!painter.isActive()) return;
  // A copy, since the loaded setup is shared and each drawing adds its own painter, clip and
  // transform.
  TPlaySetup s = d.Initial;
  s.Painter = &painter;
  s.BaseClip = std::move(area);
  const double sx = (double(dest.Right) - dest.Left) / d.Frame.width();
  const double sy = (double(dest.Bottom) - dest.Top) / d.Frame.height();
  // Moves the frame's corner onto the destination's. A frame from 100 to 300 drawn to 10 to 410
  // has a scale of 2 and an offset of 10 - 200 = -190, so 100 lands on 10 and 300 on 410.
  s.DeviceToDest =
      QTransform(sx, 0, 0, sy, dest.Left - d.Frame.left() * sx, dest.Top - d.Frame.top() * sy);
  // Declared after the painter it points to, so it is destroyed first.
  TGdiPlayer player(s);
  try {
    if (d.Enhanced)
      PlayEmf(d.Bytes.data(), d.Bytes.size(), d.Emf, player);
    else
      PlayWmf(d.Bytes.data(), d.Bytes.size(), d.Wmf, player);
  } catch (const TMalformed& e) {
    Fail(d.Name, e.what());
  }
}

void TMetafile::Draw(QImage& image, int32_t x, int32_t y) const {
  StretchDraw(image, Bounds(x, y, Width(), Height()));
}

void StretchDrawMetafile(TBitmap& bitmap, const TRect& dest, const TMetafile& picture) {
  if (bitmap.Empty()) return;
  QImage image = BitmapImage(bitmap);
  const TCanvas& canvas = bitmap.Canvas();
  picture.StretchDraw(image, dest, canvas.HasClip() ? &canvas.ClipRegion() : nullptr);
}

TMetafile LoadMetafileFromBytes(const uint8_t* data, size_t size) {
  return TMetafile::FromBytes(data, size, "<memory>");
}

// Loads arbitrary bytes and draws them twice. EInvalidGraphic is the expected answer to bad input
// and is swallowed; other exceptions get out.
int FuzzMetafile(const uint8_t* data, size_t size) {
  try {
    const TMetafile picture = LoadMetafileFromBytes(data, size);
    if (picture.Empty()) return 0;
    // Capped at 256 a side to keep memory small. Draw still uses the natural size, so a larger
    // picture is cut off rather than shrunk.
    QImage natural(std::min(picture.Width(), 256), std::min(picture.Height(), 256),
                   QImage::Format_RGB32);
    natural.fill(Qt::gray);
    picture.Draw(natural, 0, 0);
    QImage small(37, 23, QImage::Format_RGB32);
    small.fill(Qt::gray);
    // A destination inside the image, away from its edges, brings in both the scaling and the
    // offset.
    picture.StretchDraw(small, TRect{2, 1, 35, 22});
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}

}  // namespace vx
