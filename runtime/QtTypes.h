// Conversions between our value types and Qt's, in one place: rectangles (ours exclusive
// at right and bottom, QRect inclusive), colours (TColor is 0x00BBGGRR), regions, and a
// QImage that shows a bitmap's memory without copying it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <vector>

#include "raster/Bitmap.h"
#include "raster/Region.h"
#include "raster/Types.h"

namespace vx {

inline QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

inline TRect FromQRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

inline QColor ToQColor(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline TColor FromQColor(const QColor& c) {
  return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// The same pixels as a QRegion; an empty or absent region gives an empty QRegion.
inline QRegion ToQRegion(const TRegion& region) {
  if (region.IsNull()) return QRegion();
  std::vector<QRect> rects;
  rects.reserve(region.Boxes().size());
  for (const pixman_box32_t& b : region.Boxes())
    rects.emplace_back(b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
  QRegion result;
  if (!rects.empty()) result.setRects(rects.data(), int(rects.size()));
  return result;
}

// A QImage over the bitmap's own memory: Format_RGB32 has our byte order (blue, green,
// red, reserved), so Qt reads and draws it without a conversion. The bitmap must outlive
// the image and keep its size meanwhile.
inline QImage BitmapImage(const TBitmap& bitmap) {
  return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
}
inline QImage BitmapImage(TBitmap& bitmap) {
  return QImage(reinterpret_cast<uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
}

}  // namespace vx
