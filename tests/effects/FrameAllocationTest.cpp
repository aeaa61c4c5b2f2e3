// Frames of a running transition allocate nothing through operator new: scratch memory is
// kept between frames and grown only by the first frames. (Regions are made by the region
// library's own allocator and are allowed.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "effects/VXEffect.h"
#include "tests/support/Fixture.h"

namespace {
std::atomic<long> NewCalls{0};
}  // namespace

// The replacements below pair malloc with free; GCC cannot see that both are replaced.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
  NewCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace vx {
namespace {

TEST(FrameAllocation, ASecondRunOfEveryStyleAllocatesNothing) {
  const int32_t W = 97, H = 61;
  TBitmap oldFrame(W, H), picture(W, H), screen(W, H);
  test::FillUnique(oldFrame, test::kOldTag);
  test::FillUnique(picture, test::kNewTag);
  for (int style = 1; style <= kStyleCount; ++style) {
    // The first run may grow the scratch memory; frames grow with the progress, so the
    // second run, progress 1 to 99 again, must find it big enough.
    for (int p = 1; p <= 99; ++p) ComposeFrame(style, screen, oldFrame, picture, uint8_t(p));
    const long before = NewCalls.load();
    for (int p = 1; p <= 99; ++p) ComposeFrame(style, screen, oldFrame, picture, uint8_t(p));
    EXPECT_EQ(NewCalls.load() - before, 0) << "style " << style << " allocates per frame";
  }
}

// The transition object as the control drives it: with frame events, either one that sees
// the copy of the old frame or none that draws.
TEST(FrameAllocation, ASecondRunOfATransitionAllocatesNothing) {
  class TEvents final : public TFrameHooks {
   public:
    explicit TEvents(bool before) : FBefore(before) {}
    bool HasBeforeNewFrame() const override { return FBefore; }
    void BeforeNewFrame(TBitmap&, TBitmap&) override {}
    void CustomDraw(TBitmap&, TBitmap&) override {}
    void AfterNewFrame(TBitmap&, TBitmap&) override {}

   private:
    bool FBefore;
  };
  const int32_t W = 61, H = 97;
  for (bool before : {false, true}) {
    TTransition transition;
    transition.Prepare(W, H);
    test::FillUnique(transition.OldFrame(), test::kOldTag);
    test::FillUnique(transition.Picture(), test::kNewTag);
    TEvents events(before);
    for (int style = 0; style <= kStyleCount; ++style) {
      transition.SetStyle(style);
      for (int p = 0; p <= 100; ++p) transition.Compose(uint8_t(p), &events);
      const long start = NewCalls.load();
      for (int p = 0; p <= 100; ++p) transition.Compose(uint8_t(p), &events);
      EXPECT_EQ(NewCalls.load() - start, 0)
          << "style " << style << (before ? " with" : " without") << " a hook before the style";
    }
  }
}

}  // namespace
}  // namespace vx
