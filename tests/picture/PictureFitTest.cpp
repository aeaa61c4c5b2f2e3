// Pictures prepared for the display: the display's own size rule, the smooth reduction,
// and reading a file for a box (JPEGs decoded smaller first), also on several threads.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "picture/ImageFile.h"
#include "picture/PictureFit.h"
#include "raster/Errors.h"
#include "raster/MulDiv.h"
#include "raster/Raster.h"
#include "tests/picture/JpegWriter.h"
#include "tests/support/Fixture.h"

namespace vx {
namespace {

using test::TBytes;

// The display rectangle's size for a w × h picture in a CW × CH area, by the layout rule
// of the display (written out here on its own, to hold the preparation to it).
TPictureSize DisplaySize(int32_t w, int32_t h, int32_t CW, int32_t CH, bool stretch,
                         bool proportional) {
  if (proportional && w > 0 && h > 0 && (stretch || CW < w || CH < h)) {
    if (static_cast<long double>(CH) / h > static_cast<long double>(CW) / w)
      return {CW, MulDiv(h, CW, w)};
    return {MulDiv(w, CH, h), CH};
  }
  if (stretch) return {CW, CH};
  return {w, h};
}

std::string Text(TPictureSize s) {
  return std::to_string(s.Width) + " x " + std::to_string(s.Height);
}

TEST(PictureFit, FitSizeIsTheDisplaySizeNeverLarger) {
  // A client of 437 × 420 with a frame of 1: the area inside is 435 × 418.
  struct TCase {
    int32_t W, H;
    TFitMode Mode;
    TPictureSize Want;
  };
  for (const TCase& c : {
           TCase{800, 600, fmProportional, {435, 326}},
           TCase{600, 800, fmProportional, {314, 418}},
           TCase{300, 200, fmProportional, {300, 200}},  // fits: stays, even when stretched
           TCase{435, 418, fmProportional, {435, 418}},
           TCase{870, 836, fmProportional, {435, 418}},  // equal ratios: the height decides
           TCase{436, 100, fmProportional, {435, 100}},
           TCase{100000, 1, fmProportional, {435, 1}},  // never a picture of no rows
           TCase{800, 600, fmStretch, {435, 418}},
           TCase{2000, 100, fmStretch, {435, 100}},  // the short side is not enlarged
           TCase{300, 200, fmStretch, {300, 200}},
           TCase{800, 600, fmActualSize, {800, 600}},
       }) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + " mode " +
                 std::to_string(int(c.Mode)));
    EXPECT_EQ(FitSize(c.W, c.H, {435, 418, c.Mode}), c.Want)
        << Text(FitSize(c.W, c.H, {435, 418, c.Mode}));
  }
  // No box (a window not shown yet, or too small for its frame), or no picture: as it is.
  EXPECT_EQ(FitSize(800, 600, {0, 418, fmProportional}), (TPictureSize{800, 600}));
  EXPECT_EQ(FitSize(800, 600, {435, -2, fmStretch}), (TPictureSize{800, 600}));
  EXPECT_EQ(FitSize(0, 0, {435, 418, fmProportional}), (TPictureSize{0, 0}));
  EXPECT_EQ(FitModeOf(false, false), fmActualSize);
  EXPECT_EQ(FitModeOf(true, false), fmStretch);
  EXPECT_EQ(FitModeOf(false, true), fmProportional);
  EXPECT_EQ(FitModeOf(true, true), fmProportional);
}

// A picture the display would shrink is prepared at exactly its display rectangle's size,
// and the display shows the prepared picture in the same rectangle, with Stretch on or off:
// so the picture reaches the screen pixel for pixel.
TEST(PictureFit, APreparedPictureKeepsItsDisplayRectangle) {
  int checked = 0;
  for (int32_t CW : {1, 2, 97, 435, 1280, 1919})
    for (int32_t CH : {1, 3, 61, 418, 800, 1080})
      for (int32_t w = 1; w < 5000; w = w * 3 / 2 + 7)
        for (int32_t h = 1; h < 5000; h = h * 5 / 3 + 3) {
          const TPictureSize fit = FitSize(w, h, {CW, CH, fmProportional});
          for (bool stretch : {false, true}) {
            const TPictureSize shown = DisplaySize(w, h, CW, CH, stretch, true);
            if (w > CW || h > CH) {
              // The one difference: a rectangle of no rows or columns gets one.
              EXPECT_EQ(fit, (TPictureSize{std::max(shown.Width, 1), std::max(shown.Height, 1)}))
                  << w << " x " << h << " in " << CW << " x " << CH;
              EXPECT_EQ(DisplaySize(fit.Width, fit.Height, CW, CH, stretch, true), fit)
                  << w << " x " << h << " in " << CW << " x " << CH;
              ++checked;
            } else {
              EXPECT_EQ(fit, (TPictureSize{w, h}));
            }
          }
        }
  EXPECT_GT(checked, 1000);
}

