// The control model: defaults, property writers, style names, Clear and the picture.
#include <gtest/gtest.h>

#include <QEnterEvent>

#include "effects/VXEffect.h"
#include "tests/control/Harness.h"

namespace vx::test {
namespace {

// The values asserted here are also the starting point of other tests: a refused style write, for
// instance, is recognised by Style still being 51.
TEST(ControlModel, DefaultsOfANewControl) {
  TVeloxa c;
  EXPECT_EQ(c.width(), 100);
  EXPECT_EQ(c.height(), 100);
  EXPECT_EQ(c.Style(), 51);
  EXPECT_EQ(c.StyleName(), "Appear and Contract to middle");
  EXPECT_EQ(c.Step(), 4);
  EXPECT_EQ(c.Delay(), 40);
  EXPECT_EQ(c.BgMode(), bmTiled);
  EXPECT_TRUE(c.Threaded());
  EXPECT_TRUE(c.OverDraw());
  EXPECT_EQ(c.FrameWidth(), 0);
  EXPECT_EQ(c.FrameColor(), clActiveBorder);
  EXPECT_FALSE(c.Center());
  EXPECT_FALSE(c.Stretch());
  EXPECT_FALSE(c.Proportional());
  EXPECT_FALSE(c.Manual());
  EXPECT_FALSE(c.Reverse());
  EXPECT_FALSE(c.ExactTiming());
  EXPECT_FALSE(c.AutoSize());
  EXPECT_EQ(c.Progress(), 0);
  EXPECT_FALSE(c.Busy());
  EXPECT_TRUE(c.Empty());
  EXPECT_EQ(c.Picture().Graphic(), nullptr);
  EXPECT_EQ(c.BgPicture().Graphic(), nullptr);
  // The surface already has the client's size before the control was shown or painted.
  EXPECT_EQ(c.Surface().Width(), 100);
  EXPECT_EQ(c.Surface().Height(), 100);
}

// Values out of range are clamped to the nearer end, not refused: 0 becomes 1 and 101 becomes 100.
// 65535 is the largest value the uint16_t cast lets through unchanged.
TEST(ControlModel, StepIsKeptWithinOneToHundred) {
  TVeloxa c;
  const struct {
    int Written, Stored;
  } cases[] = {{0, 1}, {1, 1}, {7, 7}, {100, 100}, {101, 100}, {65535, 100}};
  for (const auto& k : cases) {
    c.SetStep(uint16_t(k.Written));
    EXPECT_EQ(c.Step(), k.Stored) << "written " << k.Written;
  }
}

// Unlike Step, a style out of range is dropped and the current one stays. The cases sit on both
// edges: -1 and 173 are refused, 0 and 172 are taken.
TEST(ControlModel, StyleWriterIgnoresValuesAboveTheTable) {
  TVeloxa c;
  c.SetStyle(173);
  EXPECT_EQ(c.Style(), 51);
  c.SetStyle(-1);
  EXPECT_EQ(c.Style(), 51);
  c.SetStyle(0);
  EXPECT_EQ(c.Style(), 0);
  EXPECT_EQ(c.StyleName(), "Custom");
  c.SetStyle(172);
  EXPECT_EQ(c.Style(), 172);
  EXPECT_EQ(c.StyleName(), "Channel Mix");
}

// A lookup ignores case but needs the whole name, so a trailing space is enough to miss.
TEST(ControlModel, StyleNameLookups) {
  const struct {
    const char* Name;
    int Style;  // −1: no row matches, the style stays
  } cases[] = {
      {"custom", 0},
      {"CUSTOM", 0},
      {"EXPAND FROM BOTTOM", 18},
      {"expand from bottom", 18},
      {"Expand In From Top", 25},
      {"Appear and Contract to middle", 51},
      {"Channel Mix", 172},
      {"", -1},
      {"Expand from nowhere", -1},
      {"Custom ", -1},
  };
  for (const auto& k : cases) {
    TVeloxa c;
    // 37 is neither the default nor a style expected in the table, so a lookup that missed can't
    // be mistaken for one that matched or for a reset.
    c.SetStyle(37);
    c.SetStyleName(k.Name);
    EXPECT_EQ(c.Style(), k.Style < 0 ? 37 : k.Style) << '"' << k.Name << '"';
  }
  // Names are not unique: 18 and 33 share this one, and the lookup above yields 18. Writing back
  // the name read from style 33 would therefore change the style.
  TVeloxa c;
  c.SetStyle(33);
  EXPECT_EQ(c.StyleName(), "Expand from bottom");
}

// Style 0, "Custom", is left out, so line i of an empty list holds style i + 1. The result counts
// the names added, not the lines in the list: 172 although the second list ends with 174.
TEST(ControlModel, GetStyleNamesAppendsTheTableInOneUpdate) {
  TVeloxa c;
  TStringList empty;
  EXPECT_EQ(c.GetStyleNames(empty), 172);
  ASSERT_EQ(empty.Count(), 172);
  for (int i = 0; i < 172; ++i) EXPECT_EQ(empty[i], StyleNameOf(i + 1)) << "line " << i;
  EXPECT_EQ(empty.IndexOf("Custom"), -1);

  TStringList list;
  list.Add("first");
  list.Add("second");
  int changes = 0;
  // Attached after the two Adds, so only the changes made by GetStyleNames are counted.
  list.OnChange = [&](TStrings&) { ++changes; };
  EXPECT_EQ(c.GetStyleNames(list), 172);
  ASSERT_EQ(list.Count(), 174);
  EXPECT_EQ(list[0], "first");
  EXPECT_EQ(list[1], "second");
  EXPECT_EQ(list[2], "Expand from right");
  EXPECT_EQ(list[173], "Channel Mix");
  // One notification for 172 added lines; the update count back at 0 shows that the batch was
  // closed.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(ControlModel, EmptyFollowsThePicture) {
  TVeloxa c;
  EXPECT_TRUE(c.Empty());
  // Merely asking for the bitmap creates a graphic, so Empty has to go by the picture's size and
  // not by whether a graphic exists.
  c.Picture().Bitmap();  // a graphic without pixels
  EXPECT_NE(c.Picture().Graphic(), nullptr);
  EXPECT_TRUE(c.Empty());
  SetUniquePicture(c.Picture(), 4, 3, kNewTag);
  EXPECT_FALSE(c.Empty());
  c.Picture().SetGraphic(nullptr);
  EXPECT_TRUE(c.Empty());
}

TEST(ControlModel, PictureChangesFireOnChange) {
  TVeloxa c;
  int changes = 0;
  c.OnChange = [&](TCustomVeloxa& sender) {
    EXPECT_EQ(&sender, &c);
    ++changes;
  };
  SetUniquePicture(c.Picture(), 4, 3, kNewTag);
  // Filling a picture in place may notify more than once, so only a lower bound is checked;
  // assigning a whole picture must add exactly one.
  const int afterFirst = changes;
  EXPECT_GE(afterFirst, 1);
  TPicture other;
  SetUniquePicture(other, 5, 5, kOldTag);
  c.SetPicture(other);
  EXPECT_EQ(changes, afterFirst + 1);
  EXPECT_EQ(c.Picture().Width(), 5);
  // The control holds a copy: changing the source later does not reach it.
  other.Bitmap().Bitmap().SetPixel(0, 0, 0x123456);
  EXPECT_NE(static_cast<TBitmapGraphic*>(c.Picture().Graphic())->Bitmap().Pixel(0, 0), 0x123456u);
}

// A reversed run starts at 100 and a forward one at 0. Writing Manual applies that start, whether
// the value written is true or false.
TEST(ControlModel, ManualWrittenWhileIdleResetsProgressToTheStartingEnd) {
  TVeloxa c;
  c.SetReverse(true);
  c.SetManual(true);
  EXPECT_EQ(c.Progress(), 100);
  c.SetReverse(false);
  c.SetManual(false);
  EXPECT_EQ(c.Progress(), 0);
}

TEST(ControlModel, ProgressWrittenWhileIdleHasNoEffect) {
  TVeloxa c;
  int progress = 0;
  c.OnProgress = [&](TCustomVeloxa&) { ++progress; };
  c.SetProgress(50);
  EXPECT_EQ(c.Progress(), 0);
  EXPECT_EQ(progress, 0);
}

TEST(ControlModel, StartWithoutAPictureAndStopWhenIdleDoNothing) {
  TVeloxa c;
  TEventLog log(c);
  c.Start();
  EXPECT_FALSE(c.Busy());
  c.Stop();
  c.Clear();
  EXPECT_TRUE(log.Events().empty());
}

// Each side is the picture plus the frame on both edges: 40 + 2 * 3 = 46 and 30 + 2 * 3 = 36. No
// Start is needed for the size to follow.
TEST(ControlModel, AutoSizeFollowsThePictureAndTheFrame) {
  TVeloxa c;
  SetUniquePicture(c.Picture(), 40, 30, kNewTag);
  // With AutoSize still off, a new picture leaves the size alone.
  EXPECT_EQ(c.width(), 100);
  c.SetAutoSize(true);
  EXPECT_EQ(c.width(), 40);
  EXPECT_EQ(c.height(), 30);
  c.SetFrameWidth(3);
  EXPECT_EQ(c.width(), 46);
  EXPECT_EQ(c.height(), 36);
  SetUniquePicture(c.Picture(), 20, 10, kNewTag);
  EXPECT_EQ(c.width(), 26);
  EXPECT_EQ(c.height(), 16);
}

TEST(ControlModel, MouseEnterAndLeaveFireTheirEvents) {
  TVeloxa c;
  std::vector<std::string> events;
  c.OnMouseEnter = [&](TCustomVeloxa&) { events.push_back("enter"); };
  c.OnMouseLeave = [&](TCustomVeloxa&) { events.push_back("leave"); };
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  // sendEvent delivers synchronously, so the handlers have run by the time it returns and no event
  // loop is needed.
  QCoreApplication::sendEvent(&c, &enter);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&c, &leave);
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

}  // namespace
}  // namespace vx::test
