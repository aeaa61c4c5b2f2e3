#include "picture/PictureFit.h"

#include <QImage>

#include <algorithm>
#include <string>

#include "raster/Errors.h"
#include "raster/MulDiv.h"

namespace vx {

TPictureSize FitSize(int32_t width, int32_t height, const TFitBox& box) {
  const int32_t CW = box.Width, CH = box.Height;
  if (width <= 0 || height <= 0 || CW <= 0 || CH <= 0) return {width, height};
  switch (box.Mode) {
    case fmActualSize:
      break;
    case fmStretch:
      return {std::min(width, CW), std::min(height, CH)};
    case fmProportional:
      if (width <= CW && height <= CH) break;
      // The display's own rule, compared the same way, so that the display rectangle of the
      // prepared picture is the one the picture would have had.
      if (static_cast<long double>(CH) / height > static_cast<long double>(CW) / width)
        return {CW, std::max(MulDiv(height, CW, width), 1)};
      return {std::max(MulDiv(width, CH, height), 1), CH};
  }
  return {width, height};
}

void ReducePicture(TBitmap& picture, int32_t width, int32_t height) {
  const int32_t sw = picture.Width(), sh = picture.Height();
  width = std::min(width, sw);
  height = std::min(height, sh);
  if (width <= 0 || height <= 0 || (width == sw && height == sh)) return;
  // Qt's smooth scaling averages the area each new pixel covers (on several threads for a
  // large picture); the picture is read in place.
  const QImage view(reinterpret_cast<const uchar*>(picture.Bits()), sw, sh, qsizetype(sw) * 4,
                    QImage::Format_RGB32);
  const QImage reduced =
      view.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // Qt answers a failed allocation with a null image.
  if (reduced.isNull() || reduced.format() != QImage::Format_RGB32)
    throw EOutOfResources("not enough memory to make it " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
  TBitmap result(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const TPixel*>(reduced.constScanLine(y));
    TPixel* to = result.ScanLine(y);
    for (int32_t x = 0; x < width; ++x) to[x] = from[x] & 0x00FFFFFFu;
  }
  picture.Swap(result);
}

namespace {

// Reads through `read` with the fitting rule as its size hint, then reduces what was read
// to the fitted size of the full picture: a JPEG reader tells the full size and decodes at
// a scale not below the fitted one; other pictures come at their full size.
template <typename TRead>
void ReadFitted(const std::string& name, const TFitBox& box, TBitmap& out, TRead read) {
  bool told = false;
  TPictureSize target{};
  read([&](int32_t w, int32_t h) {
    told = true;
    target = FitSize(w, h, box);
    return target;
  });
  if (!told) target = FitSize(out.Width(), out.Height(), box);
  try {
    ReducePicture(out, target.Width, target.Height);
  } catch (const EOutOfResources& e) {
    out.SetSize(0, 0);
    throw EInvalidGraphic("Cannot read picture \"" + name + "\": " + e.what());
  }
}

}  // namespace

void LoadFittedImageFile(const std::string& path, const TFitBox& box, TBitmap& out,
                         TPixel background) {
  ReadFitted(path, box, out,
             [&](const TLeastSize& least) { LoadImageFile(path, out, background, least); });
}

void LoadFittedImageFromBytes(const unsigned char* data, size_t size, const std::string& name,
                              const TFitBox& box, TBitmap& out, TPixel background) {
  ReadFitted(name, box, out, [&](const TLeastSize& least) {
    LoadImageFromBytes(data, size, name, out, background, least);
  });
}

}  // namespace vx
