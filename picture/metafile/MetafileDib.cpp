/*
 * Turns a bitmap stored in a metafile record into a QImage in two stages. Parsing reads the
 * header, the colour masks and the colour table in file order, rejects impossible sizes and leaves
 * a TDib whose Bits is a view into the caller's bytes. Those bytes must therefore outlive the
 * TDib. Decoding walks the rows and relies on what parsing established: a colour table padded to
 * the full index range and enough row bytes for Stride times Height. It makes no such checks of
 * its own, so a TDib should come from one of the two parse functions.
 */
#include "picture/metafile/MetafileDib.h"

#include <algorithm>
#include <bit>
#include <string>

#include "raster/Bitmap.h"
#include "raster/Errors.h"

namespace vx::metafile {

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_JPEG = 4;
constexpr uint32_t BI_PNG = 5;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

// A colour table entry beyond what a bitmap can index is never needed; a larger count is
// a corrupt header rather than a reason to read further.
constexpr uint32_t kMaxColorEntries = 1u << 16;

// Width and Height are 64-bit so that negating the lowest 32-bit height, and multiplying the two
// sides, cannot overflow.
struct THeader {
  uint32_t Size = 0;
  int64_t Width = 0;
  int64_t Height = 0;
  int BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t ClrUsed = 0;
  bool Core = false;
  bool HasMasks = false;
  uint32_t Masks[4] = {0, 0, 0, 0};
};

// Reads the header and any masks that follow it; leaves `r` at the colour table.
THeader ReadHeader(TByteReader& r) {
  THeader h;
  h.Size = r.U32();
  // The 12-byte core header holds unsigned 16-bit sides and has no compression or colour count
  // field. The defaults of THeader stand for those: uncompressed, with a full colour table.
  if (h.Size == 12) {
    h.Core = true;
    h.Width = r.U16();
    h.Height = r.U16();
    r.U16();  // planes
    h.BitCount = r.U16();
    return h;
  }
  if (h.Size < 40)
    throw TMalformed("a bitmap header has the unknown size " + std::to_string(h.Size));
  r.Need(h.Size - 4, "a bitmap header");
  // The size field has already been read, so the header began four bytes back. The Seek below
  // counts from there and steps over header fields that this code does not read.
  const size_t start = r.Pos() - 4;
  h.Width = r.S32();
  h.Height = r.S32();
  r.U16();  // planes
  h.BitCount = r.U16();
  h.Compression = r.U32();
  r.Skip(12);  // image size, resolution
  h.ClrUsed = r.U32();
  r.U32();  // important colours
  const bool fields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;
  // This count also sets the limit for `inside`: three masks fit from a header of 52 bytes on,
  // four from 56. A 40-byte header with BI_BITFIELDS is thus followed by 12 bytes of masks, and
  // the colour table starts after them.
  const uint32_t count = h.Compression == BI_ALPHABITFIELDS ? 4 : 3;
  h.HasMasks = fields;
  // Headers from 52 bytes on carry the masks inside; after a 40-byte one they follow it.
  const bool inside = h.Size >= 40 + 4 * count;
  if (fields && inside) {
    for (uint32_t i = 0; i < count; ++i) h.Masks[i] = r.U32();
    if (h.Size >= 56 && count == 3) h.Masks[3] = r.U32();
  }
  r.Seek(start + h.Size);
  if (fields && !inside)
    for (uint32_t i = 0; i < count; ++i) h.Masks[i] = r.U32();
  return h;
}

bool Indexed(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

// Reads the colour table of `count` entries in the form `usage` names.
std::vector<QRgb> ReadColors(TByteReader& r, uint32_t count, bool core, uint32_t usage,
                             const std::vector<QRgb>& palette) {
  std::vector<QRgb> colors;
  if (usage == DIB_PAL_COLORS) {
    // The space is checked before reserving, so a large claimed count throws instead of allocating
    // memory for entries the record does not hold.
    r.Need(uint64_t(count) * 2, "a bitmap colour table");
    colors.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint16_t index = r.U16();
      // An index past the selected palette, or any index when there is none, gives black.
      colors.push_back(index < palette.size() ? palette[index] : qRgb(0, 0, 0));
    }
    return colors;
  }
  const uint32_t entry = core ? 3 : 4;
  r.Need(uint64_t(count) * entry, "a bitmap colour table");
  colors.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t b = r.U8(), g = r.U8(), red = r.U8();
    if (!core) r.U8();
    colors.push_back(qRgb(red, g, b));
  }
  return colors;
}

