// TComplexRegion: a growable list of rectangles that becomes one region in a single step.
//
// The rectangles are kept in a region-data block laid out as ExtCreateRegion reads it: a
// 32-byte header (written by CreateRegion), 4 spare bytes, then 16 bytes per rectangle
// (Left, Top, Right, Bottom), in the order added and unchanged. The block grows by 500
// rectangles at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Region.h"
#include "raster/Types.h"

namespace vx {

class TComplexRegion {
 public:
  static constexpr int32_t kGrowBy = 500;
  static constexpr uint32_t kHeaderSize = 32;
  // A block with room for n rectangles is 36 + 16·n bytes: the header, 4 spare bytes and
  // the slots, which start right after the header.
  static constexpr uint32_t kBlockOverhead = 36;
  static constexpr uint32_t kRectSize = 16;
  // The most rectangles one list takes (a 256 MiB block); the next one raises
  // EOutOfResources. The largest pictures need a few million at most.
  static constexpr int32_t kMaxRects = int32_t(1) << 24;

  TComplexRegion();
  virtual ~TComplexRegion();
  TComplexRegion(const TComplexRegion&) = delete;
  TComplexRegion& operator=(const TComplexRegion&) = delete;

  // Frees the block: no rectangles, no capacity, bounds back to their start values.
  void Clear();
  // Forgets the rectangles but keeps the block, so a list reused frame after frame
  // allocates only when it needs more room than before.
  void Rewind();

  void AddRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

  // The union of the rectangles added (those with Right <= Left or Bottom <= Top add
  // nothing), or no region when none was added. The list is left as it is.
  TRegion CreateRegion();

  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  // Smallest Left and Top, largest Right and Bottom added; starts at (2147483647,
  // 2147483647, −2147483647, −2147483647).
  const TRect& Bounds() const { return FBounds; }
  // The block and the byte size CreateRegion hands to ExtCreateRegion.
  const void* Data() const { return FData; }
  uint32_t DataSize() const { return kBlockOverhead + kRectSize * uint32_t(FCount); }

 private:
  void Grow();

  unsigned char* FData = nullptr;
  int32_t FCapacity = 0;
  int32_t FCount = 0;
  TRect FBounds;
  unsigned char* FNextRect = nullptr;
};

}  // namespace vx
