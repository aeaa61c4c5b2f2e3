// TPlayOrder: which picture of the list comes next, by the order chosen on the Images tab.
#pragma once

#include <cstddef>
#include <vector>

namespace vx {

enum TShowOrder {
  soRandom,   // any picture but the one on show, repeats allowed
  soInOrder,  // list order (natural name order), from the last back to the first
  soShuffle,  // each picture once per round, in a new order each round
};

class TPlayOrder {
 public:
  static constexpr size_t npos = size_t(-1);

  TShowOrder Order() const { return FOrder; }
  void SetOrder(TShowOrder order);

  // The list changed (a new folder, a picture left out): a new round begins.
  void Reset();
  // The index of the picture after `current` (npos: none shown yet) in a list of `count`
  // pictures; npos when the list is empty.
  size_t Next(size_t count, size_t current);

 private:
  void NewRound(size_t count, size_t previous);

  TShowOrder FOrder = soRandom;
  std::vector<size_t> FRound;  // shuffle: this round's order
  size_t FTaken = 0;           // shuffle: how many of the round were given
};

}  // namespace vx
