// Regions: sets of pixels built from rectangles and shapes, combined, and used as clips.
//
// A TRegion owns its pixels the way a region handle does; the default-constructed one is
// "no region" (the null handle), which is not the same as an empty region. Destruction
// frees it, so DeleteObject is only needed to free one early.
//
// Pixel rule for shapes: pixel (x, y) belongs to a shape when its centre (x + ½, y + ½)
// lies inside; a centre exactly on the boundary is inside on the left and top edges and
// outside on the right and bottom edges.
#pragma once

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/Types.h"

namespace vx {

enum TRegionMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum TRegionKind : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum TPolyFillMode : int { ALTERNATE = 1, WINDING = 2 };

class TRegion {
 public:
  TRegion() noexcept = default;  // no region
  TRegion(TRegion&& other) noexcept;
  TRegion& operator=(TRegion&& other) noexcept;
  TRegion(const TRegion&) = delete;
  TRegion& operator=(const TRegion&) = delete;
  ~TRegion();

  static TRegion MakeEmpty();
  static TRegion FromRect(const TRect& r);
  // The union of the rectangles; rectangles with right <= left or bottom <= top add nothing.
  static TRegion FromRects(std::span<const TRect> rects);
  // The union of non-empty boxes in any order; boxes already in banded order (sorted by
  // top, then left, each band's boxes sharing top and bottom) are the cheapest to take.
  static TRegion FromBoxes(std::span<const pixman_box32_t> boxes);
  // Boxes already in the form Boxes() gives (bands top to bottom, each band's boxes left to
  // right and apart, no band touching one above it with the same boxes), taken as they are.
  static TRegion FromBands(std::span<const pixman_box32_t> boxes);
  // The union of non-empty boxes in any order, overlapping or not, made in one sweep down
  // the rows: cheaper than FromBoxes when many boxes overlap.
  static TRegion UnionOf(std::span<const pixman_box32_t> boxes);
  TRegion Clone() const;

  bool IsNull() const { return !FValid; }
  explicit operator bool() const { return FValid; }
  void Reset();  // back to "no region"

  bool IsEmpty() const;
  TRect Bounds() const;
  bool Contains(int32_t x, int32_t y) const;
  void Offset(int32_t dx, int32_t dy);
  int Kind() const;

  // The rectangles of the region, sorted in bands from top to bottom, left to right.
  std::span<const pixman_box32_t> Boxes() const;

  pixman_region32_t* Native() { return FValid ? &FRegion : nullptr; }
  const pixman_region32_t* Native() const { return FValid ? &FRegion : nullptr; }

 private:
  void InitEmpty();
  pixman_region32_t FRegion{};
  bool FValid = false;
};

TRegion CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
TRegion CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           int32_t cornerWidth, int32_t cornerHeight);
TRegion CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
TRegion CreatePolygonRgn(const TPoint* points, int32_t count, int fillMode);

// The region-data block ExtCreateRegion reads: a 32-byte header and `nCount` rectangles.
struct TRgnDataHeader {
  uint32_t dwSize;
  uint32_t iType;  // RDH_RECTANGLES
  uint32_t nCount;
  uint32_t nRgnSize;
  TRect rcBound;
};
inline constexpr uint32_t RDH_RECTANGLES = 1;

// Builds the union of the rectangles of a region-data block of `size` bytes. Returns no
// region when the block is malformed (short, wrong type, or more rectangles than fit).
// The transform is not supported and must be null.
TRegion ExtCreateRegion(const void* xform, uint32_t size, const void* data);

// target := a (mode) b; target must exist and may be a or b. Returns the kind of the
// result, or ERROR_REGION when a needed operand is no region.
int CombineRgn(TRegion& target, const TRegion& a, const TRegion& b, int mode);

int OffsetRgn(TRegion& region, int32_t dx, int32_t dy);
bool PtInRegion(const TRegion& region, int32_t x, int32_t y);
inline void DeleteObject(TRegion& region) {
  region.Reset();
}

}  // namespace vx