// Checks the header and the colour table; reads the colour table from `r`.
bool ParseCommon(TByteReader& r, uint32_t usage, const std::vector<QRgb>& palette, TDib& out,
                 THeader& h) {
  h = ReadHeader(r);
  // Nothing has been written to `out` yet, so a false return leaves it as the caller passed it.
  if (h.Compression == BI_RLE8 || h.Compression == BI_RLE4 || h.Compression == BI_JPEG ||
      h.Compression == BI_PNG)
    return false;
  if (h.Compression != BI_RGB && h.Compression != BI_BITFIELDS &&
      h.Compression != BI_ALPHABITFIELDS)
    throw TMalformed("a bitmap has the unknown compression " + std::to_string(h.Compression));
  const int bits = h.BitCount;
  if (!Indexed(bits) && bits != 16 && bits != 24 && bits != 32)
    throw TMalformed("a bitmap has " + std::to_string(bits) + " bits per pixel");
  if (h.HasMasks && bits != 16 && bits != 32)
    throw TMalformed("a bitmap with colour masks has " + std::to_string(bits) + " bits per pixel");
  // A negative height marks rows stored from the top down. Only its size counts here; the sign
  // goes into TopDown below. A negative width has no such meaning and is rejected.
  const int64_t height = h.Height < 0 ? -h.Height : h.Height;
  if (h.Width <= 0 || height == 0)
    throw TMalformed("a bitmap is " + std::to_string(h.Width) + " x " + std::to_string(h.Height) +
                     " pixels");
  if (uint64_t(h.Width) * uint64_t(height) > kMaxBitmapPixels)
    throw TMalformed("a bitmap of " + std::to_string(h.Width) + " x " + std::to_string(height) +
                     " pixels is larger than the limit of " + std::to_string(kMaxBitmapPixels) +
                     " pixels");
  // A count of 0 means a full table for an indexed bitmap, 16 entries at 4 bits. Bitmaps of 16, 24
  // or 32 bits may carry a table too; it is read only to move past it, since in a packed bitmap
  // the rows follow it.
  uint32_t entries = h.ClrUsed;
  if (entries == 0 && Indexed(bits)) entries = 1u << bits;
  if (h.Core && Indexed(bits)) entries = 1u << bits;
  if (entries > kMaxColorEntries)
    throw TMalformed("a bitmap claims " + std::to_string(entries) + " colours");
  std::vector<QRgb> table = ReadColors(r, entries, h.Core, usage, palette);
  if (Indexed(bits)) {
    // Indices past the table draw black rather than reading past it.
    table.resize(size_t(1) << bits, qRgb(0, 0, 0));
    out.Colors = std::move(table);
  }
  out.Width = int32_t(h.Width);
  out.Height = int32_t(height);
  out.TopDown = h.Height < 0;
  out.BitCount = bits;
  out.HasMasks = h.HasMasks;
  for (int i = 0; i < 4; ++i) out.Masks[i] = h.Masks[i];
  // Rows are padded to whole 32-bit words. Five pixels of 24 bits are 120 bits; (120 + 31) / 32
  // gives 4 words, so 16 bytes.
  out.Stride = size_t((uint64_t(h.Width) * uint64_t(bits) + 31) / 32 * 4);
  return true;
}

// Cuts the view down to exactly the rows. DecodeDib indexes raw pointers into it, so this check is
// what keeps its reads inside the record.
void TakeBits(TDib& out, const TByteReader& bits) {
  const uint64_t need = uint64_t(out.Stride) * uint64_t(out.Height);
  if (need > bits.Size())
    throw TMalformed("a bitmap of " + std::to_string(out.Width) + " x " +
                     std::to_string(out.Height) + " pixels needs " + std::to_string(need) +
                     " bytes of rows but its record holds " + std::to_string(bits.Size()));
  out.Bits = bits.Sub(0, need);
}