// Each new pixel is the average of what it covers: halving a picture whose every pixel has
// its own colour gives each 2 × 2 block's average rounded to nearest, and halving only the
// rows leaves the columns where they were. A pixel that went to the wrong place differs by
// far more.
TEST(PictureFit, HalvingAveragesEachBlockOfFour) {
  TBitmap original(40, 30);
  test::FillUnique(original, test::kNewTag);
  for (TPictureSize to : {TPictureSize{20, 15}, TPictureSize{40, 15}, TPictureSize{20, 30}}) {
    SCOPED_TRACE(Text(to));
    const int32_t fx = 40 / to.Width, fy = 30 / to.Height;
    TBitmap b;
    b.Assign(original);
    ReducePicture(b, to.Width, to.Height);
    ASSERT_EQ(b.Width(), to.Width);
    ASSERT_EQ(b.Height(), to.Height);
    int wrong = 0;
    for (int32_t y = 0; y < to.Height; ++y)
      for (int32_t x = 0; x < to.Width; ++x) {
        EXPECT_EQ(b.Pixel(x, y) >> 24, 0u);
        for (int shift : {0, 8, 16}) {
          double sum = 0;
          for (int32_t dy = 0; dy < fy; ++dy)
            for (int32_t dx = 0; dx < fx; ++dx)
              sum += original.Pixel(fx * x + dx, fy * y + dy) >> shift & 0xFF;
          const double exact = sum / (fx * fy);
          const int got = int(b.Pixel(x, y) >> shift & 0xFF);
          if (std::abs(got - exact) > 0.5) ++wrong;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Whatever the ratio, the weights of each new pixel sum to one: a flat picture stays
// exactly its colour, black and white included.
TEST(PictureFit, FlatPicturesKeepTheirColourAtAnyRatio) {
  struct TCase {
    int32_t W, H, ToW, ToH;
  };
  for (const TCase& c : {TCase{37, 23, 10, 7}, TCase{1001, 3, 7, 2}, TCase{3, 1001, 2, 999},
                         TCase{6000, 4, 1620, 1}, TCase{5, 5, 1, 1}, TCase{641, 481, 640, 480}})
    for (TPixel colour : {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x00FE01FFu}) {
      SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + " to " +
                   std::to_string(c.ToW) + " x " + std::to_string(c.ToH));
      TBitmap b(c.W, c.H);
      b.Fill(colour);
      ReducePicture(b, c.ToW, c.ToH);
      ASSERT_EQ(b.Width(), c.ToW);
      ASSERT_EQ(b.Height(), c.ToH);
      for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) ASSERT_EQ(b.Pixel(x, y), colour) << x << ", " << y;
    }
}

// The case users see: 1200 × 900 of fine lines shown at 438 × 328. Dropping pixels breaks
// the lines into black and white stripes; averaging gives the grey they make together.
TEST(PictureFit, FineLinesBecomeTheirAverageInsteadOfBreakingUp) {
  for (bool acrossRows : {false, true}) {
    SCOPED_TRACE(acrossRows ? "horizontal lines" : "vertical lines");
    TBitmap lines(1200, 900);
    for (int32_t y = 0; y < 900; ++y)
      for (int32_t x = 0; x < 1200; ++x)
        lines.SetPixel(x, y, ((acrossRows ? y : x) & 1) != 0 ? 0x00FFFFFFu : 0);
    TBitmap dropped(438, 328);
    StretchBlt(dropped, 0, 0, 438, 328, lines, 0, 0, 1200, 900);
    int black = 0;
    for (int32_t y = 0; y < 328; ++y)
      for (int32_t x = 0; x < 438; ++x) black += dropped.Pixel(x, y) == 0;
    EXPECT_GT(black, 438 * 328 / 4);  // what the display shows today
    ReducePicture(lines, 438, 328);
    int lo = 255, hi = 0;
    for (int32_t y = 0; y < 328; ++y)
      for (int32_t x = 0; x < 438; ++x) {
        const TPixel p = lines.Pixel(x, y);
        ASSERT_TRUE((p & 0xFF) == (p >> 8 & 0xFF) && (p & 0xFF) == (p >> 16 & 0xFF)) << p;
        lo = std::min(lo, int(p & 0xFF));
        hi = std::max(hi, int(p & 0xFF));
      }
    // A new pixel covers 2.74 lines: between 1/2.74 and 1.74/2.74 of them white.
    EXPECT_GE(lo, 255 * 1 / 3);
    EXPECT_LE(hi, 255 * 2 / 3);
  }
}

TEST(PictureFit, ReducingNeverEnlarges) {
  TBitmap b(40, 30);
  test::FillUnique(b, test::kNewTag);
  const test::TImage before(b);
  for (TPictureSize to : {TPictureSize{40, 30}, TPictureSize{41, 30}, TPictureSize{400, 300},
                          TPictureSize{0, 0}, TPictureSize{-5, 10}}) {
    ReducePicture(b, to.Width, to.Height);
    EXPECT_TRUE(test::SameImage(before, b)) << Text(to);
  }
  // A larger side stays as it is; the smaller one is reduced.
  ReducePicture(b, 400, 15);
  EXPECT_EQ(b.Width(), 40);
  EXPECT_EQ(b.Height(), 15);
}

// A picture with detail everywhere: colour ramps, a fine checker (averaged away by any
// reduction worth the name) and hard edges.
void DrawDetail(TBitmap& b) {
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) {
      const int fine = ((x / 2 + y / 3) & 1) * 60;
      const int r = (x * 255 / b.Width() + fine) & 0xFF;
      const int g = (y * 255 / b.Height()) ^ ((x / 37) & 1 ? 0x40 : 0);
      const int bl = (x + y) / 20 % 2 != 0 ? 200 : 40;
      b.SetPixel(x, y, TPixel(r) << 16 | TPixel(g) << 8 | TPixel(bl));
    }
}

double MeanDifference(const TBitmap& a, const TBitmap& b) {
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 1e9;
  double sum = 0;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      for (int shift : {0, 8, 16})
        sum += std::abs(int(a.Pixel(x, y) >> shift & 0xFF) - int(b.Pixel(x, y) >> shift & 0xFF));
  return sum / (3.0 * a.Width() * a.Height());
}

// A JPEG decoded smaller (DCT scaling) and then reduced looks like the full picture reduced,
// upright for every orientation, at the fitted size of the upright picture.
TEST(PictureFit, AJpegIsDecodedSmallerThenReducedUpright) {
  TBitmap picture(800, 600);
  DrawDetail(picture);
  for (int o : {1, 6, 3, 8}) {
    SCOPED_TRACE("orientation " + std::to_string(o));
    // Stored as a camera turned that way would store it.
    TBitmap stored;
    if (o == 1 || o == 3) {
      stored.SetSize(800, 600);
      for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
          stored.SetPixel(x, y, o == 1 ? picture.Pixel(x, y) : picture.Pixel(799 - x, 599 - y));
    } else {
      stored.SetSize(600, 800);  // 6: row 0 is the right side; 8: row 0 is the left side
      for (int32_t y = 0; y < 800; ++y)
        for (int32_t x = 0; x < 600; ++x)
          stored.SetPixel(x, y, o == 6 ? picture.Pixel(799 - y, x) : picture.Pixel(y, 599 - x));
    }
    const TBytes jpeg = test::WriteTestJpeg(stored, {test::ExifSegment(o)}, 95);
    for (TFitBox box : {TFitBox{190, 190, fmProportional}, TFitBox{200, 400, fmProportional},
                        TFitBox{300, 77, fmStretch}}) {
      SCOPED_TRACE(std::to_string(box.Width) + " x " + std::to_string(box.Height));
      TBitmap full;
      DecodeJpeg(jpeg.data(), jpeg.size(), "p.jpg", full);
      ASSERT_EQ(full.Width(), 800);
      const TPictureSize fit = FitSize(800, 600, box);
      ReducePicture(full, fit.Width, fit.Height);
      TBitmap fitted;
      LoadFittedImageFromBytes(jpeg.data(), jpeg.size(), "p.jpg", box, fitted);
      ASSERT_EQ(fitted.Width(), fit.Width);
      ASSERT_EQ(fitted.Height(), fit.Height);
      // (Dropping pixels instead differs by about 20.)
      EXPECT_LT(MeanDifference(full, fitted), 6.0);
      // And the upright picture itself, reduced, is what was prepared.
      TBitmap upright;
      upright.Assign(picture);
      ReducePicture(upright, fit.Width, fit.Height);
      EXPECT_LT(MeanDifference(upright, fitted), 6.0);
    }
  }
}

// A picture that fits is handed over exactly as read, whatever its format.
TEST(PictureFit, APictureThatFitsStaysBitForBit) {
  TBitmap picture(120, 80);
  DrawDetail(picture);
  const TBytes jpeg = test::WriteTestJpeg(picture, {}, 90);
  const QImage view(reinterpret_cast<const uchar*>(picture.Bits()), 120, 80, 480,
                    QImage::Format_RGB32);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(view.save(&buffer, "PNG"));
  for (const TBytes& bytes : {jpeg, TBytes(png.begin(), png.end())})
    for (TFitBox box : {TFitBox{120, 80, fmProportional}, TFitBox{1920, 1080, fmStretch},
                        TFitBox{10, 10, fmActualSize}, TFitBox{0, 0, fmProportional}}) {
      TBitmap read, fitted;
      LoadImageFromBytes(bytes.data(), bytes.size(), "p", read);
      LoadFittedImageFromBytes(bytes.data(), bytes.size(), "p", box, fitted);
      ASSERT_EQ(fitted.Width(), read.Width());
      ASSERT_EQ(fitted.Height(), read.Height());
      EXPECT_EQ(0, std::memcmp(read.Bits(), fitted.Bits(), read.ByteSize()));
    }
  // A PNG too large is reduced like any picture.
  TBitmap fitted;
  LoadFittedImageFromBytes(reinterpret_cast<const unsigned char*>(png.constData()),
                           size_t(png.size()), "p.png", {60, 60, fmProportional}, fitted);
  TBitmap reduced;
  reduced.Assign(picture);
  ReducePicture(reduced, 60, 40);
  EXPECT_TRUE(test::SameImage(test::TImage(reduced), fitted));
}

TEST(PictureFit, BrokenPicturesAreReportedByName) {
  TBitmap picture(64, 48);
  DrawDetail(picture);
  TBytes jpeg = test::WriteTestJpeg(picture);
  jpeg.resize(jpeg.size() / 2);
  const TBytes garbage = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8};
  for (const TBytes& bytes : {jpeg, garbage}) {
    TBitmap b;
    try {
      LoadFittedImageFromBytes(bytes.data(), bytes.size(), "holiday.jpg", {16, 16, fmProportional},
                               b);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("\"holiday.jpg\""), std::string::npos) << e.what();
    }
  }
}

