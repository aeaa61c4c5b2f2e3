/*
 * Checks the effects table and the lookups built on it: style number to name, name to number, and
 * the scaling of a percentage to pixel extents. The tests share no state and can run in any order.
 * Together they fix the numbering, so inserting, removing or reordering rows breaks them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "effects/VXEffect.h"

namespace vx {
namespace {

TEST(StyleTable, HasAllRowsWithTheirNamesInOrder) {
  ASSERT_EQ(Effects.size(), 172u);
  // Names are compared exactly as spelled, so a renamed row needs the same change here.
  const std::map<int, std::string> samples{
      {1, "Expand from right"},
      {18, "Expand from bottom"},
      {25, "Expand in from top"},
      {33, "Expand from bottom"},
      {34, "Expand in from top"},
      {51, "Appear and Contract to middle"},
      {76, "Unven shred from bottom"},
      {135, "Push and sqeeze down"},
      {146, "Rectangles apear from left and disapear to right"},
      {168, "Pixelate"},
      {172, "Channel Mix"}};
  for (const auto& [style, name] : samples) EXPECT_EQ(StyleNameOf(style), name) << style;
  for (const TEffect& e : Effects) {
    EXPECT_FALSE(e.Name.empty());
    EXPECT_NE(e.Proc, nullptr) << e.Name;
  }
}

TEST(StyleTable, OnlyTheTwoKnownNamesRepeat) {
  std::map<std::string_view, int> count;
  for (const TEffect& e : Effects) ++count[e.Name];
  // A third repeated name would make a lookup by name ambiguous for one more style.
  for (const auto& [name, n] : count) {
    if (name == "Expand from bottom" || name == "Expand in from top")
      EXPECT_EQ(n, 2) << name;
    else
      EXPECT_EQ(n, 1) << name;
  }
}

TEST(StyleTable, NumberToName) {
  EXPECT_EQ(StyleNameOf(0), "Custom");
  EXPECT_EQ(StyleNameOf(33), "Expand from bottom");
  // One past the last row and negative numbers give an empty name, not an error.
  EXPECT_EQ(StyleNameOf(173), "");
  EXPECT_EQ(StyleNameOf(-1), "");
}

TEST(StyleTable, NameToNumberIsCaseInsensitiveAndTakesTheFirstRow) {
  struct TCase {
    const char* Name;
    std::optional<int> Style;
  };
  // Styles 18 and 33 share a name and the lookup answers 18, so 33 does not survive a round trip
  // through its name. The whole name must match: a trailing space finds nothing.
  const TCase cases[] = {
      {"Expand from bottom", 18},
      {"EXPAND FROM BOTTOM", 18},
      {"expand from bottom", 18},
      {"eXpAnD fRoM bOtToM", 18},
      {"Expand in from top", 25},
      {"EXPAND IN FROM TOP", 25},
      {"Custom", 0},
      {"CUSTOM", 0},
      {"custom", 0},
      {"Channel Mix", 172},
      {"fade", 119},
      {"", std::nullopt},
      {"Expand from bottom ", std::nullopt},
      {"No such style", std::nullopt},
      {"Custom1", std::nullopt},
  };
  // The quotes make an empty name or trailing space visible in a failure.
  for (const TCase& c : cases) EXPECT_EQ(StyleNumberOf(c.Name), c.Style) << '"' << c.Name << '"';
}

TEST(StyleTable, ProgressScalesTheLongerSideFirst) {
  struct TCase {
    int32_t W, H, Progress, X, Y;
  };
  // Halves round up: 10 at 5% is 0.5 and gives 1, while 1 at 49% gives 0.
  const TCase cases[] = {
      {400, 300, 37, 148, 111}, {300, 400, 37, 111, 148},
      {10, 10, 95, 10, 10},     {10, 10, 1, 0, 0},
      {10, 10, 5, 1, 1},        {1, 1, 50, 1, 1},
      {1, 1, 49, 0, 0},         {1, 7, 50, 1, 4},
      {7, 1, 50, 4, 1},         {6000, 4000, 99, 5940, 3960},
      {1920, 1080, 1, 19, 11},  {3, 2, 99, 3, 2},
  };
  for (const TCase& c : cases) {
    const TProgressXY xy = ScaleProgress(c.W, c.H, c.Progress);
    EXPECT_EQ(xy.X, c.X) << c.W << "x" << c.H << " at " << c.Progress;
    EXPECT_EQ(xy.Y, c.Y) << c.W << "x" << c.H << " at " << c.Progress;
  }
}

}  // namespace
}  // namespace vx