// One colour channel of a masked pixel, scaled to 0…255.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  int Width = 0;
  // For the mask 0x03E0 the lowest set bit gives Shift 5 and the five set bits give Width 5. A
  // zero mask keeps Width 0, which Get answers with 0.
  explicit TChannel(uint32_t mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Width = std::popcount(mask);
  }
  uint32_t Get(uint32_t pixel) const {
    if (Width == 0) return 0;
    const uint32_t v = (pixel & Mask) >> Shift;
    // Wide channels lose their low bits; narrow ones are stretched so that the largest value gives
    // 255. In five bits, 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    if (Width >= 8) return v >> (Width - 8);
    return v * 255u / ((1u << Width) - 1u);
  }
};

}  // namespace

bool ParseDib(TByteReader info, TByteReader bits, uint32_t usage, const std::vector<QRgb>& palette,
              TDib& out) {
  THeader h;
  if (!ParseCommon(info, usage, palette, out, h)) return false;
  TakeBits(out, bits);
  return true;
}

// ParseCommon advances `packed` itself, past the header, masks and colour table, so the rest of
// the view is where the rows begin.
bool ParsePackedDib(TByteReader packed, uint32_t usage, const std::vector<QRgb>& palette,
                    TDib& out) {
  THeader h;
  if (!ParseCommon(packed, usage, palette, out, h)) return false;
  TakeBits(out, packed.Rest());
  return true;
}

QImage DecodeDib(const TDib& dib, bool keepAlpha) {
  const bool alpha = keepAlpha && dib.BitCount == 32;
  QImage image(dib.Width, dib.Height,
               alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (image.isNull())
    throw EOutOfResources("Out of memory for a metafile bitmap of " + std::to_string(dib.Width) +
                          " x " + std::to_string(dib.Height) + " pixels");
  uint32_t masks[4] = {dib.Masks[0], dib.Masks[1], dib.Masks[2], dib.Masks[3]};
  if (!dib.HasMasks) {
    if (dib.BitCount == 16) {
      // Without masks, 16-bit pixels hold five bits per channel with red on top, and the highest
      // bit is unused.
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    } else {
      masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
      masks[3] = alpha ? 0xFF000000u : 0;
    }
  }
  const TChannel red(masks[0]), green(masks[1]), blue(masks[2]), alphaChannel(masks[3]);
  const QRgb* colors = dib.Colors.data();
  const int bits = dib.BitCount;
  const uint8_t* base = dib.Bits.Data();
  for (int32_t y = 0; y < dib.Height; ++y) {
    // Bottom-up files store the lowest row first: with a height of 3, image row 0 comes from file
    // row 2.
    const int32_t fileRow = dib.TopDown ? y : dib.Height - 1 - y;
    const uint8_t* src = base + size_t(fileRow) * dib.Stride;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    const int32_t w = dib.Width;
    switch (bits) {
      case 1:
      case 2:
      case 4: {
        const int perByte = 8 / bits;
        const uint32_t mask = (1u << bits) - 1u;
        for (int32_t x = 0; x < w; ++x) {
          // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 0 shifts by 4
          // and x = 1 by 0. The masked index stays inside the table because ParseCommon padded it
          // to 1 << bits entries.
          const int shift = 8 - bits * (x % perByte + 1);
          dst[x] = colors[(src[x / perByte] >> shift) & mask];
        }
        break;
      }
      case 8:
        for (int32_t x = 0; x < w; ++x) dst[x] = colors[src[x]];
        break;
      case 24:
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* p = src + size_t(x) * 3;
          dst[x] = qRgb(p[2], p[1], p[0]);
        }
        break;
      case 16:
      case 32: {
        const int bytes = bits / 8;
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* p = src + size_t(x) * size_t(bytes);
          const uint32_t v = bytes == 2 ? uint32_t(p[0] | (p[1] << 8))
                                        : uint32_t(p[0]) | (uint32_t(p[1]) << 8) |
                                              (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
          uint32_t r = red.Get(v), g = green.Get(v), b = blue.Get(v);
          if (alpha) {
            const uint32_t a = alphaChannel.Get(v);
            // Keep the premultiplied form valid whatever the file holds.
            r = std::min(r, a), g = std::min(g, a), b = std::min(b, a);
            dst[x] = qRgba(int(r), int(g), int(b), int(a));
          } else {
            dst[x] = qRgb(int(r), int(g), int(b));
          }
        }
        break;
      }
      default:
        break;
    }
  }
  return image;
}

}  // namespace vx::metafile
