#include "app/PlayOrder.h"

#include <numeric>
#include <utility>

#include "raster/Random.h"

namespace vx {

void TPlayOrder::SetOrder(TShowOrder order) {
  if (order == FOrder) return;
  FOrder = order;
  Reset();
}

void TPlayOrder::Reset() {
  FRound.clear();
  FTaken = 0;
}

void TPlayOrder::NewRound(size_t count, size_t previous) {
  FRound.resize(count);
  std::iota(FRound.begin(), FRound.end(), size_t(0));
  // Fisher-Yates with the program's generator, so that a seed replays a show.
  for (size_t i = count; i > 1; --i) std::swap(FRound[i - 1], FRound[size_t(Random(int(i)))]);
  // The round's first is never the picture the last round ended with.
  if (count >= 2 && FRound.front() == previous) std::swap(FRound.front(), FRound.back());
  FTaken = 0;
}

size_t TPlayOrder::Next(size_t count, size_t current) {
  if (count == 0) return npos;
  switch (FOrder) {
    case soInOrder:
      return current == npos || current + 1 >= count ? 0 : current + 1;
    case soShuffle:
      if (FRound.size() != count || FTaken >= count) NewRound(count, current);
      return FRound[FTaken++];
    case soRandom:
    default: {
      // Never the picture on show, unless it is the only one.
      size_t i = size_t(Random(int(count)));
      if (count >= 2)
        while (i == current) i = size_t(Random(int(count)));
      return i;
    }
  }
}

}  // namespace vx
