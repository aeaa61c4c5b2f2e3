// veloxa-render's pictures: every kind the show reads, drawn as the control draws its new
// picture, over the control's colour; a file given as FROM and TO read once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "picture/BitmapGraphic.h"
#include "picture/ImageFile.h"
#include "picture/Picture.h"
#include "raster/Errors.h"
#include "tools/veloxa-render/RenderPictures.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

std::string Corpus(const std::string& name) {
  return std::string(VX_WRITTEN_BY_DIR) + "/" + name;
}

// Drops the top byte, so that comparisons look at the colour alone.
uint32_t Rgb(const TBitmap& b, int x, int y) {
  return b.Pixel(x, y) & 0xFFFFFF;
}

// A bitmap kind that counts the files it reads.
int gReads = 0;
// Counts the call and leaves the reading to the base class, so the pictures come out as they would
// from an ordinary bitmap.
class TCountedBitmap : public TBitmapGraphic {
 public:
  void LoadFromFile(const std::string& path) override {
    ++gReads;
    TBitmapGraphic::LoadFromFile(path);
  }
};

TEST(RenderPictures, AFileGivenTwiceIsReadOnce) {
  // The registration holds for the whole test program; the made-up extension keeps files of other
  // tests away from the counting class.
  TPicture::RegisterFileFormat("vxcount", "Counted",
                               [] { return std::make_unique<TCountedBitmap>(); });
  const fs::path dir = fs::temp_directory_path() / ("vx-render-once-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TBitmap a(6, 4), b(3, 2);
  a.Fill(0x112233);
  b.Fill(0x445566);
  SaveImageFile((dir / "a.png").string(), a);
  SaveImageFile((dir / "b.png").string(), b);
  // Saved as PNG first and copied afterwards: the new extension selects the counting class, while
  // the content stays a PNG.
  fs::copy_file(dir / "a.png", dir / "a.vxcount");
  fs::copy_file(dir / "b.png", dir / "b.vxcount");
  // A hard link is a second name for the same file, so comparing the two paths as text would not
  // be enough to find that one read will do.
  fs::create_hard_link(dir / "a.vxcount", dir / "same.vxcount");
  struct TCase {
    std::string From, To;
    int Reads;
    uint32_t Old;
  };
  // Old is the colour expected in the old frame. In the last case b, 3 x 2, is read as well and
  // stretched to 6 x 4; being one plain colour, it keeps 0x445566.
  const TCase cases[] = {{"a.vxcount", "a.vxcount", 1, 0x112233},
                         {"same.vxcount", "a.vxcount", 1, 0x112233},
                         {"b.vxcount", "a.vxcount", 2, 0x445566}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.From + " -> " + c.To);
    // Set back for each case, since the counter is shared by all of them.
    gReads = 0;
    TBitmap oldFrame, picture;
    ReadRenderPictures((dir / c.From).string(), (dir / c.To).string(), oldFrame, picture);
    EXPECT_EQ(gReads, c.Reads);
    ASSERT_EQ(picture.Width(), 6);
    ASSERT_EQ(oldFrame.Width(), 6);
    ASSERT_EQ(oldFrame.Height(), 4);
    EXPECT_EQ(Rgb(picture, 5, 3), 0x112233u);
    EXPECT_EQ(Rgb(oldFrame, 5, 3), c.Old);
  }
  fs::remove_all(dir);
}

TEST(RenderPictures, IconsShowTheColourUnderThem) {
  TBitmap oldFrame, picture;
  // The colour argument has red in its lowest byte, a pixel has blue there, so 0x00405060 shows up
  // as 0x605040 in the pictures.
  ReadRenderPictures(Corpus("gimp-icon.ico"), Corpus("imagemagick-icon.ico"), oldFrame, picture,
                     0x00405060);
  ASSERT_EQ(picture.Width(), 16);
  EXPECT_EQ(Rgb(picture, 0, 0), 0x605040u);
  // The middle of the icon is opaque and hides the colour beneath.
  EXPECT_EQ(Rgb(picture, 8, 8), 0xFF0000u);
  EXPECT_EQ(Rgb(oldFrame, 0, 0), 0x605040u);
  EXPECT_EQ(Rgb(oldFrame, 8, 8), 0xFF0000u);
}

}  // namespace
}  // namespace vx
