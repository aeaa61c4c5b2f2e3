// The steps of a COLORONCOLOR stretch: which source position each destination column and
// row takes (the pixel-centre rule of StretchBlt, Raster.h), and a stretched row read
// through its column map. StretchBlt is made of them, and code that composes stretched rows
// itself uses them too, so that both pick exactly the same source pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Types.h"

namespace vx {

// One axis of a stretch: destination positions [First, Last) and the source position of
// each.
struct TAxisMap {
  int32_t First = 0, Last = 0;
  int32_t* Map = nullptr;  // Map[p − First]: source position of destination position p
};

// The axis of a stretch of extent dn at d from extent sn at s (negative extents mirror),
// for the destination positions inside [0, destSize), with the ends whose source position
// lies outside [0, srcSize) trimmed: the mapping is monotonic, so the positions that read
// inside the source form one interval. `storage` has room for destSize ints and holds the
// map afterwards. Zero extents are the caller's to refuse.
TAxisMap MapAxis(int32_t d, int32_t dn, int32_t s, int32_t sn, int32_t destSize, int32_t srcSize,
                 int32_t* storage);

// The columns of one stretch, planned once and then read row by row: a whole span at once
// where the columns are an unmirrored 1:1 copy, else through the map, eight columns at a
// time on the vector path.
class TStretchColumns {
 public:
  // Ints of storage Plan needs for a map of `columns` columns.
  static size_t StorageFor(int32_t columns);

  // Plans the reading of `cols`, whose source rows are `sourceWidth` pixels long. Keeps
  // pointers to the map and to `storage`, which must outlive the reading.
  void Plan(const TAxisMap& cols, int32_t sourceWidth, int32_t* storage);

  // Writes columns [left, right) of the destination row that starts at `row`, from the
  // source row `s`; left and right lie within [First, Last) of the map.
  void Row(TPixel* row, const TPixel* s, int32_t left, int32_t right) const;

 private:
  struct TBlockPlan {
    int32_t Count = 0;
    const int32_t* Base = nullptr;    // where each block reads (StretchSteps.cpp)
    const int32_t* Offset = nullptr;  // eight offsets into the window per block
  };
  TAxisMap FCols;
  bool FContiguous = true;
  TBlockPlan FBlocks;

  void PlanBlocks(int32_t sourceWidth, int32_t* storage);
  void Gather(TPixel* d, const TPixel* s, int32_t c0, int32_t c1) const;
};

}  // namespace vx
