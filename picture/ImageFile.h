// Reading and writing picture files as 32-bit bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "raster/Bitmap.h"
#include "raster/Types.h"

namespace vx {

struct TPictureSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TPictureSize&, const TPictureSize&) = default;
};

// How small a reader may make a picture: given the full size of the upright picture, the
// size it must at least have. A JPEG is then decoded at the smallest of libjpeg's scales
// (1/8 … 8/8) that still gives that size, which costs a fraction of a full decode; other
// formats are read at their full size. Without a rule pictures are read at full size.
using TLeastSize = std::function<TPictureSize(int32_t width, int32_t height)>;

// Reads a JPEG (through libjpeg), BMP, PNG, ICO or any other raster format Qt reads into
// `out`, upright: the orientation a camera recorded (Exif) is applied. Transparent parts
// are laid over `background`. Throws EInvalidGraphic with a
// message that names the file and the problem; a picture larger than kMaxBitmapPixels is
// refused before anything is allocated for it.
void LoadImageFile(const std::string& path, TBitmap& out, TPixel background = 0,
                   const TLeastSize& least = {});

// Reads a picture held in memory the way LoadImageFile reads a file: the format is told by
// the content (JPEG through libjpeg, anything else through Qt's readers). `name` stands
// for the picture in error messages.
void LoadImageFromBytes(const unsigned char* data, size_t size, const std::string& name,
                        TBitmap& out, TPixel background = 0, const TLeastSize& least = {});

// Reads a picture like LoadImageFile but keeps its transparency: the reserved byte of each
// pixel is its opacity (255 for every pixel of a format without transparency) and the
// colours are premultiplied by it, ready for AlphaBlend. An icon gives its largest image.
void LoadTransparentImageFile(const std::string& path, TBitmap& out);

// Decodes a JPEG held in memory, upright; `name` is used in error messages. A missing or
// broken Exif segment leaves the picture as stored.
void DecodeJpeg(const unsigned char* data, size_t size, const std::string& name, TBitmap& out,
                const TLeastSize& least = {});

// Writes the bitmap as .bmp, .png or .ppm, chosen by the file's extension. Throws
// EInvalidGraphic for an unknown extension or a failed write.
void SaveImageFile(const std::string& path, const TBitmap& bitmap);

// The lower-case extension of a path without the dot ("" when it has none).
std::string FileExtension(const std::string& path);

}  // namespace vx
