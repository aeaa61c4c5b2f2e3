// A frame as a list of blocks: composed in one pass it is byte for byte the frame drawn
// over a copy of the old frame, and both are what the blits of the list give by the
// per-pixel model, whatever the blocks: moved, stretched up or down, mirrored, on top of
// one another, partly or wholly outside, or empty.
#include "effects/BlitList.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "effects/PixelRoutines.h"
#include "raster/Raster.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::kNewTag;
using test::kOldTag;
using test::ModelCopy;
using test::ModelStretch;
using test::SameImage;
using test::TImage;

struct TCase {
  const char* Name;
  std::function<void(TBlitList&, int32_t W, int32_t H)> Describe;
  // The shading the list ends with, by the routine itself, for the model.
  void (*Shade)(TBitmap&, int32_t W, int32_t H) = nullptr;
};

const TCase kCases[] = {
    {"empty list", [](TBlitList&, int32_t, int32_t) {}},
    {"copy in place",
     [](TBlitList& b, int32_t W, int32_t H) { b.Copy(bfPicture, 1, 1, W - 2, H - 2, 1, 1); }},
    {"shifted copy",
     [](TBlitList& b, int32_t W, int32_t H) { b.Copy(bfPicture, W / 3, -H / 4, W, H, 0, 0); }},
    {"copy from partly outside the picture",
     [](TBlitList& b, int32_t W, int32_t H) { b.Copy(bfPicture, 0, 0, W, H, -2, 3); }},
    {"stretch up",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Stretch(bfPicture, -W / 2, -1, 2 * W + 1, 3 * H, 1, 0, W / 2 + 1, H);
     }},
    {"stretch down",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Stretch(bfPicture, W / 4, H / 4, W / 2 + 1, H / 2 + 1, 0, 0, W, H);
     }},
    {"stretch up one way, down the other",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Stretch(bfPicture, 0, 0, 3 * W, H / 2 + 1, 0, 0, W, H);
     }},
    {"mirrored stretches",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Stretch(bfPicture, W - 1, 0, -W, H / 2 + 1, 0, 0, W, H);
       b.Stretch(bfPicture, 0, H - 1, W / 2 + 1, -(H / 2 + 1), W, 0, -W, H);
     }},
    {"stretch from partly outside the picture",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Stretch(bfPicture, 0, 0, W, H, -W / 2, H / 3, 2 * W, H);
     }},
    {"overlapping blocks, the later on top",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Copy(bfPicture, 0, 0, W, H / 2 + 1, 0, H / 3);
       b.Stretch(bfPicture, W / 3, H / 4, W / 2 + 1, H, 0, 0, W, H);
       b.Copy(bfPicture, W / 2, H / 2, 2, 2, 0, 0);
       b.Stretch(bfPicture, -1, H / 3, W / 2 + 1, 2, 0, 0, 3, 3);
     }},
    {"blocks wholly outside",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Copy(bfPicture, W, 0, 5, H, 0, 0);
       b.Stretch(bfPicture, -W - 3, 0, W, H, 0, 0, W, H);
       b.Copy(bfPicture, 0, 0, W, H, 0, H);
     }},
    {"zero and negative extents",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Copy(bfPicture, 0, 0, 0, H, 0, 0);
       b.Copy(bfPicture, W - 1, H - 1, -W, -H, 0, 0);
       b.Stretch(bfPicture, 0, 0, W, H, 0, 0, 0, H);
       b.Stretch(bfPicture, 0, 0, W, 0, 0, 0, W, H);
     }},
    {"old frame moved, the picture beside it",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Copy(bfOldFrame, W / 3, 1, W, H, 0, 0);
       b.Copy(bfPicture, 0, 0, W / 3, H, W - W / 3, 0);
     }},
    {"old frame squeezed, the picture beside it",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Stretch(bfOldFrame, 0, H / 3, W, H - H / 3, 0, 0, W, H);
       b.Copy(bfPicture, 0, 0, W, H / 3, 0, H - H / 3);
     }},
    {"shaded columns over a mirrored roll",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Stretch(bfPicture, W / 2, 0, -(W / 3), H, W / 2 + 1, 0, W / 3, H);
       b.Copy(bfPicture, 0, 0, W / 3, H, 0, 0);
       b.ShadeColumns(64, W / 3, W / 3 + 2);
     },
     [](TBitmap& s, int32_t W, int32_t) { ShadeColumns(s, 64, W / 3, W / 3 + 2); }},
    {"shaded rows",
     [](TBlitList& b, int32_t W, int32_t H) {
       b.Copy(bfPicture, 0, H / 2, W, H, 0, 0);
       b.ShadeRows(64, H / 3 - 1, H / 2 + 2);
     },
     [](TBitmap& s, int32_t, int32_t H) { ShadeRows(s, 64, H / 3 - 1, H / 2 + 2); }}};

