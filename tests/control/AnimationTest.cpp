// The animation without a timer thread: the loop inside Start, the step rule and exact
// timing on a clock the test drives.
#include <gtest/gtest.h>

#include <QTimer>

#include <stdexcept>

#include "tests/control/Harness.h"

namespace vx::test {
namespace {

// Runs transitions on the test's own thread and compares the recorded events and composed frames
// with lists worked out by hand. With SetThreaded(false), Start drives the steps itself and
// returns once the transition has ended, been stopped, been held or failed, so the checks can
// follow it directly. The logs are attached before Start, and a test that has to interfere assigns
// its own handler after that. Range gives the expected values with both ends included, upwards or
// downwards; its step must not be zero, or the loop may never end.
std::vector<int> Range(int from, int to, int step) {
  std::vector<int> v;
  for (int p = from; step > 0 ? p <= to : p >= to; p += step) v.push_back(p);
  return v;
}

// Takes the number after the nine characters of "Progress ", so "Progress 45" gives 45; events
// such as Start are passed over and the order is kept.
std::vector<int> ProgressValues(const std::vector<std::string>& events) {
  std::vector<int> values;
  for (const std::string& e : events)
    if (e.rfind("Progress ", 0) == 0) values.push_back(std::stoi(e.substr(9)));
  return values;
}

struct TSequenceCase {
  int Step;
  bool Reverse;
  std::vector<int> Expected;
};

// Steps of 3 and 6 do not divide 100, so their runs reach 99 and 96 and the last step is cut short
// to land on 100. In reverse the count goes down from 100: a step of 30 gives 70, 40, 10 and then
// 0 instead of -20.
std::vector<TSequenceCase> SequenceCases() {
  std::vector<int> by3 = Range(3, 99, 3);
  by3.push_back(100);
  std::vector<int> by6 = Range(6, 96, 6);
  by6.push_back(100);
  return {
      {3, false, by3},  // 34 frames
      {6, false, by6},  // 17 frames
      {25, false, {25, 50, 75, 100}},
      {30, true, {70, 40, 10, 0}},
      {100, false, {100}},
  };
}

TEST(ControlAnimation, ProgressSequencesOfTheLoopInsideStart) {
  for (const TSequenceCase& k : SequenceCases()) {
    SCOPED_TRACE("step " + std::to_string(k.Step) + (k.Reverse ? ", reverse" : ""));
    TVeloxa c;
    c.SetThreaded(false);
    c.SetDelay(1);
    c.SetStep(uint16_t(k.Step));
    c.SetReverse(k.Reverse);
    SetUniquePicture(c.Picture(), 20, 10, kNewTag);
    TEventLog log(c);
    TFrameLog frames(c);
    c.Start();
    EXPECT_FALSE(c.Busy());
    EXPECT_EQ(ProgressValues(log.Events()), k.Expected);
    EXPECT_EQ(frames.Frames(), k.Expected);
  }
}

TEST(ControlAnimation, EventOrderOfARunInsideStart) {
  TVeloxa c;
  c.SetThreaded(false);
  c.SetDelay(1);
  c.SetStep(25);
  SetUniquePicture(c.Picture(), 20, 10, kNewTag);
  TEventLog log(c);
  c.Start();
  EXPECT_EQ(log.Events(),
            (std::vector<std::string>{"Start", "Progress 25", "Progress 50", "Progress 75",
                                      "Progress 100", "Complete", "Stop"}));
  EXPECT_FALSE(log.FiredOffGuiThread());
  EXPECT_EQ(c.Progress(), 100);
}

// Exact timing on a clock that stands still until the first step and then moves 10 ms at
// every reading: each later step covers three readings, i.e. three times the delay.
TEST(ControlAnimation, ExactTimingScalesTheStepByTheTimeThatPassed) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse" : "forward");
    TTestVeloxa c;
    std::atomic<uint32_t> readings{0};
    c.Clock = [&] {
      const uint32_t n = readings.fetch_add(1);
      // Readings 0 and 1 both give 0, so no time has passed at the first step; the branch also
      // keeps n - 1 from wrapping round at n = 0. Reading 2 gives 10, reading 3 gives 20. A later
      // step thus sees 30 ms against a delay of 10 and moves 5 * 30 / 10 = 15.
      return n < 2 ? 0u : 10u * (n - 1);
    };
    c.SetThreaded(false);
    c.SetExactTiming(true);
    c.SetDelay(10);
    c.SetStep(5);
    c.SetReverse(reverse);
    SetUniquePicture(c.Picture(), 20, 10, kNewTag);
    TEventLog log(c);
    TFrameLog frames(c);
    c.Start();
    // The first step, taken at once, has size 0 and composes nothing; the last one stops
    // at the end instead of passing it.
    const std::vector<int> expected = reverse ? std::vector<int>{85, 70, 55, 40, 25, 10, 0}
                                              : std::vector<int>{15, 30, 45, 60, 75, 90, 100};
    EXPECT_EQ(frames.Frames(), expected);
    EXPECT_EQ(ProgressValues(log.Events()), expected);
    EXPECT_FALSE(c.Busy());
  }
}

