// The millisecond tick count: a 32-bit counter of a steady clock that wraps around after
// about 49.7 days, so intervals are taken as unsigned differences.
#pragma once

#include <chrono>
#include <cstdint>

namespace vx {

inline uint32_t GetTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace vx
