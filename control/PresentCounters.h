// TPresentCounters: how many of the frames a control composed reached the screen, and how
// long each waited for it. Every frame composed gets a serial when it is handed over; every
// paint notes which serial it showed and when. Cheap enough to stay on in every build:
// relaxed atomics and a fixed histogram, nothing allocated per frame.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace vx {

using TPresentClock = std::chrono::steady_clock;

// One reading of the counters, since they were last reset.
struct TPresentStats {
  uint32_t Composed = 0;   // frames composed and handed over
  uint32_t Presented = 0;  // frames a paint showed
  // Frames another frame replaced before any paint showed them: the gaps between the
  // serials the paints showed, so a frame still waiting for its paint is not among them.
  uint32_t Skipped = 0;
  // Paints that showed a frame older than one shown before; stays 0 while frames reach
  // the screen in order.
  uint32_t OutOfOrder = 0;
  uint32_t LastComposed = 0;   // serial of the last frame composed (0: none yet)
  uint32_t LastPresented = 0;  // serial of the last frame a paint showed (0: none yet)
  // From the end of a frame's composition to the end of the paint that showed it: the
  // median (to the histogram's resolution, TPresentCounters::kBucket) and the maximum.
  double LagMedianMs = 0;
  double LagMaxMs = 0;

  // Composed but not (yet) shown.
  uint32_t Lost() const { return Composed - Presented; }
};

class TPresentCounters {
 public:
  static constexpr std::chrono::microseconds kBucket{25};
  static constexpr size_t kBuckets = 4000;  // 100 ms; longer lags share the last bucket

  // A frame was composed and is handed over; returns its serial, never 0. Any thread.
  uint32_t FrameComposed();
  // A paint showed the frame with this serial, composed at `composedAt`. GUI thread; the
  // same serial painted again (an expose, a resize) counts once.
  void FramePainted(uint32_t serial, TPresentClock::time_point composedAt);

  // Any thread.
  TPresentStats Read() const;
  // Starts counting afresh; frames composed before do not count any more. Meant for the
  // GUI thread while no transition runs.
  void Reset();

 private:
  std::atomic<uint32_t> FSerial{0};
  std::atomic<uint32_t> FResetSerial{0};
  std::atomic<uint32_t> FComposed{0};
  std::atomic<uint32_t> FPresented{0};
  std::atomic<uint32_t> FSkipped{0};
  std::atomic<uint32_t> FOutOfOrder{0};
  std::atomic<uint32_t> FLastPresented{0};
  std::atomic<int64_t> FLagMaxUs{0};
  std::array<std::atomic<uint32_t>, kBuckets> FLagHistogram{};
};

}  // namespace vx
