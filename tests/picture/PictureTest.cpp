// Pictures and graphics: holding, copying, reading files, drawing, change notification.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "picture/BitmapGraphic.h"
#include "picture/ImageFile.h"
#include "picture/Picture.h"
#include "raster/Errors.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::FillUnique;
using test::SameImage;
using test::TImage;

// Builds a name only and creates nothing. The directory is shared, so the process id keeps
// parallel runs apart, and a test that writes the file also removes it.
std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("vx_picture_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

TEST(Picture, HoldsACopyAndReportsEveryChange) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Width(), 0);

  TBitmapGraphic graphic;
  graphic.SetSize(6, 4);
  FillUnique(graphic.Bitmap(), 1);
  // The graphic is a local of this test and stays its own; taking it over counts as a single
  // change.
  picture.SetGraphic(&graphic);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picture.Width(), 6);
  EXPECT_EQ(picture.Height(), 4);
  graphic.Bitmap().SetPixel(0, 0, 0xABCDEF);  // the picture holds its own copy
  EXPECT_NE(picture.Bitmap().Bitmap().Pixel(0, 0), 0xABCDEFu);

  // A change of the held graphic's content reaches the picture's notification.
  picture.Bitmap().SetSize(3, 3);
  EXPECT_EQ(changes, 2);
  // Reports a change although neither size nor pixels were touched, for callers that draw into the
  // bitmap directly.
  picture.Bitmap().Modified();
  EXPECT_EQ(changes, 3);

  TPicture other;
  // Being copied from is no change: the count is still 3 here, as the 4 after the next step shows.
  // Clearing the source must then leave the copy's 3 × 3 graphic alone.
  other.Assign(picture);
  EXPECT_EQ(other.Width(), 3);
  picture.SetGraphic(nullptr);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(other.Width(), 3);
}

TEST(Picture, ChangeDetachIsUndoneAlsoOnAnError) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  try {
    // Notification is off while this object lives. Unwinding destroys it before the handler runs,
    // which is what turns notification on again.
    TChangeDetach detach(picture);
    picture.Bitmap().SetSize(2, 2);
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  // The change made meanwhile is dropped, not delivered late; the next one is reported as usual.
  EXPECT_EQ(changes, 0);
  picture.Bitmap().Modified();
  EXPECT_EQ(changes, 1);
}

TEST(Picture, ReadsBitmapAndPngFiles) {
  TBitmap source(7, 5);
  FillUnique(source, 2);
  for (const char* ext : {"bmp", "png"}) {
    SCOPED_TRACE(ext);
    const std::string path = TempPath(std::string("unique.") + ext);
    // The extension in the path is all that tells the writer which format to use. Both formats are
    // lossless, so the pixels can be compared exactly.
    SaveImageFile(path, source);
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    picture.LoadFromFile(path);
    // One load is one notification, however many steps it takes inside.
    EXPECT_EQ(changes, 1);
    auto* graphic = dynamic_cast<TBitmapGraphic*>(picture.Graphic());
    ASSERT_NE(graphic, nullptr);
    EXPECT_TRUE(SameImage(TImage(source), graphic->Bitmap()));
    std::remove(path.c_str());
  }
}

TEST(Picture, ReadsJpegFiles) {
  const std::string path = std::string(VX_SAMPLE_DIR) + "/01-dusk.jpg";
  TBitmap expected;
  // JPEG is lossy, so there are no exact pixels to expect; the plain file reader's result serves
  // as the reference.
  LoadImageFile(path, expected);
  TPicture picture;
  picture.LoadFromFile(path);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_GT(picture.Width(), 0);
  EXPECT_TRUE(SameImage(TImage(expected), picture.Bitmap().Bitmap()));
}

TEST(Picture, AFileThatCannotBeReadLeavesThePictureAsItWas) {
  const std::string broken = TempPath("broken.png");
  {
    // The inner block closes the stream, so the file is complete on disk before it is read.
    std::ofstream out(broken, std::ios::binary);
    // The eight signature bytes are right, so the file passes for a PNG at first and fails only in
    // what follows.
    out << "\x89PNG\r\n\x1a\n this is not the rest of a PNG";
  }
  // Each path fails for another reason: bad content, an unknown extension, no extension, no file.
  // The second text is what the message must contain.
  const struct {
    std::string Path;
    std::string Mentions;
  } cases[] = {
      {broken, broken},
      {TempPath("picture.xyz"), "extension"},
      {TempPath("noextension"), "no extension"},
      {TempPath("missing.bmp"), "missing.bmp"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Path);
    TPicture picture;
    // Set up before OnChange is connected, so the count starts at zero with a 2 × 3 picture to be
    // preserved.
    picture.Bitmap().SetSize(2, 3);
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    try {
      picture.LoadFromFile(k.Path);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find(k.Mentions), std::string::npos) << e.what();
    }
    // Reading has to succeed before the old graphic is replaced or anyone is notified.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Height(), 3);
  }
  std::remove(broken.c_str());
}

TEST(Picture, FileFormatsAreRegisteredByExtension) {
  for (const char* ext : {"jpg", "jpeg", "bmp", "png"})
    EXPECT_TRUE(TPicture::SupportsExtension(ext));
  EXPECT_FALSE(TPicture::SupportsExtension("xyz"));
}

TEST(Graphic, DrawsAtItsOwnSizeAndStretched) {
  TBitmapGraphic graphic;
  graphic.SetSize(8, 6);
  FillUnique(graphic.Bitmap(), test::kNewTag);
  const TImage picture(graphic.Bitmap());

  TBitmap canvas(20, 15);
  FillUnique(canvas, test::kOldTag);
  // The model is carried through all three drawings and compared whole each time, so a pixel
  // changed outside the target rectangle is caught too.
  TImage expected(canvas);
  Draw(canvas.Canvas(), 3, 2, graphic);
  test::ModelCopy(expected, picture, 3, 2, 8, 6, 0, 0);
  EXPECT_TRUE(SameImage(expected, canvas));

  // Right and bottom edges are exclusive: 1 to 18 and 1 to 14 make the 17 × 13 given to the model.
  StretchDraw(canvas.Canvas(), {1, 1, 18, 14}, graphic);
  test::ModelStretch(expected, picture, 1, 1, 17, 13, 0, 0, 8, 6);
  EXPECT_TRUE(SameImage(expected, canvas));

  // Partly outside the canvas: only the inside is drawn.
  StretchDraw(canvas.Canvas(), {-5, 10, 11, 22}, graphic);
  test::ModelStretch(expected, picture, -5, 10, 16, 12, 0, 0, 8, 6);
  EXPECT_TRUE(SameImage(expected, canvas));
}

}  // namespace
}  // namespace vx
