/*
 * Checks a growable rectangle list whose raw block holds a region header followed by the
 * rectangles, and the region built from it. The tests fill a list through AddRect, then compare
 * its counters and bounds, the bytes of the block and the pixels of the region that CreateRegion
 * returns. Two helpers copy the header and single rectangles out of the block, so the layout is
 * tested as well as the results. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/ComplexRegion.h"
#include "raster/Region.h"

using namespace vx;

namespace {

// Bounds of a list without rectangles start inside out, from kMax down to -kMax, so the first
// rectangle added replaces them by plain minimum and maximum.
constexpr int32_t kMax = 2147483647;

// Needs a list that has a block: Data() is null before the first AddRect and after Clear.
TRgnDataHeader HeaderOf(const TComplexRegion& list) {
  TRgnDataHeader h;
  std::memcpy(&h, list.Data(), sizeof h);
  return h;
}

// Slots follow the 32-byte header at 16 bytes each, so slot 2 starts at byte 64. The index is not
// checked and must be below Count().
TRect SlotOf(const TComplexRegion& list, int32_t i) {
  TRect rc;
  std::memcpy(&rc, static_cast<const unsigned char*>(list.Data()) + 32 + 16 * i, sizeof rc);
  return rc;
}

TEST(ComplexRegion, StartsAndClearsToNoRegion) {
  TComplexRegion list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(list.Data(), nullptr);
  EXPECT_EQ(list.Bounds(), (TRect{kMax, kMax, -kMax, -kMax}));
  EXPECT_TRUE(list.CreateRegion().IsNull());

  // One rectangle first, so that Clear has a block to give up; Rewind, by contrast, keeps the
  // capacity.
  list.AddRect(1, 2, 3, 4);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  EXPECT_EQ(list.Data(), nullptr);
  EXPECT_EQ(list.Bounds(), (TRect{kMax, kMax, -kMax, -kMax}));
  EXPECT_TRUE(list.CreateRegion().IsNull());
}

TEST(ComplexRegion, TurnedRoundRectangleGivesAnEmptyRegionNotNone) {
  TComplexRegion list;
  list.AddRect(10, 10, 5, 20);
  // Stored unchanged, and the bounds take its own values.
  EXPECT_EQ(SlotOf(list, 0), (TRect{10, 10, 5, 20}));
  EXPECT_EQ(list.Bounds(), (TRect{10, 10, 5, 20}));
  TRegion r = list.CreateRegion();
  ASSERT_FALSE(r.IsNull());
  EXPECT_TRUE(r.IsEmpty());
}

TEST(ComplexRegion, GrowsBy500AndKeepsWhatItHeld) {
  TComplexRegion list;
  list.AddRect(0, 0, 1, 1);
  EXPECT_EQ(list.Capacity(), 500);
  // Fills slots 1 to 499, leaving the block exactly full, so the next AddRect has to grow it.
  for (int32_t i = 1; i < 500; ++i) list.AddRect(i, 0, i + 1, 1);
  EXPECT_EQ(list.Capacity(), 500);
  list.AddRect(-3, 7, 2, 9);  // the 501st
  EXPECT_EQ(list.Capacity(), 1000);
  EXPECT_EQ(list.Count(), 501);
  for (int32_t i = 0; i < 500; ++i) ASSERT_EQ(SlotOf(list, i), (TRect{i, 0, i + 1, 1})) << i;
  EXPECT_EQ(SlotOf(list, 500), (TRect{-3, 7, 2, 9}));

  TRegion r = list.CreateRegion();
  const TRgnDataHeader h = HeaderOf(list);
  EXPECT_EQ(h.dwSize, 32u);
  EXPECT_EQ(h.iType, 1u);
  EXPECT_EQ(h.nCount, 501u);
  EXPECT_EQ(h.nRgnSize, 16u);
  EXPECT_EQ(h.rcBound, (TRect{-3, 0, 500, 9}));
  // 8052 bytes here, four more than the header and the 501 slots take together.
  EXPECT_EQ(list.DataSize(), 36u + 16u * 501u);

  // The union: row 0 from 0 to 500, rows 7 and 8 from −3 to 2.
  ASSERT_FALSE(r.IsNull());
  EXPECT_EQ(r.Bounds(), (TRect{-3, 0, 500, 9}));
  for (int32_t x = -4; x <= 500; ++x) EXPECT_EQ(r.Contains(x, 0), x >= 0 && x < 500) << x;
  EXPECT_TRUE(r.Contains(-3, 8));
  EXPECT_FALSE(r.Contains(2, 8));
  EXPECT_FALSE(r.Contains(0, 1));
  EXPECT_FALSE(r.Contains(0, 6));

  // CreateRegion leaves the list as it was: a second region is the same.
  TRegion again = list.CreateRegion();
  EXPECT_EQ(list.Count(), 501);
  ASSERT_EQ(again.Boxes().size(), r.Boxes().size());
}

// Left and Top take the minimum, Right and Bottom the maximum, each on its own. In the second case
// -1 replaces 5 on the left, while 6, 7 and 8 stay.
TEST(ComplexRegion, BoundsWidenWithEveryValueUnnormalised) {
  struct TCase {
    std::vector<TRect> Rects;
    TRect Bounds;
  };
  const TCase cases[] = {
      {{{5, 6, 7, 8}}, {5, 6, 7, 8}},
      {{{5, 6, 7, 8}, {-1, 10, 2, 3}}, {-1, 6, 7, 8}},
      {{{5, 6, 7, 8}, {9, 9, 20, 30}}, {5, 6, 20, 30}},
      {{{30, 40, 10, 20}}, {30, 40, 10, 20}},  // turned round: its own values
      {{{0, 0, -kMax, -kMax}}, {0, 0, -kMax, -kMax}},
  };
  for (const TCase& c : cases) {
    TComplexRegion list;
    for (const TRect& r : c.Rects) list.AddRect(r.Left, r.Top, r.Right, r.Bottom);
    EXPECT_EQ(list.Bounds(), c.Bounds);
  }
}

TEST(ComplexRegion, RegionIsTheUnionOfTheNonEmptyRectangles) {
  // Overlapping, touching, turned-round and zero-sized rectangles, in no particular order.
  const TRect rects[] = {{2, 2, 9, 5},  {6, 4, 12, 10}, {0, 11, 3, 12}, {8, 1, 4, 6},
                         {5, 5, 5, 9},  {12, 0, 14, 1}, {13, 0, 15, 3}, {-2, -2, 0, 1},
                         {3, 8, 3, 20}, {1, 7, 7, 8}};
  TComplexRegion list;
  for (const TRect& r : rects) list.AddRect(r.Left, r.Top, r.Right, r.Bottom);
  TRegion rgn = list.CreateRegion();
  ASSERT_FALSE(rgn.IsNull());
  // The scan goes at least one pixel beyond the rectangles on every side, so a region that spills
  // over is caught too.
  for (int32_t y = -3; y < 22; ++y)
    for (int32_t x = -3; x < 17; ++x) {
      bool in = false;
      for (const TRect& r : rects) in = in || PtInRect(r, {x, y});
      ASSERT_EQ(rgn.Contains(x, y), in) << x << "," << y;
    }
}

TEST(ComplexRegion, RewindKeepsTheBlockButForgetsTheRectangles) {
  TComplexRegion list;
  // 700 rectangles pass the first 500 slots, so the block has already grown to 1000 when its
  // address is taken.
  for (int32_t i = 0; i < 700; ++i) list.AddRect(i, i, i + 1, i + 1);
  const void* block = list.Data();
  list.Rewind();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 1000);
  EXPECT_EQ(list.Bounds(), (TRect{kMax, kMax, -kMax, -kMax}));
  EXPECT_TRUE(list.CreateRegion().IsNull());
  list.AddRect(3, 4, 5, 6);
  EXPECT_EQ(list.Data(), block);  // no new block for fewer rectangles than before
  TRegion r = list.CreateRegion();
  EXPECT_EQ(HeaderOf(list).nCount, 1u);
  EXPECT_EQ(r.Bounds(), (TRect{3, 4, 5, 6}));
}

}  // namespace
