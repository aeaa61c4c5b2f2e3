// Pictures prepared for the display: read upright and, when the display would shrink them,
// made as small as the display rectangle they will be shown in, so that the display shows
// them pixel for pixel instead of dropping whole pixels, and a large photograph costs the
// memory and time of the screen's size rather than its own.
//
// A JPEG is decoded with DCT scaling at the smallest scale not below the display size, then
// reduced smoothly; other formats are read as they are and then reduced. Pictures are never
// enlarged, and one that fits already is handed over exactly as read. Everything here may
// run on any thread; separate calls share nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/ImageFile.h"
#include "raster/Bitmap.h"

namespace vx {

// How the display fits a picture into its box (the area inside the frame).
enum TFitMode : uint8_t {
  fmActualSize,    // shown at its own size, whatever the box (neither stretched nor kept in
                   // proportion)
  fmStretch,       // stretched to fill the box, the aspect ratio not kept
  fmProportional,  // as large as fits in the box with the aspect ratio kept
};

// The fit mode of a display with the given layout switches: proportional fitting wins, with
// or without stretching (pictures are never enlarged, so the two differ only for pictures
// smaller than the box, which stay as they are).
inline TFitMode FitModeOf(bool stretch, bool proportional) {
  return proportional ? fmProportional : stretch ? fmStretch : fmActualSize;
}

// The box a picture is prepared for: the display's area inside its frame, in device pixels
// (logical size times the device pixel ratio), and how the display fits pictures into it.
struct TFitBox {
  int32_t Width = 0;
  int32_t Height = 0;
  TFitMode Mode = fmProportional;
};

// The size a `width` × `height` picture is prepared at for the box: the display rectangle's
// size by the display's own rule, but never larger than the picture in either direction.
// With fmProportional the result is the display's rectangle exactly, and shown again in the
// same box it keeps its size. An empty box, an empty picture or fmActualSize leave the size
// as it is.
TPictureSize FitSize(int32_t width, int32_t height, const TFitBox& box);

// Reads a picture file for the box: upright, at FitSize of its upright size, which `full`
// receives when given. The picture's transparent parts are laid over `background`. Errors
// as LoadImageFile's.
void LoadFittedImageFile(const std::string& path, const TFitBox& box, TBitmap& out,
                         TPixel background = 0, TPictureSize* full = nullptr);
// The same for a picture held in memory; `name` stands for it in error messages.
void LoadFittedImageFromBytes(const unsigned char* data, size_t size, const std::string& name,
                              const TFitBox& box, TBitmap& out, TPixel background = 0);

// Whether the picture container reads this file (by its extension) as one opaque bitmap:
// JPEG, BMP and PNG. Only these are prepared for a display; pictures with transparent parts
// and metafiles are drawn by the display itself, so that what shows through them stays.
bool IsOpaquePictureFile(const std::string& path);

// Makes `picture` `width` × `height` with the smooth reduction used above: each new pixel
// is the average of the part of the picture it covers, rounded to nearest. A side asked
// larger than the picture's keeps the picture's size; a picture already of the size is
// left untouched. Throws EOutOfResources when memory runs out.
void ReducePicture(TBitmap& picture, int32_t width, int32_t height);

}  // namespace vx
