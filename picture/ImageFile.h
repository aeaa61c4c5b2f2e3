// Reading and writing picture files as 32-bit bitmaps.
#pragma once

#include <cstddef>
#include <string>

#include "raster/Bitmap.h"
#include "raster/Types.h"

namespace vx {

// Reads a JPEG (through libjpeg), BMP, PNG, ICO or any other raster format Qt reads into
// `out`. Transparent parts are laid over `background`. Throws EInvalidGraphic with a
// message that names the file and the problem; a picture larger than kMaxBitmapPixels is
// refused before anything is allocated for it.
void LoadImageFile(const std::string& path, TBitmap& out, TPixel background = 0);

// Reads a picture held in memory the way LoadImageFile reads a file: the format is told by
// the content (JPEG through libjpeg, anything else through Qt's readers). `name` stands
// for the picture in error messages.
void LoadImageFromBytes(const unsigned char* data, size_t size, const std::string& name,
                        TBitmap& out, TPixel background = 0);

// Reads a picture like LoadImageFile but keeps its transparency: the reserved byte of each
// pixel is its opacity (255 for every pixel of a format without transparency) and the
// colours are premultiplied by it, ready for AlphaBlend. An icon gives its largest image.
void LoadTransparentImageFile(const std::string& path, TBitmap& out);

// Decodes a JPEG held in memory; `name` is used in error messages.
void DecodeJpeg(const unsigned char* data, size_t size, const std::string& name, TBitmap& out);

// Writes the bitmap as .bmp, .png or .ppm, chosen by the file's extension. Throws
// EInvalidGraphic for an unknown extension or a failed write.
void SaveImageFile(const std::string& path, const TBitmap& bitmap);

// The lower-case extension of a path without the dot ("" when it has none).
std::string FileExtension(const std::string& path);

}  // namespace vx
