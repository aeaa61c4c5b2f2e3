/*
 * Gives each composed frame a serial, then sorts each paint by comparing its serial with the last
 * one shown and the one noted at the last reset. A paint that counts also files its lag in a
 * histogram, from which Read estimates the median. The atomics are relaxed and read one by one, so
 * a Read during a run may mix values from different moments.
 */
#include "control/PresentCounters.h"

#include <algorithm>

namespace vx {

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}

uint32_t TPresentCounters::FrameComposed() {
  FComposed.fetch_add(1, kRelaxed);
  return FSerial.fetch_add(1, kRelaxed) + 1;
}

void TPresentCounters::FramePainted(uint32_t serial, TPresentClock::time_point composedAt) {
  const uint32_t reset = FResetSerial.load(kRelaxed);
  const uint32_t last = FLastPresented.load(kRelaxed);
  // Serial 0, which TFrameHandOff::Reset gives its frame, always ends here.
  if (serial <= reset || serial == last) return;
  if (serial < last) {
    FOutOfOrder.fetch_add(1, kRelaxed);
    return;
  }
  // With last 5 and reset 0, serial 8 adds 2 (6 and 7); with reset 6 it adds 1.
  FSkipped.fetch_add(serial - std::max(last, reset) - 1, kRelaxed);
  FPresented.fetch_add(1, kRelaxed);
  FLastPresented.store(serial, kRelaxed);

  const auto lag =
      std::chrono::duration_cast<std::chrono::microseconds>(TPresentClock::now() - composedAt);
  const int64_t us = std::max<int64_t>(lag.count(), 0);
  const size_t bucket = std::min<size_t>(size_t(us / kBucket.count()), kBuckets - 1);
  FLagHistogram[bucket].fetch_add(1, kRelaxed);
  // A separate load and store suffice because only the GUI thread paints.
  if (us > FLagMaxUs.load(kRelaxed)) FLagMaxUs.store(us, kRelaxed);
}

TPresentStats TPresentCounters::Read() const {
  TPresentStats s;
  s.Composed = FComposed.load(kRelaxed);
  s.Presented = FPresented.load(kRelaxed);
  s.Skipped = FSkipped.load(kRelaxed);
  s.OutOfOrder = FOutOfOrder.load(kRelaxed);
  s.LastComposed = FSerial.load(kRelaxed);
  s.LastPresented = FLastPresented.load(kRelaxed);
  s.LagMaxMs = double(FLagMaxUs.load(kRelaxed)) / 1000.0;
  uint64_t total = 0;
  for (const auto& n : FLagHistogram) total += n.load(kRelaxed);
  if (total > 0) {
    // The middle sample (the lower of the two middle ones for an even count), reported as
    // the centre of its bucket.
    const uint64_t middle = (total + 1) / 2;
    uint64_t seen = 0;
    for (size_t i = 0; i < kBuckets; ++i) {
      seen += FLagHistogram[i].load(kRelaxed);
      if (seen >= middle) {
        s.LagMedianMs = (double(i) + 0.5) * double(kBucket.count()) / 1000.0;
        break;
      }
    }
  }
  return s;
}

void TPresentCounters::Reset() {
  // Serials run on across a reset, so a frame composed before it but painted later is recognised
  // and ignored.
  FResetSerial.store(FSerial.load(kRelaxed), kRelaxed);
  FComposed.store(0, kRelaxed);
  FPresented.store(0, kRelaxed);
  FSkipped.store(0, kRelaxed);
  FOutOfOrder.store(0, kRelaxed);
  FLagMaxUs.store(0, kRelaxed);
  for (auto& n : FLagHistogram) n.store(0, kRelaxed);
}

}  // namespace vx