// The show prepares pictures on its loader thread while other threads read pictures too:
// calls share nothing, and each gives what it gives alone.
TEST(PictureFit, PreparesOnSeveralThreadsAtOnce) {
  TBitmap picture(640, 480);
  DrawDetail(picture);
  const TBytes jpeg = test::WriteTestJpeg(picture, {test::ExifSegment(6)}, 90);
  const TFitBox box{100, 100, fmProportional};
  TBitmap alone;
  LoadFittedImageFromBytes(jpeg.data(), jpeg.size(), "p.jpg", box, alone);
  ASSERT_EQ(alone.Width(), 75);
  ASSERT_EQ(alone.Height(), 100);
  constexpr int kThreads = 4;
  std::vector<TBitmap> results(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      for (int n = 0; n < 5; ++n)
        LoadFittedImageFromBytes(jpeg.data(), jpeg.size(), "p.jpg", box, results[size_t(i)]);
    });
  for (std::thread& t : threads) t.join();
  for (const TBitmap& r : results) {
    ASSERT_EQ(r.Width(), alone.Width());
    ASSERT_EQ(r.Height(), alone.Height());
    EXPECT_EQ(0, std::memcmp(r.Bits(), alone.Bits(), alone.ByteSize()));
  }
}

}  // namespace
}  // namespace vx
