#pragma once

// Builds a region's boxes row band by row band, in pixman's own form.

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vx {

// Collects the spans of consecutive bands of rows and merges equal neighbouring bands into
// one, giving boxes in pixman's own form: bands top to bottom, each band's boxes left to
// right, apart from one another, and no band touching one above it with the same spans.
// That is the form every union of boxes comes out in, so a region built band by band has
// the very boxes the union of its pieces has (TRegion::FromBands takes them as they are).
class TSpanCollector {
 public:
  explicit TSpanCollector(std::vector<pixman_box32_t>& out) : FOut(out) { FOut.clear(); }

  // Spans of rows top … bottom − 1 as [x1, x2) pairs, sorted, not touching, not empty;
  // none is a gap. Bands come in increasing order and do not overlap.
  void AddBand(int32_t top, int32_t bottom, const int32_t* xs, size_t pairCount) {
    if (pairCount == 0) {
      FBandStart = FOut.size();
      FBandCount = 0;
      return;
    }
    if (FBandCount == pairCount && FBandBottom == top) {
      bool same = true;
      for (size_t i = 0; i < pairCount && same; ++i) {
        const pixman_box32_t& b = FOut[FBandStart + i];
        same = b.x1 == xs[2 * i] && b.x2 == xs[2 * i + 1];
      }
      if (same) {
        for (size_t i = 0; i < pairCount; ++i) FOut[FBandStart + i].y2 = bottom;
        FBandBottom = bottom;
        return;
      }
    }
    FBandStart = FOut.size();
    FBandCount = pairCount;
    FBandBottom = bottom;
    for (size_t i = 0; i < pairCount; ++i) FOut.push_back({xs[2 * i], top, xs[2 * i + 1], bottom});
  }

  // The same with the pairs in a vector.
  void AddBand(int32_t top, int32_t bottom, const std::vector<int32_t>& xs) {
    AddBand(top, bottom, xs.data(), xs.size() / 2);
  }

  void AddRow(int32_t y, const int32_t* xs, size_t pairCount) { AddBand(y, y + 1, xs, pairCount); }

 private:
  std::vector<pixman_box32_t>& FOut;
  size_t FBandStart = 0;
  size_t FBandCount = 0;
  int32_t FBandBottom = std::numeric_limits<int32_t>::min();
};

}  // namespace vx
