#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/Strings.h"

namespace vx {
namespace {

TEST(StringList, EditsAndIndexChecks) {
  TStringList list;
  EXPECT_EQ(list.Add("b"), 0);
  EXPECT_EQ(list.Add("d"), 1);
  list.Insert(0, "a");
  list.Insert(2, "c");
  list.Put(3, "D");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1], "b");
  EXPECT_EQ(list[2], "c");
  EXPECT_EQ(list[3], "D");
  EXPECT_EQ(list.IndexOf("c"), 2);
  EXPECT_EQ(list.IndexOf("d"), -1);
  list.Delete(1);
  EXPECT_EQ(list[1], "c");
  EXPECT_THROW(list.Get(3), std::out_of_range);
  EXPECT_THROW(list.Get(-1), std::out_of_range);
  EXPECT_THROW(list.Insert(5, "x"), std::out_of_range);
  EXPECT_THROW(list.Delete(3), std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, UpdateBracketsReportTheirChangesOnce) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TStrings&) { ++changes; };
  list.Add("one");
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("two");
  list.Add("three");
  list.EndUpdate();
  EXPECT_EQ(changes, 1);  // still inside the outer bracket
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  // A bracket without a change reports nothing.
  list.BeginUpdate();
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  // The scope guard closes its bracket also when the scope is left by an exception.
  try {
    TStringsUpdate update(list);
    list.Add("four");
    list.Get(99);
  } catch (const std::out_of_range&) {
  }
  EXPECT_EQ(list.UpdateCount(), 0);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(list.Count(), 4);
}

}  // namespace
}  // namespace vx
