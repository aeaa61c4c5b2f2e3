/*
 * Gathers rectangles in one raw block and turns that block into a region. Adding writes at a
 * running pointer and widens the bounds; the header in front of the slots is filled in only when a
 * region is made. Growing and rewinding both rederive the pointer from the block's start and the
 * count.
 */
#include "effects/ComplexRegion.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "raster/Errors.h"

namespace vx {

namespace {
constexpr int32_t kBoundsStart = 2147483647;
}  // namespace

TComplexRegion::TComplexRegion() {
  Clear();
}

TComplexRegion::~TComplexRegion() {
  std::free(FData);
}

void TComplexRegion::Clear() {
  std::free(FData);
  FData = nullptr;
  FNextRect = nullptr;
  FCapacity = 0;
  // Must follow the reset of FData, from which it derives the write pointer.
  Rewind();
}

void TComplexRegion::Rewind() {
  FCount = 0;
  // Right and Bottom start at −2147483647, not at the smallest integer.
  FBounds = {kBoundsStart, kBoundsStart, -kBoundsStart, -kBoundsStart};
  FNextRect = FData == nullptr ? nullptr : FData + kHeaderSize;
}

void TComplexRegion::Grow() {
  const uint64_t capacity = uint64_t(FCapacity) + kGrowBy;
  if (FCount >= kMaxRects)
    throw EOutOfResources("a region of more than " + std::to_string(kMaxRects) + " rectangles");
  const size_t bytes = kBlockOverhead + kRectSize * size_t(capacity);
  void* grown = std::realloc(FData, bytes);
  if (grown == nullptr) throw std::bad_alloc();  // the old block stays owned
  FData = static_cast<unsigned char*>(grown);
  FCapacity = int32_t(capacity);
  // realloc may have moved the block, so the old pointer is dead; with 500 rectangles stored the
  // next slot is at byte 32 + 16·500 = 8032.
  FNextRect = FData + kHeaderSize + kRectSize * size_t(FCount);
}

void TComplexRegion::AddRect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  // An empty list has 0 == 0 here, so the first rectangle allocates the block.
  if (FCount == FCapacity) Grow();
  const int32_t rc[4] = {Left, Top, Right, Bottom};
  std::memcpy(FNextRect, rc, kRectSize);
  FNextRect += kRectSize;
  ++FCount;
  // Nothing is normalised: a turned-round rectangle widens the bounds with its own values.
  if (Left < FBounds.Left) FBounds.Left = Left;
  if (Top < FBounds.Top) FBounds.Top = Top;
  if (Right > FBounds.Right) FBounds.Right = Right;
  if (Bottom > FBounds.Bottom) FBounds.Bottom = Bottom;
}

TRegion TComplexRegion::CreateRegion() {
  if (FData == nullptr || FCount == 0) return {};
  TRgnDataHeader h;
  h.dwSize = kHeaderSize;
  h.iType = RDH_RECTANGLES;
  h.nCount = uint32_t(FCount);
  h.nRgnSize = kRectSize;
  h.rcBound = FBounds;
  static_assert(sizeof h == kHeaderSize);
  // Overwrites only the 32 bytes before the first slot, so the rectangles survive and more can be
  // added afterwards.
  std::memcpy(FData, &h, sizeof h);
  return ExtCreateRegion(nullptr, DataSize(), FData);
}

}  // namespace vx
