// WMF and EMF files in the picture container: read by extension in any letter case, sized
// naturally, and drawn like any other graphic over what the canvas holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "picture/Picture.h"
#include "raster/Errors.h"
#include "raster/Raster.h"
#include "tests/picture/metafile/MetafileSupport.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Runs each test once per format, with false for WMF and true for EMF. A test records a fixture in
// memory through the writer, stores it with Write in a directory named after the process id, and
// loads it back by path, so the file name takes part in the outcome. The directory exists only
// between SetUp and TearDown.
class TMetafilePicture : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("vx-metafile-picture-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }
  std::string Write(const std::string& name, const TBytes& bytes) {
    const std::string path = (FDir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  fs::path FDir;
};

INSTANTIATE_TEST_SUITE_P(Formats, TMetafilePicture, ::testing::Values(false, true), FormatName);

TEST_P(TMetafilePicture, LoadsByExtensionAndDrawsOverTheCanvas) {
  auto w = NewWriter(GetParam());
  w->SelectObject(w->CreatePen(PS_NULL, 0, 0));
  w->SelectObject(w->CreateBrush(BS_SOLID, CR(kRed)));
  w->Rectangle(10, 10, 50, 50);
  // Neither name is all lower case, so a case-sensitive extension lookup would fail here.
  const std::string path = Write(GetParam() ? "Picture.EMF" : "Picture.Wmf", w->Finish());

  TPicture picture;
  picture.LoadFromFile(path);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Width(), 96);
  EXPECT_EQ(picture.Height(), 96);
  EXPECT_TRUE(picture.Graphic()->Transparent());

  // At its own size, and stretched to twice that: parts the records leave undrawn keep
  // the colour painted underneath.
  const TPixel colour = 0x123456;
  for (int scale : {1, 2}) {
    TBitmap b(96 * scale, 96 * scale);
    b.Fill(colour);
    StretchDraw(b.Canvas(), {0, 0, 96 * scale, 96 * scale}, *picture.Graphic());
    // The mask drops the top byte, which drawing may set. At scale 2 the point (60, 60) lies
    // inside the stretched square 20..100.
    EXPECT_EQ(b.Pixel(30 * scale, 30 * scale) & 0xFFFFFF, kRed) << "scale " << scale;
    EXPECT_EQ(b.Pixel(80 * scale, 80 * scale), colour) << "scale " << scale;
    EXPECT_EQ(b.Pixel(5 * scale, 5 * scale), colour) << "scale " << scale;
  }
}

TEST_P(TMetafilePicture, ABrokenFileNamesItselfAndKeepsTheOldPicture) {
  auto w = NewWriter(GetParam());
  w->Rectangle(10, 10, 50, 50);
  TBytes bytes = w->Finish();
  const std::string good = Write(GetParam() ? "good.emf" : "good.wmf", bytes);
  // Half the length cuts both formats inside their headers: WMF keeps 30 of 60 bytes, EMF 76 of
  // 152.
  bytes.resize(bytes.size() / 2);
  const std::string broken = Write(GetParam() ? "broken.emf" : "broken.wmf", bytes);
  TPicture picture;
  picture.LoadFromFile(good);
  try {
    picture.LoadFromFile(broken);
    // Reached only if the load returns without throwing.
    ADD_FAILURE() << "the broken file was accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find(broken), std::string::npos) << e.what();
  }
  // The width still comes from the good file loaded first.
  EXPECT_EQ(picture.Width(), 96);
}

}  // namespace
}  // namespace vx::test
