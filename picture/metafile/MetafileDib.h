// Device-independent bitmaps as metafile records carry them: a header, a colour table and
// rows of pixel bits, read with every size checked against the record.
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

#include "picture/metafile/MetafileBytes.h"

namespace vx::metafile {

// How the colour table of a bitmap is to be read.
inline constexpr uint32_t DIB_RGB_COLORS = 0;  // RGBQUAD entries
inline constexpr uint32_t DIB_PAL_COLORS = 1;  // 16-bit indices into the selected palette

// A bitmap found in a record, checked and ready to decode.
struct TDib {
  int32_t Width = 0;
  int32_t Height = 0;  // always positive; TopDown says which row comes first
  bool TopDown = false;
  int BitCount = 0;
  bool HasMasks = false;
  uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<QRgb> Colors;          // the colour table of an indexed bitmap
  TByteReader Bits;                  // Stride × Height bytes of rows
  size_t Stride = 0;
};

// Reads a bitmap whose header and colour table are `info` and whose rows are `bits`.
// Returns false for the compressed forms we do not draw (run-length, JPEG, PNG); throws
// TMalformed when the header is invalid or the rows do not fit in `bits`.
bool ParseDib(TByteReader info, TByteReader bits, uint32_t usage, const std::vector<QRgb>& palette,
              TDib& out);

// The same for a packed bitmap: header, colour table and rows one after the other.
bool ParsePackedDib(TByteReader packed, uint32_t usage, const std::vector<QRgb>& palette,
                    TDib& out);

// The pixels as an opaque RGB32 image, or, with `keepAlpha`, as premultiplied ARGB for a
// 32-bit bitmap that carries per-pixel alpha.
QImage DecodeDib(const TDib& dib, bool keepAlpha = false);

}  // namespace vx::metafile
