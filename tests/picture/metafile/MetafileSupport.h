// Rendering metafile fixtures and reading back their pixels.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <optional>
#include <string>

#include "picture/metafile/Metafile.h"
#include "tests/picture/metafile/MetafileWriter.h"

namespace vx::test {

// Colours as 0xRRGGBB, and what the records store for them.
inline constexpr uint32_t kBg = 0xC0D0E0;  // what the image holds before drawing
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kYellow = 0xFFFF00;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t CR(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Constants as the records write them.
inline constexpr int MM_TEXT = 1, MM_LOMETRIC = 2, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
inline constexpr uint32_t PS_SOLID = 0, PS_DASH = 1, PS_NULL = 5;
inline constexpr uint32_t BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
inline constexpr uint32_t HS_HORIZONTAL = 0, HS_VERTICAL = 1;
inline constexpr int TRANSPARENT = 1, OPAQUE = 2, ALTERNATE = 1, WINDING = 2;
inline constexpr uint32_t TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24;
inline constexpr uint32_t ETO_OPAQUE = 2, ETO_CLIPPED = 4;

inline std::unique_ptr<TMetafileWriter> NewWriter(bool emf) {
  if (emf) return std::make_unique<TEmfWriter>();
  return std::make_unique<TWmfWriter>();
}

inline TMetafile Load(const TBytes& bytes, const std::string& name = "fixture") {
  return TMetafile::FromBytes(bytes.data(), bytes.size(), name);
}

// Draws the picture into `dest` (its natural size at (0, 0) by default) of a w × h image
// that holds kBg.
inline QImage Render(const TBytes& bytes, int w = 96, int h = 96,
                     std::optional<TRect> dest = std::nullopt) {
  const TMetafile picture = Load(bytes);
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(kBg));
  picture.StretchDraw(image, dest ? *dest : TRect{0, 0, picture.Width(), picture.Height()});
  return image;
}

inline uint32_t At(const QImage& image, int x, int y) {
  return image.pixel(x, y) & 0xFFFFFF;
}

// The pixels of a part of the image that are not `bg`.
struct TInk {
  int Count = 0;
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;  // inclusive
  bool Empty() const { return Count == 0; }
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

inline TInk Ink(const QImage& image, uint32_t bg = kBg, TRect area = {0, 0, 1 << 20, 1 << 20}) {
  TInk ink;
  for (int y = std::max(0, area.Top); y < std::min(image.height(), area.Bottom); ++y)
    for (int x = std::max(0, area.Left); x < std::min(image.width(), area.Right); ++x) {
      if (At(image, x, y) == bg) continue;
      ++ink.Count;
      ink.Left = std::min(ink.Left, x);
      ink.Right = std::max(ink.Right, x);
      ink.Top = std::min(ink.Top, y);
      ink.Bottom = std::max(ink.Bottom, y);
    }
  return ink;
}

inline std::string FormatName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "Emf" : "Wmf";
}

}  // namespace vx::test
