// The ways of preparing a JPEG for a display box that were measured against each other:
// each takes the file's bytes and gives the upright picture at the box's fitted size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "picture/PictureFit.h"
#include "raster/Bitmap.h"

namespace vx::bench {

// Makes the picture `size` (smaller) by one way of reducing.
using TReduce = void (*)(TBitmap& picture, TPictureSize size);

struct TCandidate {
  const char* Name;
  const char* What;
  // From the JPEG's bytes to the prepared picture.
  void (*Prepare)(const std::vector<unsigned char>& jpeg, const TFitBox& box, TBitmap& out);
  // The reduction alone (null where the library does it all).
  TReduce Reduce;
};

// Every candidate built into this program (libvips only where it was found).
const std::vector<TCandidate>& Candidates();
const TCandidate* FindCandidate(const std::string& name);

}  // namespace vx::bench