// A delay of 0 leaves nothing to divide the passed time by, so the step stays at 25. The clock is
// not replaced here: if real time entered the result, the frames would vary from run to run.
TEST(ControlAnimation, ExactTimingWithoutADelayTakesThePlainStep) {
  TVeloxa c;
  c.SetThreaded(false);
  c.SetExactTiming(true);
  c.SetDelay(0);
  c.SetStep(25);
  SetUniquePicture(c.Picture(), 20, 10, kNewTag);
  TFrameLog frames(c);
  c.Start();
  EXPECT_EQ(frames.Frames(), (std::vector<int>{25, 50, 75, 100}));
}

TEST(ControlAnimation, StopFromAnEventHandledInsideTheLoop) {
  TVeloxa c;
  c.SetThreaded(false);
  c.SetDelay(1);
  c.SetStep(10);
  SetUniquePicture(c.Picture(), 20, 10, kNewTag);
  TEventLog log(c);
  TFrameLog frames(c);
  // This replaces the handler set before it, so it has to write the Progress entry itself.
  c.OnProgress = [&](TCustomVeloxa& sender) {
    log.Add("Progress " + std::to_string(sender.Progress()));
    // The zero timer puts Stop off until the handler has returned and the loop in Start handles
    // events again, which it must do before the step to 30.
    if (sender.Progress() == 20) QTimer::singleShot(0, &c, [&] { c.Stop(); });
  };
  c.Start();
  EXPECT_FALSE(c.Busy());
  // A stopped run ends with Stop but without Complete.
  EXPECT_EQ(log.Events(),
            (std::vector<std::string>{"Start", "Progress 10", "Progress 20", "Stop"}));
  EXPECT_EQ(frames.Frames(), (std::vector<int>{10, 20}));
}

TEST(ControlAnimation, ManualSetInsideTheLoopAndClearedLater) {
  TVeloxa c;
  c.SetThreaded(false);
  c.SetDelay(1);
  c.SetStep(10);
  SetUniquePicture(c.Picture(), 20, 10, kNewTag);
  TEventLog log(c);
  c.OnProgress = [&](TCustomVeloxa& sender) {
    log.Add("Progress " + std::to_string(sender.Progress()));
    if (sender.Progress() == 30) QTimer::singleShot(0, &c, [&] { c.SetManual(true); });
  };
  c.Start();
  // Start returned with the transition held at 30.
  EXPECT_TRUE(c.Busy());
  EXPECT_EQ(c.Progress(), 30);
  c.SetProgress(45);  // fires OnProgress at once
  EXPECT_EQ(log.Events().back(), "Progress 45");
  // The rest of the run happens inside this call, which is why Busy is already false on the next
  // line. From 45 the steps of 10 lead to 95, and the last is cut to 100.
  c.SetManual(false);  // resumes here, from 45
  EXPECT_FALSE(c.Busy());
  EXPECT_EQ(ProgressValues(log.Events()),
            (std::vector<int>{10, 20, 30, 45, 55, 65, 75, 85, 95, 100}));
  EXPECT_EQ(log.Count("Complete"), 1u);
  EXPECT_EQ(log.Events().back(), "Stop");
}

TEST(ControlAnimation, AnErrorInAFrameDropsTheTransitionAndReachesTheCaller) {
  TVeloxa c;
  c.SetThreaded(false);
  c.SetDelay(1);
  c.SetStep(25);
  SetUniquePicture(c.Picture(), 20, 10, kNewTag);
  TEventLog log(c);
  c.OnAfterNewFrame = [](TCustomVeloxa& sender, TBitmap&, TBitmap&) {
    if (sender.Progress() == 50) throw std::runtime_error("frame 50 failed");
  };
  EXPECT_THROW(c.Start(), std::runtime_error);
  EXPECT_FALSE(c.Busy());
  // OnAfterNewFrame comes before OnProgress within a step, so the throw at 50 leaves no "Progress
  // 50". Neither Complete nor Stop is fired for the dropped transition.
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"Start", "Progress 25"}));
  // The control is usable again.
  c.OnAfterNewFrame = nullptr;
  c.Start();
  EXPECT_EQ(log.Events().back(), "Stop");
  // The count covers both runs, so 1 means that only the second one completed.
  EXPECT_EQ(log.Count("Complete"), 1u);
}

TEST(ControlAnimation, AnEmptyGraphicRunsThroughWithoutDrawing) {
  TVeloxa c;
  c.SetThreaded(false);
  c.SetDelay(1);
  c.SetStep(50);
  c.Picture().Bitmap();  // present, but 0 × 0
  ASSERT_TRUE(c.Empty());
  TEventLog log(c);
  c.Start();
  EXPECT_EQ(log.Events(),
            (std::vector<std::string>{"Start", "Progress 50", "Progress 100", "Complete", "Stop"}));
}

TEST(ControlAnimation, AnErrorInOnStartDropsTheTransitionWithoutEvents) {
  TVeloxa c;
  c.SetThreaded(false);
  SetUniquePicture(c.Picture(), 20, 10, kNewTag);
  TEventLog log(c);
  // The throwing handler takes the place of the logging one, so the empty log below shows that no
  // Progress, Complete or Stop followed the failure.
  c.OnStart = [](TCustomVeloxa&, TBitmap&, TBitmap&) { throw std::runtime_error("no start"); };
  EXPECT_THROW(c.Start(), std::runtime_error);
  EXPECT_FALSE(c.Busy());
  EXPECT_TRUE(log.Events().empty());
}

}  // namespace
}  // namespace vx::test