// The frame by the per-pixel model: each block in order on the old frame (an old-frame
// block reads the old frame), then the shading.
TImage ModelFrame(const TBlitList& list, const TImage& old, const TImage& picture) {
  TImage frame = old;
  for (int i = 0; i < list.Count(); ++i) {
    const TBlit& b = list[i];
    const TImage& source = b.Source == bfOldFrame ? old : picture;
    if (b.Stretched)
      ModelStretch(frame, source, b.X, b.Y, b.W, b.H, b.SX, b.SY, b.SW, b.SH);
    else
      ModelCopy(frame, source, b.X, b.Y, b.W, b.H, b.SX, b.SY);
  }
  return frame;
}

TEST(BlitList, OnePassGivesTheFrameDrawnOverACopyOfTheOldFrame) {
  // Odd sizes, single rows and columns, one pixel, and one wide enough for the eight-column
  // blocks of the vector path.
  const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {1, 7}, {7, 1}, {13, 9}, {37, 23}, {67, 5}};
  const bool savedVectorPaths = SetRasterVectorPaths(true);
  for (bool vector : {true, false}) {
    SetRasterVectorPaths(vector);
    for (auto [W, H] : sizes) {
      TBitmap old(W, H), picture(W, H), drawn(W, H), composed(W, H);
      FillUnique(old, kOldTag);
      FillUnique(picture, kNewTag);
      const TImage oldImage(old), pictureImage(picture);
      for (const TCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.Name << ", " << W << "x" << H
                                        << (vector ? ", vector path" : ", plain path"));
        TBlitList list;
        c.Describe(list, W, H);
        drawn.Assign(old);
        list.Draw(drawn, picture);
        // Every pixel is written: none of the filling may be left.
        composed.Fill(0xDEADBEEF);
        list.Compose(composed, old, picture);
        EXPECT_TRUE(SameImage(TImage(drawn), composed));

        TImage model = ModelFrame(list, oldImage, pictureImage);
        TBitmap shaded(W, H);
        for (int32_t y = 0; y < H; ++y)
          for (int32_t x = 0; x < W; ++x) shaded.SetPixel(x, y, model.At(x, y));
        if (c.Shade != nullptr) c.Shade(shaded, W, H);  // last, over the finished blocks
        EXPECT_TRUE(SameImage(TImage(shaded), composed));
        // Neither way touches the sources.
        EXPECT_TRUE(SameImage(oldImage, old));
        EXPECT_TRUE(SameImage(pictureImage, picture));
      }
    }
  }
  SetRasterVectorPaths(savedVectorPaths);
}

TEST(BlitList, OnlyTheFirstOfAtMostFourBlocksMayComeFromTheOldFrame) {
  TBlitList list;
  list.Copy(bfOldFrame, 1, 0, 5, 5, 0, 0);
  // Drawn over a copy, a later block would read what the first one drew there.
  EXPECT_THROW(list.Copy(bfOldFrame, 0, 0, 5, 5, 0, 0), std::logic_error);
  EXPECT_THROW(list.Stretch(bfOldFrame, 0, 0, 5, 5, 0, 0, 2, 2), std::logic_error);
  for (int i = 1; i < TBlitList::kCapacity; ++i) list.Copy(bfPicture, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(list.Count(), TBlitList::kCapacity);
  EXPECT_THROW(list.Copy(bfPicture, 0, 0, 1, 1, 0, 0), std::length_error);
  EXPECT_EQ(list.Count(), TBlitList::kCapacity);
}

}  // namespace
}  // namespace vx
