#include "picture/MaskedBmp.h"

#include <array>
#include <bit>
#include <cstdint>

#include "raster/Errors.h"

namespace vx {

namespace {

constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// The headers of the Windows formats: info (40), with masks (52, 56), versions 4 and 5.
bool WindowsInfoHeader(uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

struct TLayout {
  uint32_t InfoSize = 0;
  int BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

// Reads what IsMaskedBmp and the decoder need; false when the bytes are too few to say or
// the file is not a Windows BMP with masked pixels.
bool ReadLayout(const unsigned char* d, size_t size, TLayout& l) {
  if (size < 34 || d[0] != 'B' || d[1] != 'M') return false;
  l.InfoSize = Le32(d + 14);
  l.BitCount = Le16(d + 28);
  l.Compression = Le32(d + 30);
  if (!WindowsInfoHeader(l.InfoSize) || (l.BitCount != 16 && l.BitCount != 32)) return false;
  if (l.Compression == BI_RGB) {
    if (l.BitCount != 16) return false;
    l.Masks[0] = 0x7C00, l.Masks[1] = 0x03E0, l.Masks[2] = 0x001F;
    return true;
  }
  if (l.Compression != BI_BITFIELDS && l.Compression != BI_ALPHABITFIELDS) return false;
  // The masks lie right after the 40 bytes of the info header, inside the larger headers
  // and after the plain one; the opacity mask belongs to headers from 56 bytes on and to
  // BI_ALPHABITFIELDS.
  const bool alpha = l.Compression == BI_ALPHABITFIELDS || l.InfoSize >= 56;
  if (size < 54 + (alpha ? 16u : 12u)) return false;
  for (int i = 0; i < (alpha ? 4 : 3); ++i) l.Masks[i] = Le32(d + 54 + 4 * i);
  return true;
}

// One channel of a packed pixel, widened to 8 bits by repeating its top bits.
class TChannel {
 public:
  explicit TChannel(uint32_t mask) {
    if (mask == 0) return;
    FShift = std::countr_zero(mask);
    FMask = mask >> FShift;
    FBits = int(std::bit_width(FMask));
    if (FBits < 8)
      for (uint32_t v = 0; v <= FMask; ++v) FWiden[v] = Widen(v & FMask, FBits);
  }
  bool Present() const { return FBits > 0; }
  uint32_t Get(uint32_t pixel) const {
    const uint32_t v = (pixel >> FShift) & FMask;
    return FBits >= 8 ? v >> (FBits - 8) : FWiden[v];
  }

 private:
  static uint8_t Widen(uint32_t v, int bits) {
    uint32_t out = 0;
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
      out |= shift >= 0 ? v << shift : v >> -shift;
    return uint8_t(out);
  }
  int FShift = 0;
  uint32_t FMask = 0;
  int FBits = 0;
  std::array<uint8_t, 256> FWiden{};
};

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw EInvalidGraphic("Cannot read picture \"" + name + "\": " + why);
}

}  // namespace

bool IsMaskedBmp(const unsigned char* head, size_t size) {
  TLayout l;
  if (!ReadLayout(head, size, l)) return false;
  if (l.BitCount == 16) return true;
  // 32 bits with a byte for each colour are read well elsewhere.
  for (int i = 0; i < 3; ++i)
    if (l.Masks[i] != 0xFFu << (8 * (2 - i))) return true;
  return false;
}

bool DecodeMaskedBmp(const unsigned char* data, size_t size, const std::string& name,
                     TBitmap& out) {
  TLayout l;
  // The whole 40-byte info header must be there: the offset of the pixels may be taken
  // from its colour count.
  if (!ReadLayout(data, size, l) || size < 54)
    Fail(name, "the BMP header is cut short or not valid");
  const int64_t width = int32_t(Le32(data + 18)), height = int32_t(Le32(data + 22));
  const uint64_t w = uint64_t(width), h = uint64_t(height < 0 ? -height : height);
  if (width <= 0 || h == 0)
    Fail(name,
         "the BMP header gives the size " + std::to_string(width) + " x " + std::to_string(height));
  if (w * h > kMaxBitmapPixels)
    Fail(name, "the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels, more than the limit of " + std::to_string(kMaxBitmapPixels) +
                   " pixels");
  // Where the rows start; a file that gives no place has them right after its headers,
  // masks and colour table.
  uint64_t offset = Le32(data + 10);
  if (offset < 14 + uint64_t(l.InfoSize)) {
    const uint64_t masks = l.InfoSize != 40 || l.Compression == BI_RGB ? 0
                           : l.Compression == BI_ALPHABITFIELDS        ? 16
                                                                       : 12;
    offset = 14 + uint64_t(l.InfoSize) + masks + uint64_t(Le32(data + 46)) * 4;
  }
  const uint64_t stride = (w * uint64_t(l.BitCount) + 31) / 32 * 4;
  if (offset > size || (size - offset) / stride < h)
    Fail(name, "the BMP data ends early (the file is truncated)");

  out.SetSize(int32_t(w), int32_t(h));
  const TChannel red(l.Masks[0]), green(l.Masks[1]), blue(l.Masks[2]), alpha(l.Masks[3]);
  const bool wide = l.BitCount == 32;
  uint32_t alphaSeen = 0, alphaAll = 0xFF;
  for (uint64_t y = 0; y < h; ++y) {
    const uint64_t fileRow = height < 0 ? y : h - 1 - y;
    const unsigned char* p = data + offset + fileRow * stride;
    TPixel* row = out.ScanLine(int32_t(y));
    for (uint64_t x = 0; x < w; ++x, p += wide ? 4 : 2) {
      const uint32_t v = wide ? Le32(p) : Le16(p);
      const uint32_t a = alpha.Present() ? alpha.Get(v) : 0xFF;
      alphaSeen |= a;
      alphaAll &= a;
      row[x] = a << 24 | red.Get(v) << 16 | green.Get(v) << 8 | blue.Get(v);
    }
  }
  if (alphaSeen == 0) {
    // No pixel has any opacity: the writer left the channel empty, not the picture.
    for (uint64_t y = 0; y < h; ++y) {
      TPixel* row = out.ScanLine(int32_t(y));
      for (uint64_t x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    return false;
  }
  return alphaAll != 0xFF;
}

}  // namespace vx
