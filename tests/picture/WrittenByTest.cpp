// Pictures written by other programs (tests/data/written-by, made by its make-corpus.sh),
// read through the picture container and drawn over a colour as the control draws them:
// their natural sizes and a few pixels where their makers put something known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "picture/Picture.h"
#include "raster/Bitmap.h"

namespace vx {
namespace {

// What the pictures are drawn over, as 0xRRGGBB.
constexpr TPixel kUnder = 0x605040;

std::string Corpus(const std::string& name) {
  return std::string(VX_WRITTEN_BY_DIR) + "/" + name;
}

// The picture at its natural size over kUnder.
void Show(const std::string& name, TBitmap& out) {
  TPicture picture;
  picture.LoadFromFile(Corpus(name));
  out.SetSize(picture.Width(), picture.Height());
  out.Fill(kUnder);
  Draw(out.Canvas(), 0, 0, *picture.Graphic());
}

int Channel(TPixel p, int i) {
  return int((p >> (16 - 8 * i)) & 0xFF);
}

// `over` with `color` laid on it at opacity alpha / 255, each channel within `slack`.
::testing::AssertionResult Blended(TPixel got, TPixel color, int alpha, TPixel over,
                                   int slack = 3) {
  for (int i = 0; i < 3; ++i) {
    const int want = (Channel(color, i) * alpha + Channel(over, i) * (255 - alpha)) / 255;
    if (std::abs(Channel(got, i) - want) > slack)
      return ::testing::AssertionFailure()
             << std::hex << "0x" << got << " channel " << i << " wants " << std::dec << want;
  }
  return ::testing::AssertionSuccess();
}

TEST(WrittenBy, SixteenBitBmpsShowWhiteAsWhite) {
  // Every maker wrote the same 8 x 4 picture: white, with red, green, blue, black and grey
  // 128 at x = 1 ... 5 of the top row.
  for (const char* name : {"gimp-565.bmp", "gimp-555.bmp", "imagemagick-565.bmp",
                           "imagemagick-555.bmp", "java-565.bmp", "java-555.bmp"}) {
    SCOPED_TRACE(name);
    TBitmap b;
    Show(name, b);
    ASSERT_EQ(b.Width(), 8);
    ASSERT_EQ(b.Height(), 4);
    EXPECT_EQ(b.Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(b.Pixel(7, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(b.Pixel(1, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(b.Pixel(2, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(b.Pixel(3, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(b.Pixel(4, 0) & 0xFFFFFF, 0x000000u);
    // Five or six bits hold 128 only roughly; the makers round it differently.
    EXPECT_TRUE(Blended(b.Pixel(5, 0), 0x808080, 255, 0, 6));
  }
}

TEST(WrittenBy, IconsShowTheColourUnderThemThroughTheirTransparency) {
  // A red square from (4, 4) to (11, 11) and a blue row at half opacity along y = 13, on
  // nothing.
  for (const char* name : {"gimp-icon.ico", "imagemagick-icon.ico"}) {
    SCOPED_TRACE(name);
    TBitmap b;
    Show(name, b);
    ASSERT_EQ(b.Width(), 16);
    ASSERT_EQ(b.Height(), 16);
    EXPECT_EQ(b.Pixel(0, 0) & 0xFFFFFF, kUnder);
    EXPECT_EQ(b.Pixel(2, 13) & 0xFFFFFF, kUnder);
    EXPECT_EQ(b.Pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_TRUE(Blended(b.Pixel(6, 13), 0x0000FF, 128, kUnder));
  }
}

TEST(WrittenBy, InkscapeDrawingsKeepTheirDashesCapsAndJoins) {
  // shapes.svg: a blue box, a red line dashed 20 on, 10 off from x = 10 along y = 80, and a
  // green polyline with a mitred corner at (140, 15) and square ends, all 200 x 120.
  struct TCase {
    const char* Name;
    int Height;  // the EMF's frame is a little larger than the drawing: 31.99 mm
  };
  for (const TCase& c : {TCase{"inkscape-shapes.emf", 121}, TCase{"inkscape-shapes.wmf", 120}}) {
    SCOPED_TRACE(c.Name);
    TBitmap b;
    Show(c.Name, b);
    ASSERT_EQ(b.Width(), 200);
    ASSERT_EQ(b.Height(), c.Height);
    EXPECT_EQ(b.Pixel(50, 30) & 0xFFFFFF, 0x3366CCu);
    EXPECT_EQ(b.Pixel(20, 80) & 0xFFFFFF, 0xCC0000u);
    EXPECT_EQ(b.Pixel(5, 80) & 0xFFFFFF, kUnder);
    // The mitre's tip reaches y = 8.9; a round join would end at 11.
    EXPECT_EQ(b.Pixel(140, 10) & 0xFFFFFF, 0x008000u);
    // The corner of the square end at (110, 50); a round end would not reach it.
    EXPECT_EQ(b.Pixel(110, 54) & 0xFFFFFF, 0x008000u);
    int on = 0, off = 0;
    for (int x = 10; x < 190; ++x) (b.Pixel(x, 80) & 0xFFFFFF) == kUnder ? ++off : ++on;
    EXPECT_GT(off, 30);
    EXPECT_GT(on, 90);
  }
  // The EMF keeps the writer's own dash lengths; the WMF could only say "dashed".
  TBitmap b;
  Show("inkscape-shapes.emf", b);
  for (const int x : {35, 65, 95}) EXPECT_EQ(b.Pixel(x, 80) & 0xFFFFFF, kUnder) << x;
  for (const int x : {29, 41, 50, 71}) EXPECT_EQ(b.Pixel(x, 80) & 0xFFFFFF, 0xCC0000u) << x;
}

// The widest stretch of columns left … right − 1 without ink in rows top … bottom − 1.
int WidestGap(const TBitmap& b, const TRect& area) {
  int widest = 0, run = 0;
  for (int x = area.Left; x < area.Right; ++x) {
    bool ink = false;
    for (int y = area.Top; y < area.Bottom && !ink; ++y) ink = Channel(b.Pixel(x, y), 0) < 0x40;
    run = ink ? 0 : run + 1;
    widest = std::max(widest, run);
  }
  return widest;
}

TEST(WrittenBy, LibreOfficeDrawingsBlendTheirFillsAndSetTheirLigatures) {
  // drawing.fodg, 6 cm x 4 cm: a red band 2 cm high, a blue square at half opacity from
  // 1 cm to 3 cm over it, and "Metafile" in black below, its "fi" a ligature.
  for (const char* name : {"libreoffice-drawing.emf", "libreoffice-drawing.wmf"}) {
    SCOPED_TRACE(name);
    TBitmap b;
    Show(name, b);
    ASSERT_EQ(b.Width(), 227);
    ASSERT_EQ(b.Height(), 151);
    EXPECT_EQ(b.Pixel(100, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(b.Pixel(150, 100) & 0xFFFFFF, kUnder);
    // The advances put "fi" from x = 73.9 to 89.0, all of it on the "f". Drawn as one run,
    // the pair fills that space, in the writer's font or another; the "i" put at its own
    // place of no advance would sit on the "l", leaving a hole ("Metaf le") of 4 to 7
    // columns in the fonts at hand.
    EXPECT_LE(WidestGap(b, {72, 116, 92, 151}), 3);
  }
  // The EMF says how transparent the square is (in its EMF+ records); a WMF cannot.
  TBitmap emf, wmf;
  Show("libreoffice-drawing.emf", emf);
  Show("libreoffice-drawing.wmf", wmf);
  EXPECT_TRUE(Blended(emf.Pixel(75, 55), 0x0000FF, 127, 0xFF0000));
  EXPECT_TRUE(Blended(emf.Pixel(75, 95), 0x0000FF, 127, kUnder));
  EXPECT_EQ(wmf.Pixel(75, 55) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace vx
