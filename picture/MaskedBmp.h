// BMP files whose pixels are packed by colour masks: 16 bits a pixel (5-5-5 when the file
// gives no masks) and 32 bits a pixel with masks other than one byte a channel. They are
// decoded here rather than by Qt's reader, which widens a narrow channel by a plain shift
// (so that white comes out as 248, 252, 248): each channel is widened by repeating its top
// bits, so that its largest value is 255.
#pragma once

#include <cstddef>
#include <string>

#include "raster/Bitmap.h"

namespace vx {

// The bytes a header needs to be told apart: file header, info header and masks.
inline constexpr size_t kMaskedBmpHeadBytes = 14 + 40 + 16;

// Whether the first bytes of a file (at least kMaskedBmpHeadBytes of them when the file
// has that many) are those of a BMP decoded here.
bool IsMaskedBmp(const unsigned char* head, size_t size);

// Decodes such a file held in memory into `out`, each pixel 0xAARRGGBB with its opacity
// in the top byte, not premultiplied (255 where the file has no opacity, and where every
// pixel's opacity is 0, which is what writers that do not fill it leave). Returns whether
// any pixel is less than opaque. Throws EInvalidGraphic naming `name` when the file is
// broken; checks every size against the bytes before it reads them.
bool DecodeMaskedBmp(const unsigned char* data, size_t size, const std::string& name, TBitmap& out);

}  // namespace vx
