// The orientation a camera records for a picture: how the stored rows and columns lie
// relative to the upright picture, numbered 1 to 8 as the Exif standard numbers them.
//
//   1 upright              5 transposed (mirrored and turned 90° anticlockwise)
//   2 mirrored left-right  6 turned 90° anticlockwise: shown turned 90° clockwise
//   3 turned 180°          7 transverse (mirrored and turned 90° clockwise)
//   4 mirrored top-bottom  8 turned 90° clockwise: shown turned 90° anticlockwise
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx {

// The orientation in a JPEG's APP1 segment: `data` is the segment's content after its
// length field ("Exif\0\0" and a TIFF header). 0 when the segment is not an Exif one (XMP
// uses APP1 too). Only the first directory is read, every offset checked against `size`;
// anything missing, broken or out of range gives 1, so a bad segment never stops a picture
// from being shown.
int ExifOrientation(const unsigned char* data, size_t size);

// Whether an orientation swaps width and height.
inline bool SwapsAxes(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// Places stored pixels into the upright picture, a band of stored rows at a time, so that
// turning a picture needs no second copy of it. The upright picture has `uprightWidth`
// columns; it is `stored` wide and high with the axes swapped for orientations 5 to 8.
class TOrientationPlacer {
 public:
  TOrientationPlacer(int orientation, int32_t storedWidth, int32_t storedHeight)
      : FOrientation(orientation < 1 || orientation > 8 ? 1 : orientation),
        FStoredWidth(storedWidth),
        FStoredHeight(storedHeight) {}

  int Orientation() const { return FOrientation; }
  int32_t UprightWidth() const { return SwapsAxes(FOrientation) ? FStoredHeight : FStoredWidth; }
  int32_t UprightHeight() const { return SwapsAxes(FOrientation) ? FStoredWidth : FStoredHeight; }

  // Copies `count` stored rows, the first of them stored row `firstRow`, each
  // StoredWidth pixels long, into `upright` (rows of UprightWidth pixels, top row first).
  void Place(const uint32_t* const* rows, int32_t firstRow, int32_t count, uint32_t* upright) const;

 private:
  int FOrientation;
  int32_t FStoredWidth;
  int32_t FStoredHeight;
};

}  // namespace vx
