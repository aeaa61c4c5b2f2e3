// A picture with the detail of a camera's photograph, for measuring how pictures are made
// smaller: shading and texture at every scale (noise whose strength falls with its
// frequency, as in natural scenes), hard-edged shapes, groups of one-pixel lines and fine
// stripes that break up when pixels are dropped, a camera's softness and its grain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/Bitmap.h"

namespace vx::bench {

// Draws the picture into `b` (any size); the same seed draws the same picture.
void DrawPhotoLike(TBitmap& b, uint32_t seed = 1);

// The bitmap as a JPEG: quality 90, 4:2:0 chroma, as cameras write them.
std::vector<unsigned char> EncodeJpeg(const TBitmap& b, int quality = 90);

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadFile(const std::string& path);

}  // namespace vx::bench
