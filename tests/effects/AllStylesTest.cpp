// Properties every row of the style table must have, whatever its family.
#include <gtest/gtest.h>

#include "effects/VXEffect.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::kNewTag;
using test::kOldTag;
using test::SameImage;
using test::TImage;

TEST(AllStyles, FramesZeroAndHundredAreTheOldFrameAndThePicture) {
  TBitmap oldFrame(23, 17), picture(23, 17), screen(23, 17);
  FillUnique(oldFrame, kOldTag);
  FillUnique(picture, kNewTag);
  for (int style = 0; style <= kStyleCount; ++style) {
    SCOPED_TRACE(style);
    ComposeFrame(style, screen, oldFrame, picture, 0);
    EXPECT_TRUE(SameImage(TImage(oldFrame), screen));
    ComposeFrame(style, screen, oldFrame, picture, 100);
    EXPECT_TRUE(SameImage(TImage(picture), screen));
  }
}

// Every style at every progress on degenerate and small sizes: nothing outside the
// bitmaps is touched (the sanitizer builds check that), and the clip is gone afterwards.
TEST(AllStyles, DegenerateSizesAtEveryProgress) {
  const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 2}, {2, 3}, {11, 7}};
  for (auto [w, h] : sizes) {
    TBitmap oldFrame(w, h), picture(w, h), screen(w, h);
    FillUnique(oldFrame, kOldTag);
    FillUnique(picture, kNewTag);
    for (int style = 1; style <= kStyleCount; ++style) {
      for (int p = 1; p <= 99; ++p) {
        ComposeFrame(style, screen, oldFrame, picture, uint8_t(p));
        ASSERT_FALSE(screen.Canvas().HasClip()) << "style " << style << " left a clip region";
        ASSERT_EQ(screen.Width(), w);
        ASSERT_EQ(screen.Height(), h);
      }
    }
  }
}

}  // namespace
}  // namespace vx
